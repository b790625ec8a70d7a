/*
 * Registers the reward records and components with the engine's registry under text names.
 */
#include "game/rewards/RewardTypes.h"

#include "engine/core/Registry.h"
#include "game/rewards/DailyRewardManager.h"
#include "game/rewards/RewardData.h"
#include "game/rewards/RewardEffect.h"
#include "game/rewards/SpinLane.h"
#include "game/rewards/SpinNoticeCheck.h"
#include "game/rewards/SpinPanel.h"
#include "game/rewards/SpinPanelOld.h"
#include "game/rewards/UIDailyBtnGroup.h"
#include "game/rewards/UIDailyGiftPanel.h"

void RegisterRewardTypes() {
    auto& r = zv::Registry::Get();
    // RewardData is a plain struct that components hold in their lists, so it goes in as a record;
    // the classes below are added as components. The text names do not follow a class rename by
    // themselves.
    r.AddRecord<RewardData>("RewardData");
    r.AddRecord<WeightedValue>("WeightedValue");
    r.Add<RewardEffect>("RewardEffect");
    r.Add<SpinLane>("SpinLane");
    r.Add<SpinNoticeCheck>("SpinNoticeCheck");
    r.Add<SpinPanel>("SpinPanel");
    r.Add<SpinPanelOld>("SpinPanelOld");
    r.Add<UIDailyBtnGroup>("UIDailyBtnGroup");
    r.Add<UIDailyGiftPanel>("UIDailyGiftPanel");
    r.Add<DailyRewardManager>("DailyRewardManager");
}
