/*
 * Finds the hand's renderer at the start and swaps its sprite on request; without a renderer the
 * swaps do nothing.
 */
#include "game/gameplay/HandScript.h"

#include "game/flow/MyDebug.h"

void HandScript::OnFirstFrame() {
    main = zv::Ref<zv::SpriteRenderer>(GetComponent<zv::SpriteRenderer>());
    if (!main) MyDebug::LogWarning("HandScript: the hand has no SpriteRenderer", GetObject());
}

void HandScript::SetGrapHand() {
    if (main) main->sprite = handGrap;
}

void HandScript::SetGrapNor() {
    if (main) main->sprite = handNor;
}
