#include "game/flow/LevelManager.h"

#include "engine/core/Assets.h"
#include "game/flow/MyDebug.h"
#include "game/flow/ZavuzAradLevelMap.h"

void LevelManager::OnCreated() {
    if (!instance_) instance_ = zv::Ref<LevelManager>(this);
}

void LevelManager::OnFirstFrame() {
    if (!instance_) instance_ = zv::Ref<LevelManager>(this);
}

int LevelManager::GetTotalLevel(GameMode mode) const {
    int m = int(mode);
    return m >= 0 && m < int(totalLevels.size()) ? totalLevels[size_t(m)] : 0;
}

std::string LevelManager::TemplatePath(int level, GameMode mode) {
    return ModeName(mode) + "/Level " + std::to_string(level);
}

bool LevelManager::SetUp(int level, GameMode mode) {
    MyDebug::Log("LEVEL MANAGER: " + std::to_string(level) + " mode " + std::to_string(int(mode)));
    // A retry keeps the loaded level: its map replays the attempt from its own master copy.
    if (int(mode) != currentMode || level != currentLevel || !selectedLevelMap) {
        LevelMap* map = Load(level, mode);
        if (!map) return false;
        if (selectedLevelMap) {
            // Gone at the end of the frame; out of play from now.
            selectedLevelMap->GetObject()->SetActive(false);
            GetWorld().Destroy(selectedLevelMap->GetObject());
            // Its template too: the map played from its own copy, and a run through the whole
            // catalogue must not keep all 475 in memory.
            if (currentMode >= 0 && (int(mode) != currentMode || level != currentLevel))
                zv::Assets::Unload(TemplatePath(currentLevel, static_cast<GameMode>(currentMode)));
        }
        selectedLevelMap = zv::Ref<LevelMap>(map);
        map->Init();
    }
    currentLevel = level;
    currentMode = int(mode);
    selectedLevelMap->SetUp(level);
    selectedLevelMap->Show();
    return true;
}

LevelMap* LevelManager::Load(int level, GameMode mode) {
    std::string path = TemplatePath(level, mode);
    std::string error;
    const zv::Object* original = zv::Assets::LoadTemplate(path, &error);
    auto refuse = [&](const std::string& why) {
        MyDebug::LogError("LEVEL MANAGER: level " + std::to_string(level) + " of " + ModeName(mode) +
                          " cannot be played: template \"" + path + "\" " + why);
        return nullptr;
    };
    if (!original) return refuse("is missing or unreadable: " + error);
    const std::string file = " (" + zv::Assets::FilePath(path) + ")";
    if (!original->GetComponent<LevelMap>()) return refuse("has no level map on its root" + file);
    if (original->ChildCount() < 1) return refuse("has no map content, root child 0" + file);

    // The copy is completed before it joins the scene, so its master content never runs even
    // when a template was saved with it active.
    auto tree = zv::CopyTree(original);
    tree->name = "Level " + std::to_string(level);
    tree->Child(0)->SetActive(false);
    if (tree->ChildCount() < 2) {
        MyDebug::LogWarning("LEVEL MANAGER: template \"" + path + "\" has no tutorial overlay (root child 1); using an empty one");
        tree->AddChild("Tutorial");
    }
    zv::Object* copy = GetObject()->AdoptChild(std::move(tree));
    return copy->GetComponent<LevelMap>();
}

LevelMap* LevelManager::GetMap(int level, GameMode mode) {
    zv::Object* o = GetWorld().CreateObject(TemplatePath(level, mode), GetObject());
    return o->AddComponent<ZavuzAradLevelMap>();
}
