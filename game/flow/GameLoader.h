#pragma once
// The boot scene's loader: loads the game scene in the background behind an animated "LOADING"
// label and a fill bar, for at least about two seconds.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class GameLoader : public zv::Component {
public:
    zv::Ref<zv::Label> text;
    zv::Ref<zv::Image> loadingBar;

    void OnFirstFrame() override;
    void LoadScene();
    zv::Seq Load();
    zv::Seq Interface();

    template <class B>
    static void Reflect(B& t) {
        t.Field("text", &GameLoader::text).Field("loadingBar", &GameLoader::loadingBar).Method("LoadScene", &GameLoader::LoadScene);
    }

private:
    void SetFill(float f) {
        if (loadingBar) loadingBar->SetFillAmount(f);
    }
};
