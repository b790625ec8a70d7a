#pragma once
// Small answers the home screen's pages give the same way: the message box with a localized text
// and the usual title, the look of a level number, the level counts, the app's facts and links.
// (The ways out that every screen shares, lives check and coin shop included, are ScreenRoutes.)
#include "game/progress/GameTypesEnums.h"

#include <string>

namespace ScreenHelpers {
// The message box with the localized text of path and the title "/Common/MessageText"; suffix is
// appended after the text (a space and a level number, say).
void ShowMessage(const std::string& path, const std::string& suffix = "");
// A hint a video paid for, into the wallet as one outcome; with `tell` the message box also says
// so ("/Common/YouReceived" under "/Common/CongratulationText").
void GiveHint(bool tell);
// The localized "/Common/LevelText", a space and n.
std::string LevelText(int n);
// The level count of a mode from the catalogue (0 without one).
int TotalLevel(GameMode mode);
// The application's facts: version ("0.1.0"), product name and package identifier.
std::string AppVersion();
std::string ProductName();
std::string PackageId();
// Opens a link through the service hub; false when nothing took it.
bool OpenURL(const std::string& url);
// Percent-encodes everything but unreserved characters (RFC 3986), for a link's query values.
std::string UrlEncode(const std::string& text);
} // namespace ScreenHelpers
