/*
 * Draws the lives count and countdown on one widget. The first frame subscribes to both
 * HeartManager notifiers and draws the current state; later raises arrive through OnUpdate and
 * OnUpdateTime. Enabling redraws from the live stock, because countdown ticks are ignored while
 * the widget is disabled. Unlimited lives take precedence over both displays.
 */
#include "game/progress/HeartIcon.h"

#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"

#include <cstdio>

namespace {
void SetShown(const zv::Ref<zv::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}
int Hearts() {
    HeartManager* h = HeartManager::Instance();
    // With no lives stock in the scene the widget reads as full.
    return h ? h->currentHeart : HeartManager::MAX_HEART;
}
zv::TimeSpan Left() {
    HeartManager* h = HeartManager::Instance();
    return h ? h->span : zv::TimeSpan{};
}
} // namespace

std::string HeartIcon::FormatSpan(zv::TimeSpan span) {
    // Whole seconds, rounded down: 125999 ms becomes 125 and prints as 02:05.
    int64_t secs = std::max<int64_t>(0, span.WholeMilliseconds() / 1000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(secs / 60), static_cast<long long>(secs % 60));
    return buf;
}

void HeartIcon::OnFirstFrame() {
    if (willHideWhenUnlimited && PrefInfo::IsUnlimited()) {
        GetObject()->SetActive(false);
        // Leaves before subscribing, so a widget hidden here receives no updates.
        return;
    }
    if (subscribed_) return;
    subscribed_ = true;
    // Tied to this widget's life: a widget gone with its scene is never called.
    HeartManager::onUpdate.AddTied([this](int n) { OnUpdate(n); }, LifeToken());
    HeartManager::onUpdateTime.AddTied([this](zv::TimeSpan s) { OnUpdateTime(s); }, LifeToken());
    // The stock may have settled its start-up before this widget listened.
    OnUpdate(Hearts());
    OnUpdateTime(Left());
}

void HeartIcon::ShowUnlimited() {
    if (amountText) amountText->SetText("");
    if (timeText) timeText->SetText(kLivesText);
    SetShown(unlimitedIcon, true);
    SetShown(moreIcon, false);
    SetShown(timePanel, false);
}

void HeartIcon::OnEnabled() {
    // Must come before OnUpdateTime below, which returns at once while this is false.
    isActive = true;
    if (PrefInfo::IsUnlimited()) {
        ShowUnlimited();
        return;
    }
    SetShown(unlimitedIcon, false);
    OnUpdate(Hearts());
    if (timeText) {
        timeText->SetText(kLivesText);
        OnUpdateTime(Left());
    }
}

void HeartIcon::OnUpdate(int totalHeart) {
    bool unlimited = PrefInfo::IsUnlimited();
    if (unlimited && willHideWhenUnlimited) {
        GetObject()->SetActive(false);
        return;
    }
    if (amountText) amountText->SetText(std::to_string(totalHeart));
    SetShown(moreIcon, totalHeart < HeartManager::MAX_HEART);
    // Runs last so that it blanks the count and hides the badge set just above.
    if (unlimited) ShowUnlimited();
}

void HeartIcon::OnUpdateTime(zv::TimeSpan span) {
    if (!isActive || !timeText) return;
    // The count is read live because the notification carries only the time; at five lives the
    // label replaces the countdown.
    if (Hearts() >= HeartManager::MAX_HEART || PrefInfo::IsUnlimited()) {
        timeText->SetText(kLivesText);
        SetShown(timePanel, false);
        return;
    }
    SetShown(timePanel, true);
    timeText->SetText(FormatSpan(span));
}
