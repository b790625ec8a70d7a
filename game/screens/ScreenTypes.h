#pragma once
// Registers the screens' component types with the type registry.
void RegisterScreenTypes();
