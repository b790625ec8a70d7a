#pragma once
// Registers the stretch-hand gameplay components (the hand, its targets and parts, the outcome and
// the cameras) with their fields and the methods levels call by name.
void RegisterGameplayTypes();
