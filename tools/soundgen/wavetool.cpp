// Checks for the generated sounds, run on files decoded back to 16-bit mono WAV:
//   wavetool png IN.wav OUT.png [WIDTH HEIGHT]   draws the waveform (min/max per column)
//   wavetool seam IN.wav                         how big the jump is where a loop wraps around
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Walks the RIFF chunks and appends the samples to `out`, scaled to -1 up to just under 1. `rate`
// is set only by a "fmt " chunk, so it stays at the caller's value when none precedes the data.
bool ReadWav(const std::string& path, std::vector<double>& out, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t i) { return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8; };
    auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
    if (d.size() < 44 || std::string(d.begin(), d.begin() + 4) != "RIFF") return false;
    // Chunks begin after "RIFF", a 4-byte size and the 4-byte form type.
    size_t pos = 12;
    int channels = 1, bits = 16;
    while (pos + 8 <= d.size()) {
        std::string id(d.begin() + pos, d.begin() + pos + 4);
        size_t len = u32(pos + 4);
        // Offsets count from the chunk id, so 10 is the 8-byte chunk header plus 2.
        if (id == "fmt ") { channels = int(u16(pos + 10)); rate = int(u32(pos + 12)); bits = int(u16(pos + 22)); }
        if (id == "data") {
            if (channels != 1 || bits != 16) return false;
            // A length larger than what the file holds is cut to the bytes present.
            len = std::min(len, d.size() - pos - 8);
            // The int16_t cast restores the sign: 0xffff reads as -1, not 65535.
            for (size_t i = 0; i + 1 < len; i += 2) out.push_back(int16_t(u16(pos + 8 + i)) / 32768.0);
            return true;
        }
        // RIFF pads odd chunks to an even size: a length of 5 advances 14 bytes.
        pos += 8 + len + (len & 1);
    }
    return false;
}

// CRC-32 as PNG defines it, worked out bit by bit without a table, from `from` to the end of `b`.
uint32_t Crc(const std::vector<unsigned char>& b, size_t from) {
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < b.size(); ++i) {
        c ^= b[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Be32(std::vector<unsigned char>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 0xff);
}

// The length counts only the data, while the CRC also covers the type, hence `start` is taken
// after the length is written.
void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    Be32(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Be32(png, Crc(png, start));
}

// RGB image as an uncompressed PNG (stored deflate blocks): no zlib needed for a check picture.
bool WritePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row starts with its filter type; 0 leaves the pixels as they are.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + size_t(y) * w * 3, rgb.begin() + size_t(y + 1) * w * 3);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    // Adler-32 of the uncompressed bytes, filter bytes included; zlib expects it after the last
    // block.
    for (unsigned char c : raw) { a = (a + c) % 65521; b = (b + a) % 65521; }
    // A stored block has a 16-bit length. At 1000x240 there are 720240 raw bytes, giving ten full
    // blocks and a last one of 64890 with the final flag set.
    for (size_t i = 0; i < raw.size(); i += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - i);
        z.push_back(i + n == raw.size() ? 1 : 0);
        z.push_back(n & 0xff); z.push_back(n >> 8);
        // Deflate requires the length to be repeated as its ones' complement.
        z.push_back(~n & 0xff); z.push_back((~n >> 8) & 0xff);
        z.insert(z.end(), raw.begin() + i, raw.begin() + i + n);
    }
    Be32(z, (b << 16) | a);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<unsigned char> ihdr;
    Be32(ihdr, w); Be32(ihdr, h);
    // 8 bits per channel, colour type 2 (RGB), standard compression and filtering, no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return static_cast<bool>(out);
}

int Png(const std::vector<double>& s, int rate, const std::string& out, int w, int h) {
    std::vector<unsigned char> rgb(size_t(w) * h * 3, 250);
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        size_t i = (size_t(y) * w + x) * 3;
        rgb[i] = r; rgb[i + 1] = g; rgb[i + 2] = b;
    };
    // Full scale maps to the edges: with h = 240, 1.0 is row 0, 0.0 is row 120 and -1.0 is row
    // 239.
    auto yOf = [&](double v) { return int(std::lround((1.0 - v) * 0.5 * (h - 1))); };
    // Grid: full scale, -3 dBFS and -6 dBFS lines, and a tick every 0.1 s (every second for music).
    for (double level : {1.0, 0.7079, 0.5012, 0.0, -0.5012, -0.7079, -1.0})
        for (int x = 0; x < w; ++x) put(x, yOf(level), 215, 215, 225);
    double seconds = s.size() / double(rate);
    double tick = seconds > 5.0 ? 1.0 : 0.1;
    for (double t = 0.0; t < seconds; t += tick)
        for (int y = 0; y < h; y += 3) put(int(t / seconds * w), y, 225, 215, 215);
    for (int x = 0; x < w; ++x) {
        size_t a = size_t(double(x) / w * s.size()), b = size_t(double(x + 1) / w * s.size());
        // With more columns than samples a range can be empty, so it is widened to one sample: 500
        // samples over 1000 columns give a = b = 0 at x = 0.
        if (b <= a) b = a + 1;
        // `lo` starts above `hi`, so a column that received no sample is recognised and skipped
        // below.
        double lo = 1.0, hi = -1.0, sq = 0.0;
        for (size_t i = a; i < b && i < s.size(); ++i) { lo = std::min(lo, s[i]); hi = std::max(hi, s[i]); sq += s[i] * s[i]; }
        if (hi < lo) continue;
        double rms = std::sqrt(sq / double(b - a));
        for (int y = yOf(hi); y <= yOf(lo); ++y) put(x, y, 70, 110, 190);
        // Drawn after the min/max bar, so the darker RMS band stays visible on top of it.
        for (int y = yOf(rms); y <= yOf(-rms); ++y) put(x, y, 30, 60, 130);
    }
    if (!WritePng(out, w, h, rgb)) { std::cerr << "cannot write " << out << "\n"; return 1; }
    return 0;
}

// Compares the jump from the last sample back to the first with the steps between neighbouring
// samples. The result becomes the exit code, so a script can act on it.
int Seam(const std::vector<double>& s) {
    if (s.size() < 4) { std::cerr << "too short\n"; return 1; }
    double seam = std::fabs(s.front() - s.back());
    std::vector<double> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // 101 samples make 100 steps, and index 98 picks the second largest, so a single outlier
    // doesn't set the limit.
    double p99 = steps[size_t(0.99 * (steps.size() - 1))];
    double maxStep = steps.back();
    // A seam no bigger than the steps the music takes anyway is inaudible.
    std::printf("seam step %.5f, typical step (99th percentile) %.5f, largest step %.5f -> %s\n", seam, p99, maxStep,
                seam <= p99 ? "clean" : "CLICK");
    return seam <= p99 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() < 2 || (a[0] == "png" && a.size() < 3)) {
        std::cerr << "usage: wavetool png IN.wav OUT.png [WIDTH HEIGHT] | wavetool seam IN.wav\n";
        return 2;
    }
    std::vector<double> s;
    int rate = 0;
    // The rate must be positive because Png divides by it to get the duration.
    if (!ReadWav(a[1], s, rate) || rate <= 0) { std::cerr << "cannot read 16-bit mono WAV " << a[1] << "\n"; return 1; }
    if (a[0] == "png") return Png(s, rate, a[2], a.size() > 3 ? std::stoi(a[3]) : 1000, a.size() > 4 ? std::stoi(a[4]) : 240);
    if (a[0] == "seam") return Seam(s);
    std::cerr << "unknown command " << a[0] << "\n";
    return 2;
}
