#pragma once
// The two close-up cameras of the result screens (one for a win, one for a loss). They draw into
// the picture RawIMG on the result canvas; winScene and LoseScene are laid over it. The result
// canvas (the object of Canvas) is a canvas of its own: hidden while a level plays, shown from
// the moment an outcome aims a close-up until the level is cleared. Result screens that want the
// close-up inside them take the Frame (RawIMG's parent) and lay it out where they like.
#include "engine/core/Fields.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

class EndCam : public zv::Component {
public:
    // The one that started last.
    static EndCam* instance() { return instance_.Get(); }

    zv::Ref<zv::UiRect> Canvas, RawIMG;
    zv::Ref<zv::Camera> cam, cam2;
    zv::Ref<zv::Image> winScene, LoseScene;
    float oldCam = 0, oldCam2 = 0; // the close-ups' base sizes

    void OnFirstFrame() override;
    // The picture shows whichever close-up was aimed last (our cameras hand their image over each frame).
    void OnAfterFrame() override;
    // Only while it shows a close-up.
    double NextWake(double now, double) const override { return RawIMG && shown_ ? now : kNoWake; }
    void SetUpEndCam();
    // Hides the result canvas and switches the close-ups off (a new level, the home screen).
    void Hide();
    // The result screen takes the picture over: the result canvas goes, the close-up camera stays
    // live for the screen's own picture of it, until Hide.
    void HandOver();
    // The close-up camera shown last; empty when none is.
    zv::Camera* Shown() const { return shown_.Get(); }
    bool IsShowing() const;
    void ZoomIn(zv::Object* pos, float scale, const zv::Sprite& win);
    void ZoomIn2(zv::Object* pos, float scale, const zv::Sprite& lose);

    template <class B>
    static void Reflect(B& t) {
        t.Field("Canvas", &EndCam::Canvas)
            .Field("RawIMG", &EndCam::RawIMG)
            .Field("cam", &EndCam::cam)
            .Field("cam2", &EndCam::cam2)
            .Field("winScene", &EndCam::winScene)
            .Field("LoseScene", &EndCam::LoseScene)
            .Method("SetUpEndCam", &EndCam::SetUpEndCam)
            .Method("Hide", &EndCam::Hide);
    }

private:
    static inline zv::Ref<EndCam> instance_;
    zv::Ref<zv::Camera> shown_;
    void Aim(zv::Ref<zv::Camera>& camera, zv::Ref<zv::Image>& over, float base, zv::Object* pos, float scale,
             const zv::Sprite& picture);
};
