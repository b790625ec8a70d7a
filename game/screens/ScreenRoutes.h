#pragma once
// The ways out that several screens share, so the pause, result and end panels leave a level
// the same way.
#include "engine/core/Object.h"
#include "game/progress/GameTypesEnums.h"

class Panel;

namespace ScreenRoutes {

// Opens the coin shop; `plain` opens it with its bare Show() (the end panels do), else SetUp().
void OpenCoinShop(bool plain = false);
// Sets the home screen up and shows it.
void ShowHome();
// The level Mode0 resumes at: the player's unlocked count, capped at the mode's level count.
int NormalModeLevel();
// The level a challenge mode starts at: its unlocked count, capped at what Mode0 progress allows
// (GetMaxLevel) and at its level count; 0 when the mode is not open at all.
int ChallengeLevel(GameMode mode);
// True when the mode is one of the three challenge modes; otherwise logs who asked and false.
bool IsChallenge(GameMode mode, const char* who);
bool UnlockAll();
// A result screen's frame, pinned at its top, gives up `cut` pixels of its height at the bottom
// (rows that this level does not show). `base` keeps the frame's full height from the first call.
void FitFrame(zv::Object* frame, float& base, float cut);
// True when a life is left to play with; otherwise opens the lives dialog and says false.
bool OpenLivesIfNone();

// The ways out of the end panels (a challenge mode finished, a new mode announced): the level
// cleared away and the panel hidden at once, without its close clip; then the home screen, or the
// coin shop opened plainly.
void EndPanelToHome(Panel& panel);
void EndPanelToShop(Panel& panel);

// The two ways out the win and lose screens share, taken once the screen's own guard let them
// through. To the coin shop: the click, the screen's close, the interstitial the scheduler may
// show, the level cleared away, then the shop.
void ResultToShop(Panel& screen);
// Back to normal mode at the level Mode0 resumes at; it costs a life like any start, so with none
// left only the lives dialog opens, the screen stays and the answer is false.
bool ResultToNormalMode(Panel& screen);

} // namespace ScreenRoutes
