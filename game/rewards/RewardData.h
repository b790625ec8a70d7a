#pragma once
// A prize set in the scene: the lucky wheel's sectors and the daily gift's days. For a skin prize
// `amount` is the skin id.
#include "engine/core/Fields.h"
#include "game/progress/GameTypesEnums.h"

#include <string>

struct RewardData {
    int amount = 0;
    Currency currency = Currency::Gold;
    std::string icon; // sprite asset path
    int change = 0;   // kept with the record; neither the wheel nor the gift reads it

    template <class B>
    static void Reflect(B& t) {
        t.Field("amount", &RewardData::amount)
            .Field("currency", &RewardData::currency)
            .Field("icon", &RewardData::icon)
            .Field("change", &RewardData::change);
    }
};

// Credits a prize `times` over through the wallet, by its currency: coins, gems, hints; a skin
// (kind 0, id `amount`) is unlocked when the player does not own it yet (no amount to multiply).
// Returns what was credited, for the log ("+200 Gold", "skin 3").
std::string PayReward(const RewardData& reward, int times = 1);
