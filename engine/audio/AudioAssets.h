#pragma once
// Audio clips as fields of components and records: written in files as an asset path
// ("audio/clickSFX.ogg"), loaded once through one shared cache.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

#include <memory>

namespace zv {

using ClipRef = std::shared_ptr<const AudioClip>;

class AudioAssets {
public:
    static AudioClipCache& Cache();
    // "audio/clickSFX.ogg" under the asset folder; empty gives no clip.
    static ClipRef Load(const std::string& assetPath);
    // Whether the asset file is there to be read (through SDL, as Load reads it).
    static bool Exists(const std::string& assetPath);
};

template <>
struct FieldTraits<ClipRef> {
    static void Read(const Json& j, ClipRef& v, ReadContext& ctx) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return ctx.Fail("expected an audio clip path");
        const std::string path = j.get<std::string>();
        // A file that is not there is a fault of the file that names it, not a silent sound.
        if (!path.empty() && !AudioAssets::Exists(path)) return ctx.Fail("no audio file \"" + path + "\"");
        v = AudioAssets::Load(path);
    }
    static void Copy(const ClipRef& s, ClipRef& d, CopyContext&) { d = s; }
};

} // namespace zv
