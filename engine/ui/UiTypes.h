#pragma once
// Registers the UI component types with the type registry (bases before the types built on them).
namespace zv {
void RegisterUiTypes();
}
