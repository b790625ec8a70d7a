#pragma once
// Assets under the game's asset folder. Templates are JSON object trees loaded by path ("Mode0/Level
// 12" finds assets/Mode0/Level 12.json), kept once loaded, and copied into scenes.
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

// How deep objects may nest in a template or scene file (the game's deepest is under 10).
constexpr int kMaxTreeDepth = 64;

class Assets {
public:
    static void SetRoot(const std::string& folder);
    static const std::string& Root();
    // Finds the asset folder: $ZAVUZ_ASSETS, then ./assets, then next to the executable's folder.
    static bool FindRoot(const std::string& executablePath);
    // "Mode0/Level 12" -> "<root>/Mode0/Level 12.json"
    static std::string FilePath(const std::string& assetPath, const std::string& extension = ".json");
    static bool ReadText(const std::string& file, std::string& out, std::string* error);
    static bool ReadJson(const std::string& file, Json& out, std::string* error);

    // The loaded template, or nullptr with the error (naming the file and the place) logged and
    // stored in *error. The template itself never runs: it is the original that copies are made from.
    static const Object* LoadTemplate(const std::string& assetPath, std::string* error = nullptr);
    static bool IsTemplateLoaded(const std::string& assetPath);
    // Drops one cached template (copies already made are unaffected); the next load reads it again.
    static void Unload(const std::string& assetPath);
    // Drops every cached template (low memory). Copies already made are unaffected.
    static void UnloadUnused();

    // A copy of a template or of any subtree, as a child of parent (nullptr: a root of the active
    // scene), keeping its local pose. References inside the copied subtree point to the copies;
    // others stay. A copy of an inactive original is inactive and gets no calls until activated.
    static Object* Instantiate(const Object* original, Object* parent = nullptr);
};

// Builds object trees from JSON. The tree is complete (components constructed, fields read,
// references resolved) or it is not built at all.
class TreeReader {
public:
    // One object tree (a template). Paths in references start below its root; "." is the root.
    static std::unique_ptr<Object> ReadTemplate(const Json& json, const std::string& file, std::string* error);
    // A scene: {"objects": [tree, ...]}. Paths start with a root's name.
    static std::vector<std::unique_ptr<Object>> ReadScene(const Json& json, const std::string& file,
                                                          std::string* error);
};

// Copies a subtree (no lifecycle calls; the copy is detached).
std::unique_ptr<Object> CopyTree(const Object* original);

} // namespace zv
