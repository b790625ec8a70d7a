#pragma once
// The reward fly-in: a burst of small icons springs out where a prize was won, then each flies on
// its own curve into a counter and shrinks away. Purely visual: the caller credits the wallet
// itself when it starts the effect. One lives on the fly-in canvas; its icon pool grows on demand
// and never shrinks.
//
// Distances are in world units of our play camera (half-height 9.6 over 1920 pixels), so the
// burst radius of 2 units and the curve's dip of 1 unit are scaled by `pixelsPerUnit` on the
// overlay canvas, where a world unit is one pixel.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/progress/GameTypesEnums.h"

#include <string>
#include <vector>

class RewardEffect : public zv::Component {
public:
    // A prize of hundreds of gems still draws a handful of icons, not hundreds.
    static constexpr int kMaxIcons = 30;

    static RewardEffect* Instance() { return instance_.Get(); }

    zv::Ref<zv::Object> holderCoin;             // parent of the pool; its children start it
    std::string prefabCoin;                     // the icon template (asset path)
    std::vector<zv::Ref<zv::Object>> targets;   // destinations by index
    std::vector<std::string> sprites;           // icon pictures by index
    float pixelsPerUnit = 100;
    std::vector<zv::Ref<zv::Object>> listCoinTransform;
    std::vector<zv::Ref<zv::Image>> listImg;
    bool isActive = false;

    void OnCreated() override;
    void OnFirstFrame() override;

    // `amount` icons from `from` to targets[target]; ignored while another effect is starting.
    void SetUp(int amount, zv::Object* from, bool quick, int target, float delay, int sprite, bool isOldFly);
    // Stops every running flight and hides every pool icon.
    void Clean();
    // Pool entry i, growing the pool with copies of the template up to it; nullptr when the
    // template cannot be copied (logged).
    zv::Object* Get(int i);
    // Our destinations and pictures are kept by currency: 0 coins, 1 gems, 2 hints, so a prize
    // flies as itself into its own counter.
    static int IndexOf(Currency currency);
    static zv::Vec3 CalculatePoint(float t, zv::Vec3 a, zv::Vec3 b, zv::Vec3 o);
    int PoolSize() const { return int(listCoinTransform.size()); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("holderCoin", &RewardEffect::holderCoin)
            .Field("prefabCoin", &RewardEffect::prefabCoin)
            .Field("targets", &RewardEffect::targets)
            .Field("sprites", &RewardEffect::sprites)
            .Field("pixelsPerUnit", &RewardEffect::pixelsPerUnit)
            .Method("Clean", &RewardEffect::Clean);
    }

private:
    static inline zv::Ref<RewardEffect> instance_;
    bool pooled_ = false;

    void TakePool();
    zv::Seq DoGenerate2(int amount, zv::Vec3 from, zv::Ref<zv::Object> to, float delay, int sprite);
    zv::Seq DoGenerate(int amount, zv::Vec3 from, zv::Ref<zv::Object> to, bool quick, float delay, int sprite);
    void DoPopup2(int index, zv::Vec3 from);
    zv::Seq DoPopup3(int index, zv::Ref<zv::Object> to);
    zv::Seq DoPopUp(int index, zv::Vec3 from, zv::Ref<zv::Object> to);
    // The curve from the icon's place towards `to`, then the landing; speed a starts in [a0, a1].
    zv::Seq Fly(zv::Object* icon, zv::Ref<zv::Object> to, float a0, float a1, bool resetScale);
    void SetIconSprite(int index, int sprite);
    zv::Vec3 InsideUnitCircle() const;
};
