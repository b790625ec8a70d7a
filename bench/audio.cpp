// What the audio layer costs per frame: advancing every voice in flight, and the churn of
// one-shots starting and ending, both on the silent device so only our bookkeeping is measured.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::shared_ptr<const zv::AudioClip> Clip(double seconds) {
    return zv::AudioClip::FromSamples("bench", std::vector<float>(std::size_t(seconds * 1000)), 1, 1000);
}

// One frame's Update with N looping voices.
void BM_UpdateVoices(benchmark::State& state) {
    zv::SilentAudio device;
    auto clip = Clip(2.0);
    std::vector<zv::AudioSource> sources;
    sources.reserve(std::size_t(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        sources.emplace_back(device);
        sources.back().SetClip(clip);
        sources.back().SetLoop(true);
        sources.back().Play();
    }
    for (auto _ : state) device.Update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateVoices)->Arg(8)->Arg(64)->Arg(256);

// A source firing a one-shot every frame, each lasting 10 frames: start, advance, end, prune.
void BM_OneShotChurn(benchmark::State& state) {
    zv::SilentAudio device;
    auto clip = Clip(10.0 / 60);
    zv::AudioSource source(device);
    for (auto _ : state) {
        source.PlayOneShot(clip, 0.8f);
        device.Update(1.0 / 60);
        device.ClearHistory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneShotChurn);

} // namespace

BENCHMARK_MAIN();
