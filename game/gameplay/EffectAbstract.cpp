/*
 * Ends an effect by hiding its object and clearing isUsing.
 */
#include "game/gameplay/EffectAbstract.h"

void EffectAbstract::Deactive() {
    Obj().SetActive(false);
    isUsing = false;
}
