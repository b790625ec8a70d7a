#pragma once
// Data assets: plain records (registered with Registry::AddRecord and a static Reflect) stored as
// JSON under the asset folder, e.g. the sound bank or a vocabulary. Field names in the file are the
// registered names; unknown fields are an error naming the file and the place.
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace zv {

template <class R>
bool ReadDataAsset(const Json& json, const std::string& file, R& out, std::string* error) {
    const TypeInfo* info = Registry::Get().Of<R>();
    ReadContext ctx;
    ctx.file = file;
    ctx.place = info ? info->name : "?";
    ctx.findObject = [](const std::string&) -> Object* { return nullptr; };
    if (!info) ctx.Fail("record type is not registered");
    else {
        try {
            ReadRecordFields(info, json, &out, ctx);
        } catch (const std::exception& e) { // a field reader's own JSON access: still the file's fault
            ctx.Fail(std::string("unreadable value: ") + e.what());
        }
    }
    for (auto& f : ctx.fixups) f(ctx);
    if (!ctx.errors.empty()) {
        std::string all;
        for (auto& e : ctx.errors) all += (all.empty() ? "" : "\n  ") + e;
        if (error) *error = all;
        return false;
    }
    return true;
}

// Loads "<root>/<assetPath>.json" into out. On failure logs one error and leaves out as it was.
template <class R>
bool LoadDataAsset(const std::string& assetPath, R& out, std::string* error = nullptr) {
    std::string file = Assets::FilePath(assetPath), err;
    Json j;
    R fresh = out;
    bool ok = Assets::ReadJson(file, j, &err) && ReadDataAsset(j, file, fresh, &err);
    if (!ok) {
        Log::Error("data asset \"" + assetPath + "\" not loaded: " + err);
        if (error) *error = err;
        return false;
    }
    out = std::move(fresh);
    return true;
}

} // namespace zv
