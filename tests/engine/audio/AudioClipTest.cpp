/*
 * Checks the format, name and length that clips report when loaded from WAV and Ogg files, built
 * from samples or fetched through the cache. Input files are written to a test directory just
 * before loading, apart from the Ogg samples, which are read from the source tree. A bad input
 * must not give null: it gives an empty clip and an error in the log, which a LogWatch created
 * before the call counts.
 */
#include "engine/audio/AudioClipCache.h"

#include "AudioTestKit.h"

namespace zv::test {
namespace {

TEST(AudioClip, WavFilesHaveTheirExactLength) {
    struct Case {
        int channels, rate, bits;
        std::int64_t frames;
    };
    const Case cases[] = {
        {1, 22050, 16, 11025}, // 0.5 s
        {2, 8000, 8, 12345},   // a length that is no round number
        {2, 48000, 32, 4800},  // float samples
        {1, 44100, 16, 1},     // a single frame
    };
    auto dir = TestDir();
    for (const Case& c : cases) {
        // The first and last cases both become tone_1_16. That works because each file is loaded
        // and checked before the next is written, and relies on Load reading the disk every time.
        std::string stem = "tone_" + std::to_string(c.channels) + "_" + std::to_string(c.bits);
        auto path = dir / (stem + ".wav");
        WriteBytes(path, WavBytes(c.channels, c.rate, c.bits, c.frames));
        auto clip = AudioClip::Load(path.string());
        SCOPED_TRACE(stem);
        EXPECT_EQ(clip->Format(), AudioClipFormat::Wav);
        EXPECT_EQ(clip->Name(), stem);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        // The cast comes before the division: 11025 / 22050 in integers would be 0, not 0.5.
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.frames) / c.rate);
    }
}

TEST(AudioClip, OggFilesHaveTheirExactLength) {
    // Small files made once with sox and committed, so the test needs no tool to run.
    struct Case {
        const char* stem;
        int channels, rate;
        std::int64_t frames;
    };
    const Case cases[] = {
        {"noise_11025", 1, 22050, 11025}, // 0.5 s
        {"tone_57330", 2, 44100, 57330},  // 1.3 s, a length that is no round number of blocks
        {"noise_98", 1, 8000, 98},        // shorter than one Vorbis block
        {"noise_66150", 2, 44100, 66150}, // noise does not compress: many pages
    };
    const auto dir = std::filesystem::path(ZAVUZ_SOURCE_DIR) / "tests/engine/audio/data";
    for (const Case& c : cases) {
        auto clip = AudioClip::Load((dir / (std::string(c.stem) + ".ogg")).string());
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(clip->Format(), AudioClipFormat::Ogg);
        EXPECT_EQ(clip->Name(), c.stem);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.frames) / c.rate);
    }
}

TEST(AudioClip, BadFilesGiveSilentClipsAndAnError) {
    auto wav = WavBytes(1, 8000, 16, 800);
    std::vector<std::uint8_t> oggWithoutVorbis = {'O', 'g', 'g', 'S', 0, 2};
    // A page of 68 bytes: 27 of fixed header, a segment table with one entry, and 40 of payload.
    // The resize keeps the six bytes already set and fills the rest with zeros.
    oggWithoutVorbis.resize(27 + 1 + 40, 0);
    oggWithoutVorbis[26] = 1;  // one segment
    oggWithoutVorbis[27] = 40; // of 40 bytes that are no Vorbis header
    // create tells an absent file from one that exists with no bytes; both have an empty bytes
    // list.
    struct Case {
        const char* file;
        bool create;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"missing.wav", false, {}},
        {"empty.ogg", true, {}},
        {"text.wav", true, {'h', 'e', 'l', 'l', 'o'}},
        {"cut.wav", true, std::vector<std::uint8_t>(wav.begin(), wav.begin() + 20)},
        {"opus_or_so.ogg", true, oggWithoutVorbis},
    };
    auto dir = TestDir();
    for (const Case& c : cases) {
        auto path = dir / c.file;
        // Clears what an earlier run may have left, so that missing.wav is really absent; removing
        // a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.create) WriteBytes(path, c.bytes);
        LogWatch log;
        auto clip = AudioClip::Load(path.string());
        SCOPED_TRACE(c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsEmpty());
        EXPECT_EQ(clip->Length(), 0.0);
        EXPECT_EQ(clip->Name(), path.stem().string());
        // At least one, since a bad file may be reported in several steps; what matters is that
        // the path is named.
        EXPECT_GE(log.Count(LogLevel::Error, path.string()), 1);
    }
}

TEST(AudioClip, SamplesInMemory) {
    // 882 values over 2 channels make 441 frames, and 441 / 44100 is 0.01 s.
    auto clip = AudioClip::FromSamples("beep", std::vector<float>(2 * 441, 0.1f), 2, 44100);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->Frames(), 441);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.01);

    struct Bad {
        std::size_t samples;
        int channels, rate;
    };
    // In turn: 3 samples that do not divide into 2 channels, no channels, and a rate of zero.
    for (Bad b : {Bad{3, 2, 44100}, Bad{4, 0, 44100}, Bad{4, 1, 0}}) {
        LogWatch log;
        auto bad = AudioClip::FromSamples("bad", std::vector<float>(b.samples), b.channels, b.rate);
        EXPECT_TRUE(bad->IsEmpty());
        EXPECT_EQ(log.Count(LogLevel::Error, "bad"), 1);
    }
}

TEST(AudioClipCache, LoadsEachPathOnceAndReportsAMissingOneOnce) {
    auto dir = TestDir();
    auto wavPath = (dir / "hit.wav").string();
    WriteBytes(wavPath, WavBytes(1, 8000, 16, 400));
    auto missing = (dir / "nowhere.wav").string();

    AudioClipCache cache;
    LogWatch log;
    auto first = cache.Get(wavPath);
    EXPECT_EQ(cache.Get(wavPath), first);
    EXPECT_DOUBLE_EQ(first->Length(), 0.05);
    EXPECT_TRUE(cache.Get(missing)->IsEmpty());
    EXPECT_TRUE(cache.Get(missing)->IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Error, missing), 1);
    // The empty clip of the missing file is kept as an entry too, which is why the second request
    // for it logs nothing.
    EXPECT_EQ(cache.Size(), 2u);

    cache.Clear();
    EXPECT_FALSE(cache.Contains(wavPath));
    EXPECT_NE(cache.Get(wavPath), first); // loaded afresh
}

} // namespace
} // namespace zv::test
