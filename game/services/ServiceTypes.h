/*
 * Declares the call that registers the ad and no-internet types.
 */
#pragma once
void RegisterServiceTypes();
