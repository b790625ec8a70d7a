/*
 * Points an orthographic close-up camera at an object and feeds its image to RawIMG. SetUpEndCam
 * works out the base sizes, ZoomIn and ZoomIn2 each pass their own camera, overlay and base to
 * Aim, and `shown_` tells OnAfterFrame which camera to put in the picture. The bases stay 0 until
 * SetUpEndCam succeeds, so it has to run before a close-up is aimed.
 */
#include "game/gameplay/EndCam.h"

#include "engine/ui/RawImage.h"
#include "game/flow/MyDebug.h"

void EndCam::OnFirstFrame() {
    instance_ = zv::Ref<EndCam>(this);
    SetUpEndCam();
}

void EndCam::SetUpEndCam() {
    zv::Camera* main = zv::Camera::Main();
    if (!Canvas || !RawIMG || !main) {
        MyDebug::LogError("EndCam: needs Canvas, RawIMG and a main camera to size the close-ups", GetObject());
        return;
    }
    zv::Vec2 picture = RawIMG->Size();
    float canvasHeight = Canvas->Size().y;
    float a = canvasHeight != 0 ? picture.y / canvasHeight : 0;
    // The picture's share of the canvas height scales the main camera's size, then 1.3 widens the
    // view. A picture 540 high on a canvas of 1080 with a main size of 5 gives 0.5 * 5 * 1.3 =
    // 3.25.
    oldCam = oldCam2 = a * main->OrthographicSize() * 1.3f;
    float aspect = picture.y != 0 ? picture.x / picture.y : 0;
    for (zv::Camera* c : {cam.Get(), cam2.Get()})
        if (c) c->SetAspect(aspect);
}

void EndCam::Aim(zv::Ref<zv::Camera>& camera, zv::Ref<zv::Image>& over, float base, zv::Object* pos, float scale,
                 const zv::Sprite& picture) {
    // Done before the null check on pos, so a call without a target still clears the old overlay
    // and frame scale.
    if (over) {
        over->Obj().SetActive(false);
        zv::Object* parent = over->Obj().Parent();
        if (zv::Object* frame = parent ? parent->Parent() : nullptr) frame->SetLocalScale(zv::Vec3::One());
    }
    if (!pos) return;
    if (!camera) {
        MyDebug::LogWarning("EndCam: no close-up camera to aim", GetObject());
        return;
    }
    if (Canvas) Canvas->Obj().SetActive(true);
    zv::Vec3 p = pos->Position();
    camera->Obj().SetPosition({p.x, p.y, -10});
    camera->SetOrthographicSize(base * scale);
    // The close-ups may wait switched off until a level ends: they cost a scene pass each.
    camera->SetEnabled(true);
    shown_ = camera;
    if (!picture.Empty() && over) {
        over->SetSprite(picture.path);
        over->Obj().SetActive(true);
    }
}

void EndCam::ZoomIn(zv::Object* pos, float scale, const zv::Sprite& win) { Aim(cam, winScene, oldCam, pos, scale, win); }

void EndCam::ZoomIn2(zv::Object* pos, float scale, const zv::Sprite& lose) {
    Aim(cam2, LoseScene, oldCam2, pos, scale, lose);
}

void EndCam::Hide() {
    if (Canvas) Canvas->Obj().SetActive(false);
    for (zv::Camera* c : {cam.Get(), cam2.Get()})
        if (c) c->SetEnabled(false);
    shown_ = {};
    // OnAfterFrame stops writing once `shown_` is empty, so the last camera must be cleared from
    // the picture here.
    if (auto* picture = RawIMG ? RawIMG->GetComponent<zv::RawImage>() : nullptr) picture->source = {};
}

void EndCam::HandOver() {
    if (Canvas) Canvas->Obj().SetActive(false);
}

bool EndCam::IsShowing() const { return Canvas && Canvas->Obj().ActiveInHierarchy() && shown_; }

void EndCam::OnAfterFrame() {
    if (!RawIMG || !shown_) return;
    if (auto* picture = RawIMG->GetComponent<zv::RawImage>()) picture->source = shown_;
}
