// Writes every sound of the game as a 16-bit mono WAV, plus the manifest that lists them.
//   soundgen WAV_DIR MANIFEST_JSON EXT
// EXT is the extension the files will have in assets/audio/ once encoded ("ogg" or "wav").
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "Sounds.h"

namespace {

using sg::Buffer;

void Put16(std::ofstream& out, uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) { Put16(out, uint16_t(v & 0xffff)); Put16(out, uint16_t(v >> 16)); }

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4); Put32(out, 36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); Put32(out, 16); Put16(out, 1); Put16(out, 1);
    Put32(out, sg::kRate); Put32(out, sg::kRate * 2); Put16(out, 2); Put16(out, 16);
    out.write("data", 4); Put32(out, bytes);
    for (float v : b) {
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return static_cast<bool>(out);
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Effects get the same finishing: no DC, no silent tail, no edge clicks, a common peak.
void FinishEffect(Buffer& b, double peakDb) {
    sg::HighPass(b, 35.0);
    sg::TrimTail(b);
    sg::FadeEdges(b, 0.0015, 0.02);
    sg::NormalizePeak(b, peakDb);
}

// Which list of the sound bank a file belongs in; the rest are clips that props and screens
// reference directly.
std::string BankList(const sg::Sound& s) {
    if (s.group == "sfx" || s.group == "music") return "clips";
    if (s.group == "win" || s.group == "lose" || s.group == "coin") return s.group + "Clips";
    return "";
}

double PeakDb(const sg::Sound& s) { return (s.loop ? sg::kMusicPeakDb : sg::kEffectPeakDb) + s.levelDb; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: soundgen WAV_DIR MANIFEST_JSON EXT\n";
        return 2;
    }
    const std::string wavDir = argv[1], manifestPath = argv[2], ext = argv[3];

    std::vector<sg::Sound> sounds;
    for (auto* make : {sg::MakeInterfaceSounds, sg::MakePlaySounds, sg::MakeJingles, sg::MakeMusic})
        for (sg::Sound& s : make()) sounds.push_back(std::move(s));

    std::set<std::string> seen;
    for (sg::Sound& s : sounds) {
        if (!seen.insert(s.name).second) {
            std::cerr << "duplicate sound name " << s.name << "\n";
            return 1;
        }
        // Music loops keep their exact length; only the level changes.
        if (s.loop) sg::NormalizePeak(s.samples, PeakDb(s));
        else FinishEffect(s.samples, PeakDb(s));
        if (!WriteWav(wavDir + "/" + s.name + ".wav", s.samples)) {
            std::cerr << "cannot write " << wavDir << "/" << s.name << ".wav\n";
            return 1;
        }
    }

    std::ofstream m(manifestPath);
    m << "{\n";
    m << "  \"generator\": \"tools/soundgen/generate.sh\",\n";
    m << "  \"format\": " << JsonText(ext == "ogg" ? "Ogg Vorbis, mono" : "WAV PCM 16-bit, mono") << ",\n";
    m << "  \"sampleRate\": " << sg::kRate << ",\n";
    m << "  \"effectPeakDb\": " << sg::kEffectPeakDb << ",\n";
    m << "  \"musicPeakDb\": " << sg::kMusicPeakDb << ",\n";
    m << "  \"files\": [\n";
    for (size_t i = 0; i < sounds.size(); ++i) {
        const sg::Sound& s = sounds[i];
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", s.samples.size() / double(sg::kRate));
        m << "    {\"file\": " << JsonText(s.name + "." + ext) << ", \"name\": " << JsonText(s.name)
          << ", \"group\": " << JsonText(s.group) << ", \"bank\": " << (BankList(s).empty() ? "null" : JsonText(BankList(s)))
          << ", \"seconds\": " << seconds
          << ", \"samples\": " << s.samples.size() << ", \"loop\": " << (s.loop ? "true" : "false") << ", \"peakDb\": " << PeakDb(s)
          << ", \"purpose\": " << JsonText(s.purpose) << "}" << (i + 1 < sounds.size() ? "," : "") << "\n";
    }
    m << "  ]\n}\n";
    if (!m) {
        std::cerr << "cannot write " << manifestPath << "\n";
        return 1;
    }
    std::cout << "wrote " << sounds.size() << " sounds\n";
    return 0;
}
