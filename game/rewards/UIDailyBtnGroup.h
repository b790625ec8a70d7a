#pragma once
// One day tile of the daily gift: "DAY 3", the gift's icon and "x2", and its look: today's gift
// glows, a claimed day carries a check mark, a later day waits.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/rewards/RewardData.h"

class UIDailyBtnGroup : public zv::Component {
public:
    zv::Ref<zv::Label> dayText, rewardText;
    zv::Ref<zv::Image> dayImg, rewardImg;
    zv::Ref<zv::Object> tickComplete, anim;
    std::string todaySprite, doneSprite, tomorrowSprite;
    zv::Color normalColorText = zv::Color::White(), claimedColorText = zv::Color::White();

    enum class Look { None, Today, Done, Later, Claimed };

    void Setup(int id, const RewardData& reward);
    // Today's gift (glow, today's background) or, with false, a finished look without the tick.
    void ActiveNoClaim(bool activeAura);
    // A later day.
    void DeactiveNoClaimed();
    // Claimed: the tick on the finished background.
    void DeactiveClaim();
    Look CurrentLook() const { return look_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("dayText", &UIDailyBtnGroup::dayText)
            .Field("rewardText", &UIDailyBtnGroup::rewardText)
            .Field("dayImg", &UIDailyBtnGroup::dayImg)
            .Field("rewardImg", &UIDailyBtnGroup::rewardImg)
            .Field("tickComplete", &UIDailyBtnGroup::tickComplete)
            .Field("anim", &UIDailyBtnGroup::anim)
            .Field("todaySprite", &UIDailyBtnGroup::todaySprite)
            .Field("doneSprite", &UIDailyBtnGroup::doneSprite)
            .Field("tomorrowSprite", &UIDailyBtnGroup::tomorrowSprite)
            .Field("normalColorText", &UIDailyBtnGroup::normalColorText)
            .Field("claimedColorText", &UIDailyBtnGroup::claimedColorText);
    }

private:
    Look look_ = Look::None;
    void Apply(bool glow, int tick, const std::string& background, zv::Color textColor);
};
