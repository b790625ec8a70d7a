#pragma once
// The house ad network's view: a canvas above everything (assets/services/HouseAdView.json) with
// the banner strip at the bottom and the full-screen ad (picture, countdown, close button, "TEST
// AD" ribbon). Every frame it runs the network's Tick on unscaled time and shows its Screen().
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>

namespace zv {

class HouseAdNetwork;

class HouseAdView : public Component {
public:
    Ref<Object> banner;
    Ref<Image> bannerPicture;
    Ref<Object> bannerTest;
    Ref<Object> fullScreen;
    Ref<Image> picture;
    Ref<Object> countdown;
    Ref<Label> countdownText;
    Ref<Button> close;
    Ref<Object> test;

    void SetNetwork(std::shared_ptr<HouseAdNetwork> network);
    void OnCreated() override;
    void OnFrame() override;
    double NextWake(double now, double fullFrame) const override;
    // The close button.
    void Close();
    void Refresh();

    template <class B>
    static void Reflect(B& t) {
        t.Field("banner", &HouseAdView::banner)
            .Field("bannerPicture", &HouseAdView::bannerPicture)
            .Field("bannerTest", &HouseAdView::bannerTest)
            .Field("fullScreen", &HouseAdView::fullScreen)
            .Field("picture", &HouseAdView::picture)
            .Field("countdown", &HouseAdView::countdown)
            .Field("countdownText", &HouseAdView::countdownText)
            .Field("close", &HouseAdView::close)
            .Field("test", &HouseAdView::test)
            .Method("Close", &HouseAdView::Close);
    }

private:
    std::weak_ptr<HouseAdNetwork> network_;
};

// Registers the ad module's component types.
void RegisterAdsTypes();

} // namespace zv
