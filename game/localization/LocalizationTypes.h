#pragma once
// Registers the localization component types and data records with the type registry.
void RegisterLocalizationTypes();
