/*
 * Swaps the sprite of backGroundImg for an entry of bgSprites, checking both first so that a bad
 * call leaves the old picture standing.
 */
#include "game/gameplay/BackGroundManager.h"

#include "game/flow/MyDebug.h"

void BackGroundManager::Set(int id) {
    if (!backGroundImg) {
        MyDebug::LogWarning("BackGroundManager: no backGroundImg to show a picture in", GetObject());
        return;
    }
    // With three pictures ids 0 to 2 pass; with none, no id does.
    if (id < 0 || id >= int(bgSprites.size())) {
        MyDebug::LogWarning("BackGroundManager: no background " + zv::ToText(id) + " (there are " +
                                zv::ToText(int(bgSprites.size())) + ")",
                            GetObject());
        return;
    }
    backGroundImg->sprite = bgSprites[size_t(id)];
}

void BackGroundManager::Set(GameMode mode) { MyDebug::Log("set by mode: " + ModeName(mode)); }
