/*
 * Credits one prize to the player according to its currency and returns a short text for the log.
 * Amounts go through CoinManager when there is one and straight to PrefInfo otherwise.
 */
#include "game/rewards/RewardData.h"

#include "game/flow/MyDebug.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"

std::string PayReward(const RewardData& reward, int times) {
    // A 200 gold prize with times = 2 credits 400. The skin case ignores this product, because
    // there reward.amount is an id.
    int amount = reward.amount * times;
    CoinManager* wallet = CoinManager::Instance();
    switch (reward.currency) {
    case Currency::Gold:
        if (wallet) wallet->AddCoin(amount);
        else PrefInfo::AddCoin(amount);
        break;
    case Currency::Gem:
        if (wallet) wallet->AddGem(amount);
        else PrefInfo::AddGem(amount);
        break;
    case Currency::Hint:
        if (wallet) wallet->AddHint(amount);
        else PrefInfo::AddHint(amount);
        break;
    case Currency::Skin:
        // Paying the same skin again finds it owned and grants nothing, so repeats do no harm.
        if (PrefInfo::IsUnlocked(reward.amount, 0)) {
            MyDebug::Log("Skin " + std::to_string(reward.amount) + " is owned already; nothing to grant");
            return "nothing";
        }
        PrefInfo::SetUnlocked(reward.amount, 1, 0);
        return "skin " + std::to_string(reward.amount);
    default:
        MyDebug::LogError("PayReward: unknown currency " + std::to_string(int(reward.currency)));
        return "nothing";
    }
    return "+" + std::to_string(amount) + " " + zv::EnumName(reward.currency);
}
