#pragma once
// Scenes: ordered lists of root objects, loaded by build index from assets/scenes/. The game has
// two (0 boot, 1 game); a load replaces the active scene, and objects marked to survive loads live
// in the persistent scene, which every scene-wide search includes.
#include "engine/core/Object.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zv {

class World;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    bool IsLoaded() const { return loaded_; }

    // Takes a built, not yet active tree as a root (ownership moves to the scene).
    Object* AddRoot(std::unique_ptr<Object> root);
    std::unique_ptr<Object> TakeRoot(Object* root);
    // Adds without activating (the caller activates once every root of a load is in place).
    Object* AddRootInactive(std::unique_ptr<Object> root);
    int RootIndex(const Object* root) const;

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
    bool loaded_ = true;
};

// A background scene load: parsed on a worker thread, built on the main thread, then held at 0.9
// until activation is allowed.
class SceneLoad {
public:
    float Progress() const;
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex = -1;
    std::string path;
    std::atomic<bool> parsed_{false};
    std::atomic<float> parseProgress_{0};
    std::thread worker_;
    std::shared_ptr<struct ParsedScene> parsed;
    std::vector<std::unique_ptr<Object>> built;
    bool builtAll_ = false;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
public:
    ~SceneLoad();
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The scene list: assets/scenes/scenes.json names the scene files by build index.
    int SceneCount() const;
    std::string ScenePath(int buildIndex) const;
    int IndexOf(const std::string& name) const;

    // Loads now and activates at once (replacing the active scene). Returns false with a logged error.
    bool Load(int buildIndex);
    bool LoadByName(const std::string& name);
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);

    Scene& Active() { return *active_; }
    Scene& Persistent() { return *persistent_; }
    std::vector<Scene*> Loaded() const;

    // Called by the frame loop: builds parsed scenes, activates the ones allowed to.
    void Update();
    // A background load is under way (each frame moves it on).
    bool Loading() const { return !loads_.empty(); }
    void UnloadAll();

private:
    World& world_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::string> list_;
    bool listRead_ = false;
    void ReadList();
    bool LoadFile(const std::string& path, const std::string& name, int buildIndex);
    void Activate(SceneLoad& load);
    void ReplaceActive(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<Object>> roots);
};

} // namespace zv
