/*
 * Registers the home menu's types with the registry that zv::Registry::Get returns. Each call ties
 * a C++ type to a text name. The name is a literal of its own, so renaming a class leaves the
 * registered name as it was, and changing the literal breaks lookups by the old one.
 */
#include "game/screens/MenuTypes.h"

#include "engine/core/Registry.h"
#include "game/screens/AnimHome.h"
#include "game/screens/PulseRest.h"
#include "game/screens/CameraPicture.h"
#include "game/screens/Item.h"
#include "game/screens/LanguagePanel.h"
#include "game/screens/LevelBtn.h"
#include "game/screens/LevelButton.h"
#include "game/screens/LevelChallengePanel.h"
#include "game/screens/ModeButton.h"
#include "game/screens/PageController.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopButton.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/SwiftController.h"

void RegisterMenuTypes() {
    auto& r = zv::Registry::Get();
    r.Add<LevelBtn>("LevelBtn");
    r.Add<PageController>("PageController");
    r.Add<SwiftController>("SwiftController");
    r.Add<LevelButton>("LevelButton");
    r.Add<LevelChallengePanel>("LevelChallengePanel");
    r.Add<SettingPanel>("SettingPanel");
    r.Add<LanguagePanel>("LanguagePanel");
    r.Add<ModeButton>("ModeButton");
    // Declared in ModeButton.h beside ModeButton, so it has no include of its own.
    r.Add<ModeButtonManager>("ModeButtonManager");
    // These two go in through AddRecord rather than Add.
    r.AddRecord<Item>("Item");
    r.AddRecord<ItemList>("ItemList");
    r.Add<ShopButton>("ShopButton");
    r.Add<ShopPanel>("ShopPanel");
    r.Add<CameraPicture>("CameraPicture");
    r.Add<IdleRest>("IdleRest");
    r.Add<AnimHome>("AnimHome");
    r.Add<PulseRest>("PulseRest");
}
