#pragma once
// Registers every engine and game component type, so scene and template files can name them.
// Call once at start (main, tests and tools).
void RegisterAllTypes();
