#pragma once
// Registers the wallet's and the lives' component types with the type registry.
void RegisterProgressTypes();
