// What the services add to a frame: the hub, the ad scheduler and its adapter over the house ad
// network (a video loaded, a banner up), with an HTTP probe in flight to a loopback server that
// never answers, against the same world without them; with no other components and with 200
// components that each have a per-frame call.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/net/NetPolicy.h"
#include "engine/net/Network.h"
#include "engine/net/ServiceSettings.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/flow/MyDebug.h"
#include "game/services/AdmobManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "tests/LoopbackServer.h"

#include <benchmark/benchmark.h>

using namespace zv;

namespace {

class Busy : public Component {
public:
    float value = 0;
    void OnFrame() override { value += Time::DeltaTime(); }
};

struct Setup {
    std::unique_ptr<World> world;
    std::shared_ptr<HouseAdNetwork> network;

    Setup(bool services, int busy) {
        MyDebug::allowDebug = false;
        Prefs::Set(PrefsStore::OpenInMemory());
        Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        RegisterAllTypes();
        if (!Registry::Get().Find("BenchBusy")) Registry::Get().Add<Busy>("BenchBusy");
        world = std::make_unique<World>();
        for (int i = 0; i < busy; ++i) world->CreateObject("busy")->AddComponent<Busy>();
        if (!services) return;
        ServiceSettings::SetCurrent(ServiceSettings::FromJson(Json::object()));
        HouseAdSettings s;
        s.viewTemplate = "";
        network = std::make_shared<HouseAdNetwork>(s, HouseAdCatalog::Load("services/houseads"));
        AdNetwork::Set(network);
        world->AddSubsystem(std::make_unique<NetSubsystem>(0.0));
        Object* root = world->CreateObject("MasterControl");
        root->SetActive(false);
        Object* sched = root->AddChild("MasterAdsController");
        sched->AddComponent<MasterAdsController>();
        sched->AddChild("AdmobManager")->AddComponent<AdmobManager>();
        root->AddComponent<MasterControl>();
        root->SetActive(true);
        for (int i = 0; i < 300; ++i) Frame();
    }
    ~Setup() {
        world.reset();
        AdNetwork::Set(nullptr);
        MyDebug::allowDebug = true;
    }
    void Frame() {
        world->Frame();
        if (network) network->Tick(1.0 / 60.0);
    }
};

void BM_FrameWithoutServices(benchmark::State& state) {
    Setup s(false, int(state.range(0)));
    for (auto _ : state) s.Frame();
}
BENCHMARK(BM_FrameWithoutServices)->Arg(0)->Arg(200);

void BM_FrameWithServicesAndAProbe(benchmark::State& state) {
    zvtest::LoopbackServer silent("", true);
    Setup s(true, int(state.range(0)));
    auto probe = Network::Http().Get(silent.Url(), 3600);
    for (auto _ : state) {
        s.Frame();
        if (probe->IsDone()) probe = Network::Http().Get(silent.Url(), 3600);
    }
    state.counters["inFlight"] = double(Network::Http().InFlight());
    Network::Http().Cancel(probe);
}
BENCHMARK(BM_FrameWithServicesAndAProbe)->Arg(0)->Arg(200);

} // namespace

BENCHMARK_MAIN();
