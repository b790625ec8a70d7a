/*
 * Draws the icons that burst from a prize and fly to a counter, using coroutines over a shared
 * pool. SetUp checks the request, clears earlier icons and starts one of two styles: DoGenerate2
 * bursts all icons first and then launches them, while DoGenerate lets each icon pop up and leave
 * on its own. Both end in Fly, which moves, shrinks and hides the icon. isActive covers only the
 * launching, so a new effect can begin while the last icons are still in the air, and Clean then
 * cuts those short.
 */
#include "game/rewards/RewardEffect.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Tween.h"
#include "game/flow/MyDebug.h"

#include <algorithm>
#include <cmath>

namespace {
std::string Describe(zv::Vec3 p) {
    return "(" + zv::ToText(p.x) + ", " + zv::ToText(p.y) + ", " + zv::ToText(p.z) + ")";
}
} // namespace

void RewardEffect::OnCreated() { instance_ = zv::Ref<RewardEffect>(this); }

void RewardEffect::OnFirstFrame() {
    instance_ = zv::Ref<RewardEffect>(this);
    TakePool();
}

void RewardEffect::TakePool() {
    // The children may be taken only once: Get adds its copies under the same holder, and a second
    // pass would list them again.
    if (pooled_) return;
    pooled_ = true;
    if (!holderCoin) return;
    for (int i = 0; i < holderCoin->ChildCount(); ++i) {
        zv::Object* c = holderCoin->Child(i);
        listCoinTransform.emplace_back(c);
        // Added even when the child has no image, so that both lists stay in step and index i
        // means the same icon in each.
        listImg.emplace_back(c->GetComponentInChildren<zv::Image>(true));
    }
}

int RewardEffect::IndexOf(Currency currency) {
    switch (currency) {
    case Currency::Gem: return 1;
    case Currency::Hint: return 2;
    default: return 0;
    }
}

// A quadratic Bezier curve: t = 0 gives a, t = 1 gives o, and b pulls the path without being
// reached. Halfway, the point is a/4 + b/2 + o/4.
zv::Vec3 RewardEffect::CalculatePoint(float t, zv::Vec3 a, zv::Vec3 b, zv::Vec3 o) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + o * (t * t);
}

zv::Vec3 RewardEffect::InsideUnitCircle() const {
    // Uniform over the disc: the square root spreads the radius.
    float angle = zv::Random::Range(0.0f, 6.2831853f);
    // The inner half of the radius holds a quarter of the area, and r falls below 0.5 just when
    // the random value is below 0.25.
    float r = std::sqrt(zv::Random::Value());
    return {std::cos(angle) * r, std::sin(angle) * r, 0};
}

zv::Object* RewardEffect::Get(int i) {
    // An effect may be asked for before the first frame, so the holder's children are taken here
    // too before the pool is measured.
    TakePool();
    while (int(listCoinTransform.size()) <= i) {
        std::string error;
        const zv::Object* original = zv::Assets::LoadTemplate(prefabCoin, &error);
        zv::Object* parent = holderCoin ? holderCoin.Get() : GetObject();
        zv::Object* copy = original ? zv::Assets::Instantiate(original, parent) : nullptr;
        if (!copy) {
            MyDebug::LogError("RewardEffect: icon template \"" + prefabCoin + "\" cannot be copied: " + error,
                              GetObject());
            return nullptr;
        }
        // Stays hidden until its pop-up places it; otherwise it would show at the template's own
        // spot.
        copy->SetActive(false);
        listCoinTransform.emplace_back(copy);
        listImg.emplace_back(copy->GetComponentInChildren<zv::Image>(true));
    }
    return listCoinTransform[size_t(i)].Get();
}

void RewardEffect::Clean() {
    // The coroutines stop first, so none of them can move or show an icon again after it is reset
    // below. The scale is restored because a flight cut short may leave an icon half shrunk.
    StopAllSequences();
    for (auto& icon : listCoinTransform)
        if (icon) {
            zv::Tween::KillTweensOf(icon.Get());
            icon->SetActive(false);
            icon->SetLocalScale({1, 1, 1});
        }
}

void RewardEffect::SetUp(int amount, zv::Object* from, bool quick, int target, float delay, int sprite,
                         bool isOldFly) {
    if (isActive) return;
    if (!GetObject()->ActiveInHierarchy()) {
        MyDebug::LogWarning("RewardEffect: the fly-in canvas is hidden; no icons this time", GetObject());
        return;
    }
    if (target < 0 || target >= int(targets.size()) || !targets[size_t(target)]) {
        MyDebug::LogError("RewardEffect: no destination " + std::to_string(target), GetObject());
        return;
    }
    if (!from) {
        MyDebug::LogError("RewardEffect: no start for the icons", GetObject());
        return;
    }
    // A prize of 500 gems draws 30 icons; a negative amount draws none.
    int icons = std::clamp(amount, 0, kMaxIcons);
    if (icons < amount) MyDebug::Log("RewardEffect: " + std::to_string(amount) + " icons asked, " +
                                     std::to_string(icons) + " drawn");
    // Set only after every check has passed, because a refused call starts no coroutine that would
    // clear it.
    isActive = true;
    Clean();
    zv::Ref<zv::Object> to = targets[size_t(target)];
    // The start position is read now, so the source object may move or hide during the delay. Only
    // this older style uses quick.
    if (isOldFly) StartSequence(DoGenerate(icons, from->Position(), to, quick, delay, sprite));
    else StartSequence(DoGenerate2(icons, from->Position(), to, delay, sprite));
}

void RewardEffect::SetIconSprite(int index, int sprite) {
    // The index must already be in the pool, so callers run Get(i) first. An unknown picture
    // number leaves the icon with the picture it had.
    zv::Image* img = listImg[size_t(index)].Get();
    if (!img) return;
    if (sprite >= 0 && sprite < int(sprites.size())) img->SetSprite(sprites[size_t(sprite)]);
    else MyDebug::LogWarning("RewardEffect: no icon picture " + std::to_string(sprite), GetObject());
}

zv::Seq RewardEffect::DoGenerate2(int amount, zv::Vec3 from, zv::Ref<zv::Object> to, float delay, int sprite) {
    if (delay > 0) co_await zv::WaitUnscaled(delay);
    if (to) MyDebug::Log("COIN: " + Describe(from) + " " + Describe(to->Position()));
    int made = 0;
    for (int i = 0; i < amount; ++i) {
        if (!Get(i)) break;
        SetIconSprite(i, sprite);
        DoPopup2(i, from);
        // Counts the icons really shown, so the second loop does not reach past the pool when a
        // copy failed.
        ++made;
        co_await zv::Wait(zv::Random::Range(0.0f, 0.02f));
    }
    // Longer than the 0.3 second burst, so at normal game speed the icons have spread out before
    // the first one leaves.
    co_await zv::Wait(0.4f);
    for (int i = 0; i < made; ++i) {
        StartSequence(DoPopup3(i, to));
        co_await zv::Wait(zv::Random::Range(0.0f, 0.02f));
    }
    isActive = false;
}

void RewardEffect::DoPopup2(int index, zv::Vec3 from) {
    zv::Object* icon = listCoinTransform[size_t(index)].Get();
    icon->SetActive(true);
    icon->SetPosition(from);
    icon->SetLocalScale({0, 0, 1});
    // With 100 pixels per unit the icons land anywhere within 200 pixels of the start.
    zv::Tween::Move(icon, from + InsideUnitCircle() * (2 * pixelsPerUnit), 0.3f).SetUnscaled();
    zv::Tween::Scale(icon, {1, 1, 1}, 0.3f).SetUnscaled().SetEase(zv::Ease::OutBack);
}

zv::Seq RewardEffect::DoPopup3(int index, zv::Ref<zv::Object> to) {
    zv::Object* icon = listCoinTransform[size_t(index)].Get();
    // The burst may still be easing out; the flight owns the icon from here.
    zv::Tween::KillTweensOf(icon);
    icon->SetLocalScale({1, 1, 1});
    co_await Fly(icon, to, 3.7f, 4.0f, true);
}

zv::Seq RewardEffect::Fly(zv::Object* icon, zv::Ref<zv::Object> to, float a0, float a1, bool resetScale) {
    // The icon can be destroyed during any wait, so this reference is tested after each one before
    // the raw pointer is used.
    zv::Ref<zv::Object> self(icon);
    zv::Vec3 origin = icon->Position();
    zv::Vec3 dest = to ? to->Position() : origin;
    // The control point's height lies between the start and one unit below the destination: from y
    // = 300 to y = 900 at 100 pixels per unit, between 300 and 800.
    float lowY = std::min(origin.y, dest.y - pixelsPerUnit), highY = std::max(origin.y, dest.y - pixelsPerUnit);
    zv::Vec3 control{zv::Random::Range(std::min(origin.x, dest.x), std::max(origin.x, dest.x)),
                     zv::Random::Range(lowY, highY), 0};
    float a = zv::Random::Range(a0, a1);
    float t = 0;
    while (t < 1) {
        if (!self) co_return;
        // Read again each frame, so the icon follows a moving counter; if the counter goes away,
        // its last place is used.
        if (to) dest = to->Position();
        icon->SetPosition(CalculatePoint(t, origin, control, dest));
        float dt = zv::Time::UnscaledDeltaTime();
        // Speed grows as the icon flies. Starting at 4 the trip takes a little under a quarter of
        // a second, starting at 1.7 about half a second.
        t += dt * a;
        a += dt;
        co_await zv::NextFrame();
    }
    if (!self) co_return;
    if (to) dest = to->Position();
    // The loop ends once t passes 1 without drawing that point, so the icon is put exactly on the
    // counter here.
    icon->SetPosition(dest);
    // Shrinks away on the counter, half its size a frame at most.
    while (self && icon->LocalScale().x > 0) {
        zv::Vec3 s = icon->LocalScale();
        float x = std::max(0.0f, s.x - 0.5f), y = std::max(0.0f, s.y - 0.5f);
        icon->SetLocalScale({x, y, s.z});
        if (x > 0) co_await zv::NextFrame();
    }
    if (!self) co_return;
    icon->SetActive(false);
    if (resetScale) icon->SetLocalScale({1, 1, 1});
}

zv::Seq RewardEffect::DoGenerate(int amount, zv::Vec3 from, zv::Ref<zv::Object> to, bool quick, float delay,
                                 int sprite) {
    if (delay > 0) co_await zv::WaitUnscaled(delay);
    // The whole launch takes about 0.3 or 0.9 seconds however many icons there are: ten quick ones
    // leave 0.03 seconds apart. The lower bound of 1 avoids dividing by zero.
    float step = (quick ? 0.3f : 0.9f) / float(std::max(amount, 1));
    if (to) MyDebug::Log("COIN: " + Describe(from) + " " + Describe(to->Position()));
    for (int i = 0; i < amount; ++i) {
        if (!Get(i)) break;
        SetIconSprite(i, sprite);
        StartSequence(DoPopUp(i, from, to));
        co_await zv::WaitUnscaled(step);
    }
    isActive = false;
}

zv::Seq RewardEffect::DoPopUp(int index, zv::Vec3 from, zv::Ref<zv::Object> to) {
    zv::Object* icon = listCoinTransform[size_t(index)].Get();
    zv::Ref<zv::Object> self(icon);
    icon->SetActive(true);
    icon->SetPosition(from + InsideUnitCircle() * (0.1f * pixelsPerUnit));
    icon->SetLocalScale({0, 0, 1});
    while (self && icon->LocalScale().x < 1) {
        // Grows by a fixed step per frame, not by time: eight frames from nothing to full size.
        float s = std::min(1.0f, icon->LocalScale().x + 0.14f);
        icon->SetLocalScale({s, s, 1});
        if (s < 1) co_await zv::NextFrame();
    }
    if (!self) co_return;
    icon->SetLocalScale({1, 1, 1});
    co_await zv::WaitUnscaled(0.02f);
    if (!self) co_return;
    co_await Fly(icon, to, 1.7f, 2.0f, false);
}
