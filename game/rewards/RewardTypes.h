/*
 * Declares the single call that registers the reward types.
 */
#pragma once
void RegisterRewardTypes();
