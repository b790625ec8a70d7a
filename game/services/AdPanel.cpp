#include "game/services/AdPanel.h"

#include "game/progress/PrefInfo.h"

void AdPanel::OnFirstFrame() {
    if (!PrefInfo::IsUsingAd()) Obj().SetActive(false);
}
