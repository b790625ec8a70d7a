#pragma once
// Small answers several screens give the same way: the message box with a localized text and the
// usual title, the lives check before a level starts, the shared look of a level number.
#include "game/progress/GameTypesEnums.h"

#include <string>

namespace ScreenHelpers {
// The message box with the localized text of path and the title "/Common/MessageText"; suffix is
// appended after the text (a space and a level number, say).
void ShowMessage(const std::string& path, const std::string& suffix = "");
// True when the player has no life left; the lives dialog is then open.
bool OpenLivesIfEmpty();
// Whether the build opens every level and mode.
bool UnlockAll();
// The localized "/Common/LevelText", a space and n.
std::string LevelText(int n);
// The level count of a mode from the catalogue (0 without one).
int TotalLevel(GameMode mode);
} // namespace ScreenHelpers
