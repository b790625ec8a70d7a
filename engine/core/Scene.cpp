/*
 * Turns scene files into running objects, either at once or across frames. Both routes parse the
 * JSON, build detached object trees with TreeReader::ReadScene, then meet in ReplaceActive, which
 * destroys the old scene, attaches the new roots and activates them last. A background load parses
 * on its own thread; the rest happens in Update, which must keep being called for the load to
 * advance. The loaded_ flag of a scene tells AddRoot whether to activate a root itself or leave
 * that to the caller.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/StartTrace.h"
#include "engine/core/World.h"

namespace zv {

struct ParsedScene {
    Json json;
    std::string error;
    bool ok = false;
};

// ---- Scene ----

Scene::~Scene() = default;

Object* Scene::AddRoot(std::unique_ptr<Object> root) {
    Object* raw = root.get();
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(this);
    raw->MarkTransformDirty();
    roots_.push_back(std::move(root));
    Object::HierarchyChanged();
    if (loaded_ && raw->ActiveSelf() && !raw->ActiveInHierarchy() && World::HasCurrent())
        World::Current().ObjectActivated(raw);
    return raw;
}

Object* Scene::AddRootInactive(std::unique_ptr<Object> root) {
    // With the flag down AddRoot attaches without activating; the old value is put back, so this
    // also works in a scene still loading.
    bool was = loaded_;
    loaded_ = false;
    Object* raw = AddRoot(std::move(root));
    loaded_ = was;
    return raw;
}

std::unique_ptr<Object> Scene::TakeRoot(Object* root) {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) {
            auto owned = std::move(roots_[i]);
            roots_.erase(roots_.begin() + long(i));
            Object::HierarchyChanged();
            return owned;
        }
    return nullptr;
}

int Scene::RootIndex(const Object* root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) return int(i);
    return -1;
}

// ---- SceneLoad ----

float SceneLoad::Progress() const {
    // Steps are 0.1 while parsing, 0.6 parsed, 0.9 built and 1 active. A load that fails to parse
    // or build stays at 0.6, so a caller waiting for 1 must test Failed() too.
    if (done_) return 1.0f;
    if (builtAll_) return 0.9f;
    return parsed_ ? 0.6f : parseProgress_.load();
}

SceneLoad::~SceneLoad() {
    // A std::thread destroyed while joinable ends the program, and the worker still writes to this
    // object, so this blocks until the parse is over.
    if (worker_.joinable()) worker_.join();
}

// ---- SceneManager ----

SceneManager::SceneManager(World& world) : world_(world) {
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("Persistent", -1);
}

SceneManager::~SceneManager() = default;

void SceneManager::ReadList() {
    if (listRead_) return;
    // Set before reading, so a bad list is reported once and not read again at each query.
    listRead_ = true;
    Json j;
    std::string err;
    std::string file = Assets::FilePath("scenes/scenes");
    if (!Assets::ReadJson(file, j, &err) || !j.is_array()) {
        Log::Error("scene list missing or bad: " + (err.empty() ? file + ": expected a list of names" : err));
        return;
    }
    // A name of another kind would shift every later build index: the list is refused whole.
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_string() || j[i].get<std::string>().empty()) {
            Log::Error("scene list bad: " + file + ": [" + std::to_string(i) + "]: expected a scene name");
            list_.clear();
            return;
        } else {
            list_.push_back(j[i].get<std::string>());
        }
}

int SceneManager::SceneCount() const {
    const_cast<SceneManager*>(this)->ReadList();
    return int(list_.size());
}

std::string SceneManager::ScenePath(int buildIndex) const {
    const_cast<SceneManager*>(this)->ReadList();
    // The empty path is how Load and LoadAsync recognise a bad index: with two scenes listed, 0
    // and 1 are valid and 2 gives an empty string.
    if (buildIndex < 0 || buildIndex >= int(list_.size())) return "";
    return Assets::FilePath("scenes/" + list_[size_t(buildIndex)]);
}

int SceneManager::IndexOf(const std::string& name) const {
    const_cast<SceneManager*>(this)->ReadList();
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i] == name) return int(i);
    return -1;
}

std::vector<Scene*> SceneManager::Loaded() const { return {active_.get(), persistent_.get()}; }

bool SceneManager::Load(int buildIndex) {
    std::string path = ScenePath(buildIndex);
    if (path.empty()) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadFile(path, list_[size_t(buildIndex)], buildIndex);
}

bool SceneManager::LoadByName(const std::string& name) {
    int i = IndexOf(name);
    if (i >= 0) return Load(i);
    // Scenes outside the build list (the engine demo) load by file name.
    return LoadFile(Assets::FilePath("scenes/" + name), name, -1);
}

bool SceneManager::LoadFile(const std::string& path, const std::string& name, int buildIndex) {
    Json j;
    std::string err;
    std::vector<std::unique_ptr<Object>> roots;
    if (Assets::ReadJson(path, j, &err)) roots = TreeReader::ReadScene(j, path, &err);
    // Checked before ReplaceActive, so a file that fails with an error leaves the current scene in
    // place.
    if (!err.empty()) {
        Log::Error("scene not loaded: " + err);
        return false;
    }
    ReplaceActive(std::make_unique<Scene>(name, buildIndex), std::move(roots));
    StartTrace::Mark("scene " + name + " loaded");
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    load->path = ScenePath(buildIndex);
    if (load->path.empty()) {
        load->failed_ = true;
        load->error_ = "no scene with build index " + std::to_string(buildIndex);
        Log::Error(load->error_);
        return load;
    }
    load->parsed = std::make_shared<ParsedScene>();
    auto parsed = load->parsed;
    std::string path = load->path;
    // The worker gets a plain pointer, since a shared one could make it the last owner, and the
    // destructor would then join the thread from itself.
    SceneLoad* raw = load.get();
    raw->parseProgress_ = 0.1f;
    load->worker_ = std::thread([parsed, path, raw] {
        parsed->ok = Assets::ReadJson(path, parsed->json, &parsed->error);
        // Set last: once the main thread sees it, the JSON and the error text are complete.
        raw->parsed_ = true;
    });
    loads_.push_back(load);
    return load;
}

void SceneManager::Update() {
    for (size_t i = 0; i < loads_.size(); ++i) {
        // Activation can run code that starts another load, which may move the vector's storage;
        // the copied pointer and the index stay valid.
        auto load = loads_[i];
        if (load->done_ || load->failed_) continue;
        // On the virtual clock a frame takes no real time, so a load must not race the frames:
        // wait for the parse here and the run stays the same every time.
        if (!load->parsed_ && world_.DeterministicLoads() && load->worker_.joinable()) load->worker_.join();
        if (!load->parsed_) continue;
        if (!load->builtAll_) {
            if (load->worker_.joinable()) load->worker_.join();
            std::string err = load->parsed->error;
            if (load->parsed->ok) load->built = TreeReader::ReadScene(load->parsed->json, load->path, &err);
            if (!err.empty()) {
                load->failed_ = true;
                load->error_ = err;
                Log::Error("scene not loaded: " + err);
                continue;
            }
            load->builtAll_ = true;
            load->parsed->json = Json();
            StartTrace::Mark("scene " + list_[size_t(load->buildIndex)] + " built");
        }
        if (load->allowSceneActivation) Activate(*load);
    }
    // Erased after the loop, so no index shifts under it; a caller's shared_ptr still shows the
    // outcome.
    std::erase_if(loads_, [](auto& l) { return l->done_ || l->failed_; });
}

void SceneManager::Activate(SceneLoad& load) {
    ReplaceActive(std::make_unique<Scene>(list_[size_t(load.buildIndex)], load.buildIndex), std::move(load.built));
    load.done_ = true;
    StartTrace::Mark("scene " + list_[size_t(load.buildIndex)] + " loaded");
}

void SceneManager::ReplaceActive(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<Object>> roots) {
    // The old scene goes first, with its disabled and destroyed calls.
    while (!active_->roots_.empty()) world_.DestroyImmediate(active_->roots_.back().get());
    active_ = std::move(scene);
    Object::HierarchyChanged();
    // Every object exists (with its fields) before any created call of the scene runs.
    active_->loaded_ = false;
    // Ownership moves away in the loop, so plain pointers are kept for the activation pass. The
    // persistent scene is already marked loaded, hence AddRootInactive for its roots.
    std::vector<Object*> raws;
    for (auto& r : roots) {
        bool keep = r->persistent;
        raws.push_back(keep ? persistent_->AddRootInactive(std::move(r)) : active_->AddRoot(std::move(r)));
    }
    // Raised before activation, so roots that created calls add to this scene are activated at
    // once.
    active_->loaded_ = true;
    for (Object* r : raws)
        if (r->ActiveSelf() && !r->IsDestroyRequested()) world_.ObjectActivated(r);
}

// The active scene goes first, so the persistent objects still exist while its own are destroyed.
void SceneManager::UnloadAll() {
    while (!active_->roots_.empty()) world_.DestroyImmediate(active_->roots_.back().get());
    while (!persistent_->roots_.empty()) world_.DestroyImmediate(persistent_->roots_.back().get());
}

} // namespace zv
