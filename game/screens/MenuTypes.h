#pragma once
// The home screen's own pages and their parts: level lists, settings, language, skins.
void RegisterMenuTypes();
