#pragma once
// The play cameras: their size for the screen's shape, a shake, and a zoom that moves this
// object (the play cameras sit under it).
#include "engine/core/Fields.h"
#include "engine/render/scene/Camera.h"

#include <vector>

class CameraShake : public zv::Component {
public:
    static CameraShake* Instance() { return instance_.Get(); }

    std::vector<zv::Ref<zv::Object>> cams;    // the play cameras' objects
    std::vector<zv::Ref<zv::Camera>> cameras; // their cameras, taken before the first frame
    zv::Ref<zv::Object> _transform;           // own object, which zooms and Restore move
    float shakeTimer = 0, shakePower = 0;
    zv::Vec3 defaultPos{};                    // first camera's local position at the start
    zv::Ref<zv::Camera> cameraMain;
    float defaultSize = 5;

    // One row of the screen-shape table: up to this aspect (width / height), this size.
    struct SizeRow {
        float maxAspect;
        const char* label;
        float size;
    };
    // Our levels are framed for a half-height of 9.6 on a 9:16 screen (so 5.4 half-width). The
    // table was first drawn for a framing of 5 on 9:16; every size is that row's scaled by 9.6 / 5,
    // so each named shape still shows the whole level and 9:16 shows it exactly.
    static constexpr float kFramedHalfHeight = 9.6f;
    static constexpr float kFramedHalfWidth = kFramedHalfHeight * 9.0f / 16.0f;
    static constexpr float kScale = kFramedHalfHeight / 5.0f;
    static constexpr SizeRow kSizes[] = {{0.451f, "9:20", 6.4f * kScale},
                                         {0.474f, "9:19", 6.2f * kScale},
                                         {0.5f, "9:18", 5.7f * kScale},
                                         {0.563f, "9:16", 5 * kScale}};
    static constexpr SizeRow kWider{0, "3:4", 6 * kScale};
    // The narrowest shape the table serves; below it the row of 9:20 stands and the screen's
    // letter-box keeps the level whole.
    static constexpr float kNarrowest = 9.0f / 20.0f;
    // The row's size, grown where a shape between two named ones would cut the level's sides.
    static float SizeFor(float aspect);
    static const SizeRow& RowFor(float aspect);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // Every frame while it shakes or the cameras settle back; none at rest.
    double NextWake(double now, double fullFrame) const override;

    void SetSize();
    void Restore();
    void ZoomIn(zv::Vec3 pos, float size);
    void ZoomOut();
    void Shake(float power, float timer);
    bool isShaking() const { return shakeTimer > 0; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("cams", &CameraShake::cams)
            .Field("shakeTimer", &CameraShake::shakeTimer)
            .Field("shakePower", &CameraShake::shakePower)
            .Field("defaultSize", &CameraShake::defaultSize)
            .Method("SetSize", &CameraShake::SetSize)
            .Method("Restore", &CameraShake::Restore)
            .Method("ZoomOut", &CameraShake::ZoomOut);
    }

private:
    static inline zv::Ref<CameraShake> instance_;
    zv::Seq DoZoomIn(zv::Vec3 pos, float toSize);
    zv::Seq DoZoomOut();
    zv::Camera* First() const { return cameras.empty() ? nullptr : cameras.front().Get(); }
    void EachCamera(float delta);
};
