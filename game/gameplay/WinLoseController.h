#pragma once
// Where a level's win or loss is staged: it aims the close-up camera at itself, shows the win or
// lose picture, raises the level's own events after their delays and then tells the level map the
// level is finished or lost.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/render/scene/Sprite.h"

class WinLoseController : public zv::Component {
public:
    float ZoomCamScale = 1; // smaller is closer
    float delayWin = 0, delayLose = 0, delayActionwin = 0;
    zv::Event preWinACtion, winAction, LoseAction;
    zv::Sprite winIMG, loseIMG; // laid over the close-up; optional

    void OnWin();
    void OnLose();
    void setZoomScale(float scale) { ZoomCamScale = scale; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("ZoomCamScale", &WinLoseController::ZoomCamScale)
            .Field("delayWin", &WinLoseController::delayWin)
            .Field("delayLose", &WinLoseController::delayLose)
            .Field("delayActionwin", &WinLoseController::delayActionwin)
            .Field("preWinACtion", &WinLoseController::preWinACtion)
            .Field("winAction", &WinLoseController::winAction)
            .Field("LoseAction", &WinLoseController::LoseAction)
            .Field("winIMG", &WinLoseController::winIMG)
            .Field("loseIMG", &WinLoseController::loseIMG)
            .Method("OnWin", &WinLoseController::OnWin)
            .Method("OnLose", &WinLoseController::OnLose)
            .Method("setZoomScale", &WinLoseController::setZoomScale);
    }

private:
    zv::Seq DoWin();
    zv::Seq DoLose();
};
