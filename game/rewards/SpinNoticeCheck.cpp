#include "game/rewards/SpinNoticeCheck.h"

#include "engine/core/Time.h"
#include "game/rewards/SpinPanel.h"

void SpinNoticeCheck::Refresh() {
    wait_ = 1;
    if (noticeObj) noticeObj->SetActive(SpinPanel::IsFreeSpinDue());
}

void SpinNoticeCheck::OnFrame() {
    wait_ -= zv::Time::UnscaledDeltaTime();
    if (wait_ <= 0) Refresh();
}
