#pragma once
// A drag shown by itself, for tutorials: a hand sprite grows in at the first point, travels along
// the points while a chain of segment sprites stretches behind it, pulses at the end, fades out
// and starts again. While the player drags it steps back (drawn faint), so the real arm reads first.
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"

#include <vector>

class HandMove : public zv::Component {
public:
    static constexpr float kNear = 0.02f;       // plane distance that counts as at a point
    static constexpr float kStep = 0.09f;       // travel per frame, not scaled by time
    static constexpr float kSegmentWidth = 0.3f;
    static constexpr float kFaint = 0.25f;      // its alpha while a finger is down
    static constexpr float kFadeTime = 0.2f;    // seconds to fade out or back in
    static constexpr int kSegmentOrder = -2, kFingerOrder = -1; // on the Hand layer, under the arm

    std::vector<zv::Ref<zv::Object>> point;         // at least two
    zv::Ref<zv::Object> t;                          // own object, taken before the first frame
    std::vector<zv::Ref<zv::SpriteRenderer>> line;  // one sliced segment per stretch of the path
    float delay = 0.5f;
    float delay2 = 0.5f;
    int currentP = 1;

    void OnFirstFrame() override;
    void OnFrame() override;

    template <class B>
    static void Reflect(B& b) {
        b.Field("point", &HandMove::point)
            .Field("line", &HandMove::line)
            .Field("delay", &HandMove::delay)
            .Field("delay2", &HandMove::delay2)
            .Field("currentP", &HandMove::currentP);
    }

private:
    bool ready_ = false;
    void Step();
    void KeepUnderTheArm();
    zv::Vec3 Local(int i) const { return point[size_t(i)]->LocalPosition(); }
    bool Near(int i) const;
    zv::SpriteRenderer* Segment(int i) const;
    void SetSegmentAlpha(int i, float a);
    float SegmentAlpha(int i) const;
    void Show(); // the demonstration's own alphas times the faintness of a drag
    std::vector<float> alpha_; // each segment's alpha as the demonstration runs it
    float faint_ = 1;
    float fingerAlpha_ = 1;
};
