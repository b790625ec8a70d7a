/*
 * Sizes, shakes and zooms the play cameras. SetSize derives defaultSize from the screen's shape,
 * and OnFirstFrame collects the cameras that the zooms and Restore resize. A shake shifts the
 * camera objects themselves, while a zoom moves this object. defaultSize is shared: DoZoomIn
 * overwrites it with the size it starts from, and DoZoomOut and Restore go back to it.
 */
#include "game/gameplay/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Text.h"
#include "game/flow/MyDebug.h"

#include <algorithm>

namespace {

zv::Vec3 InsideUnitSphere() {
    // Draws points in a cube until one lies in the unit sphere: (0.9, 0.9, 0) has squared length
    // 1.62 and is drawn again. About half the draws pass.
    for (;;) {
        zv::Vec3 p{zv::Random::Range(-1.0f, 1.0f), zv::Random::Range(-1.0f, 1.0f), zv::Random::Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1) return p;
    }
}

} // namespace

const CameraShake::SizeRow& CameraShake::RowFor(float aspect) {
    // The first match wins, so the rows must stay sorted by rising maxAspect: 0.46 fails 0.451 and
    // takes the 9:19 row.
    for (const SizeRow& row : kSizes)
        if (aspect <= row.maxAspect) return row;
    return kWider;
}

float CameraShake::SizeFor(float aspect) {
    float size = RowFor(aspect).size;
    // Half-width is size times aspect. At 0.48 the 9:18 row gives 10.944, but a half-width of 5.4
    // needs 5.4 / 0.48 = 11.25, so 11.25 is used.
    if (aspect >= kNarrowest) size = std::max(size, kFramedHalfWidth / aspect);
    return size;
}

void CameraShake::OnCreated() {
    instance_ = zv::Ref<CameraShake>(this);
    SetSize();
}

void CameraShake::SetSize() {
    zv::Camera* main = zv::Camera::Main();
    zv::Vec2 screen = zv::Camera::ScreenSize();
    // A zero screen height gives aspect 0, which takes the 9:20 row and, being under kNarrowest,
    // skips the division in SizeFor.
    float aspect = main ? main->Aspect() : (screen.y != 0 ? screen.x / screen.y : 0);
    MyDebug::Log("aspect " + zv::ToText(aspect));
    const SizeRow& row = RowFor(aspect);
    MyDebug::Log(row.label);
    defaultSize = SizeFor(aspect);
}

void CameraShake::OnFirstFrame() {
    cameras.clear();
    for (auto& o : cams) {
        zv::Camera* c = o ? o->GetComponent<zv::Camera>() : nullptr;
        if (!c) MyDebug::LogWarning("CameraShake: an entry of cams has no Camera", GetObject());
        else cameras.emplace_back(c);
    }
    _transform = zv::Ref<zv::Object>(GetObject());
    if (!cams.empty() && cams.front()) defaultPos = cams.front()->LocalPosition();
    cameraMain = zv::Ref<zv::Camera>(zv::Camera::Main());
}

double CameraShake::NextWake(double now, double) const {
    // Must stay the same test as in OnFrame, or frames would stop before the cameras settle or go
    // on for nothing.
    bool settling = !cams.empty() && cams.front() && cams.front()->LocalPosition().x != 0;
    return shakeTimer >= 0 || settling ? now : kNoWake;
}

void CameraShake::OnFrame() {
    if (shakeTimer >= 0) {
        // One offset serves all cameras, which keeps them aligned, and its z is dropped. It adds
        // to the position left by the frame before, so the cameras wander until they settle.
        zv::Vec3 r = InsideUnitSphere() * shakePower;
        for (auto& o : cams)
            if (o) o->SetPosition(o->Position() + zv::Vec3{r.x, r.y, 0});
        shakeTimer -= zv::Time::DeltaTime();
    }
    // Halves the remaining distance each frame: 0.4 off becomes 0.2, then 0.1.
    if (shakeTimer < 0 && !cams.empty() && cams.front() && cams.front()->LocalPosition().x != 0)
        for (auto& o : cams)
            if (o) o->SetLocalPosition(zv::Vec3::Lerp(o->LocalPosition(), defaultPos, 0.5f));
}

void CameraShake::Shake(float power, float timer) {
    shakePower = power;
    shakeTimer = timer;
}

void CameraShake::Restore() {
    // A zoom still running would move this object again on the next frame.
    StopAllSequences();
    Obj().SetPosition({0, 0, 0});
    for (auto& c : cameras)
        if (c) c->SetOrthographicSize(defaultSize);
}

void CameraShake::EachCamera(float delta) {
    for (auto& c : cameras)
        if (c) c->SetOrthographicSize(c->OrthographicSize() + delta);
}

void CameraShake::ZoomIn(zv::Vec3 pos, float size) { StartSequence(DoZoomIn(pos, size)); }

void CameraShake::ZoomOut() { StartSequence(DoZoomOut()); }

zv::Seq CameraShake::DoZoomIn(zv::Vec3 pos, float toSize) {
    if (!First()) co_return;
    defaultSize = First()->OrthographicSize();
    for (;;) {
        if (!First()) co_return;
        zv::Vec3 at = Obj().Position();
        if (First()->OrthographicSize() <= toSize && zv::Vec3::Distance(at, pos) <= 0.03f) {
            Obj().SetPosition(pos);
            co_return;
        }
        // Covers 15% of the remaining way per frame: 1 unit becomes 0.85, then 0.7225. Size
        // shrinks separately by 1.5 a second, and either may finish first, so the exit tests both.
        Obj().SetPosition(pos + (at - pos) * 0.85f);
        if (First()->OrthographicSize() > toSize) EachCamera(-1.5f * zv::Time::DeltaTime());
        co_await zv::NextFrame();
    }
}

zv::Seq CameraShake::DoZoomOut() {
    for (;;) {
        if (!First()) co_return;
        zv::Vec3 at = Obj().Position();
        if (First()->OrthographicSize() >= defaultSize && at.Length() <= 0.03f) {
            // The steps stop near the goal or just past it, so position and sizes are set exactly
            // at the end.
            Obj().SetPosition({0, 0, 0});
            for (auto& c : cameras)
                if (c) c->SetOrthographicSize(defaultSize);
            co_return;
        }
        Obj().SetPosition(at * 0.9f);
        if (First()->OrthographicSize() < defaultSize) EachCamera(2 * zv::Time::DeltaTime());
        co_await zv::NextFrame();
    }
}
