#pragma once
// Registers the game's audio types (and the engine's audio source they build on) with the type
// registry, so scenes, prefabs and the sound bank can name them.
void RegisterAudioGameTypes();
