/*
 * Switches the free spin dot by asking SpinPanel, at most once a second between enables.
 */
#include "game/rewards/SpinNoticeCheck.h"

#include "engine/core/Time.h"
#include "game/rewards/SpinPanel.h"

#include <algorithm>

void SpinNoticeCheck::Refresh() {
    wait_ = 1;
    if (noticeObj) noticeObj->SetActive(SpinPanel::IsFreeSpinDue());
}

double SpinNoticeCheck::NextWake(double now, double) const {
    // Once the dot is showing there is nothing left to wait for.
    if (!noticeObj || noticeObj->ActiveSelf()) return kNoWake;
    return now + std::max(double(wait_), SpinPanel::SecondsToFreeSpin());
}

void SpinNoticeCheck::OnFrame() {
    wait_ -= zv::Time::UnscaledDeltaTime();
    if (wait_ <= 0) Refresh();
}
