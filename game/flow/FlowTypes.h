#pragma once
// Registers the game-flow component types with the type registry.
void RegisterFlowTypes();
