// Sound effects and music: the WAV reader on hand-built files, the loaders
// through a real archive, playing on the headless platform, and the SDL
// platform keeping a piece's bytes for itself.
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/wav.h"
#include "data/pack.h"
#include "pack_writer.h"
#include "platform/sdl/sdl_platform.h"
#include "test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sirelle {
namespace {

using Bytes = std::vector<uint8_t>;

// --- Building WAV files ------------------------------------------------------------

void Put16(Bytes& out, uint16_t v) {
    // Low byte first, whatever the host's own order: 0x1234 goes out as 34 12.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, so with Put16 the value 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

// Joins the parts without adding padding; pad bytes come from Chunk alone.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A chunk with its pad byte; `claimed` replaces the true size in the header,
// `pad` false leaves out the pad byte of an odd size.
Bytes Chunk(const char* id, const Bytes& body, std::optional<uint32_t> claimed = {},
            bool pad = true) {
    // Takes exactly four characters and not the literal's NUL, so an id must have at least four.
    Bytes out(id, id + 4);
    // Only the header follows the claim. The body is written in full either way, which lets a test
    // build a file that lies about its length.
    Put32(out, claimed.value_or(uint32_t(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not counted in the size: a 3-byte body has size 3 but fills 4 bytes.
    if (pad && body.size() % 2) out.push_back(0);
    return out;
}

// The form type is part of the chunk's body, so a claimed size has to include its 4 bytes: 44
// bytes of children make a true size of 48.
Bytes Riff(const char* form, const Bytes& children, std::optional<uint32_t> claimed = {}) {
    return Chunk("RIFF", Cat({Bytes(form, form + 4), children}), claimed);
}

// The defaults describe 11025 Hz mono 16-bit PCM, so a case names only the fields in which it
// differs.
struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 11025;
    uint16_t bits = 16;
    bool extraSize = true; // the 18-byte layout; false gives the 16-byte one
};

// The derived fields follow from the others: by default the alignment is 1 * 16 / 8 = 2 and the
// byte rate 11025 * 2 = 22050. The fields add up to 16 bytes, and the zero extra size makes 18.
Bytes FmtBody(const Format& f) {
    Bytes out;
    const uint16_t align = uint16_t(f.channels * f.bits / 8);
    Put16(out, f.tag);
    Put16(out, f.channels);
    Put32(out, f.rate);
    Put32(out, f.rate * align);
    Put16(out, align);
    Put16(out, f.bits);
    if (f.extraSize) Put16(out, 0);
    return out;
}

Bytes Fmt(const Format& f = {}) {
    return Chunk("fmt ", FmtBody(f));
}

// The cast keeps the bit pattern, so -2 is written as FE FF.
Bytes Samples(std::initializer_list<int16_t> values) {
    Bytes out;
    for (int16_t v : values) Put16(out, uint16_t(v));
    return out;
}

// With the default format the samples start at byte 46: 12 for the RIFF header and form, 26 for
// the fmt chunk, 8 for the data header. The 16-byte layout brings that down to 44.
Bytes Wav(const Bytes& data, const Format& f = {}) {
    return Riff("WAVE", Cat({Fmt(f), Chunk("data", data)}));
}

// Both ends of the 16-bit range are in it. Its 10 bytes are an even count, so its data chunk gets
// no pad byte.
const Bytes kPayload = Samples({1, -2, 300, -32768, 32767});

// --- The WAV reader ----------------------------------------------------------------

TEST(WavParse, Cases) {
    // One file and what the reader must say of it. The data stays empty for the failures, where it
    // is not looked at.
    struct Case {
        const char* what;
        Bytes file;
        WavResult result;
        Bytes data; // the data chunk found, on Ok
    };
    // Three bytes, so a chunk made of them needs a pad byte.
    const Bytes odd = {1, 2, 3};
    const Bytes wave = Cat({Fmt(), Chunk("data", kPayload)}); // the RIFF chunk's children
    // The sizes are chosen close to the limits: a data chunk claiming 12 bytes has only 10 left,
    // and the RIFF chunk of true size 48 claims 50. In the case without a pad byte, a search that
    // steps over one lands on "ata" and 0x0A as the id, with 0x01000000 as the size, and so misses
    // the data.
    const Case cases[] = {
        {"plain file", Wav(kPayload), WavResult::Ok, kPayload},
        {"16-byte fmt chunk: the read runs on into the data chunk's header",
         Wav(kPayload, {.extraSize = false}), WavResult::Ok, kPayload},
        {"16-byte fmt chunk at the very end: the 18-byte read falls off the buffer",
         Riff("WAVE", Fmt({.extraSize = false})),
         WavResult::ShortFormat,
         {}},
        {"float samples (tag 3)", Wav(kPayload, {.tag = 3, .bits = 32}), WavResult::NotPcm, {}},
        {"header claiming 44100 Hz stereo 8-bit still gives the raw data",
         Wav(kPayload, {.channels = 2, .rate = 44100, .bits = 8}), WavResult::Ok, kPayload},
        {"odd-sized data chunk", Wav(odd), WavResult::Ok, odd},
        {"empty data chunk", Wav({}), WavResult::Ok, {}},
        {"nothing at all", {}, WavResult::NoWaveRiff, {}},
        {"no RIFF chunk", Cat({Fmt(), Chunk("data", kPayload)}), WavResult::NoWaveRiff, {}},
        {"RIFF of another form",
         Riff("AVI ", Cat({Fmt(), Chunk("data", kPayload)})),
         WavResult::NoWaveRiff,
         {}},
        {"RIFF too short for a form type", Chunk("RIFF", {'W', 'A'}), WavResult::NoWaveRiff, {}},
        {"other top-level chunks before the WAVE RIFF are skipped",
         Cat({Chunk("JUNK", odd), Riff("AVI ", {}), Wav(kPayload)}), WavResult::Ok, kPayload},
        {"no fmt chunk", Riff("WAVE", Chunk("data", kPayload)), WavResult::NoFmtChunk, {}},
        {"fmt chunk only outside the RIFF chunk",
         Cat({Riff("WAVE", Chunk("data", kPayload)), Fmt()}),
         WavResult::NoFmtChunk,
         {}},
        {"no data chunk",
         Riff("WAVE", Cat({Fmt(), Chunk("LIST", odd)})),
         WavResult::NoDataChunk,
         {}},
        {"data before fmt is not found",
         Riff("WAVE", Cat({Chunk("data", kPayload), Fmt()})),
         WavResult::NoDataChunk,
         {}},
        {"chunks between fmt and data are skipped, odd ones with their pad byte",
         Riff("WAVE", Cat({Fmt(), Chunk("LIST", odd), Chunk("fact", {0, 0, 0, 0}),
                           Chunk("data", kPayload)})),
         WavResult::Ok, kPayload},
        {"an odd chunk without its pad byte throws the search off",
         Riff("WAVE", Cat({Fmt(), Chunk("LIST", odd, {}, false), Chunk("data", kPayload)})),
         WavResult::NoDataChunk,
         {}},
        {"odd-sized fmt chunk is followed by its pad byte",
         Riff("WAVE", Cat({Chunk("fmt ", Cat({FmtBody({}), {7}})), Chunk("data", kPayload)})),
         WavResult::Ok, kPayload},
        {"RIFF size two bytes past the end of the buffer",
         Riff("WAVE", wave, uint32_t(4 + wave.size() + 2)),
         WavResult::NoWaveRiff,
         {}},
        {"RIFF size of 4 GiB", Riff("WAVE", wave, 0xFFFFFFFF), WavResult::NoWaveRiff, {}},
        {"fmt chunk running past the RIFF chunk",
         Riff("WAVE", Chunk("fmt ", FmtBody({}), 200)),
         WavResult::BadFmtChunk,
         {}},
        {"data chunk running past the RIFF chunk",
         Riff("WAVE", Cat({Fmt(), Chunk("data", kPayload, 12)})),
         WavResult::NoDataChunk,
         {}},
        {"data chunk claiming 4 GiB",
         Riff("WAVE", Cat({Fmt(), Chunk("data", kPayload, 0xFFFFFFFF)})),
         WavResult::NoDataChunk,
         {}},
        {"a chunk before data claiming 4 GiB ends the search",
         Riff("WAVE", Cat({Fmt(), Chunk("LIST", odd, 0xFFFFFFFE), Chunk("data", kPayload)})),
         WavResult::NoDataChunk,
         {}},
        {"data inside the buffer but after the RIFF chunk's end",
         Cat({Riff("WAVE", Fmt()), Chunk("data", kPayload)}),
         WavResult::NoDataChunk,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact-size heap copy, so a read past the end is a read past the block.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[c.file.size() + 1]);
        // An empty vector may hand out a null pointer, which memcpy must not get even for zero
        // bytes.
        if (!c.file.empty()) std::memcpy(copy.get(), c.file.data(), c.file.size());
        // A pointer and a length no parse would produce. They are only compared, never read
        // through, and show that a failed parse leaves its output alone.
        const WavSamples untouched{reinterpret_cast<const uint8_t*>(&c), 12345};
        WavSamples out = untouched;
        EXPECT_EQ(ParseWav(copy.get(), c.file.size(), out), c.result);
        if (c.result != WavResult::Ok) {
            EXPECT_EQ(out.data, untouched.data);
            EXPECT_EQ(out.bytes, untouched.bytes);
            continue;
        }
        // The range is checked before any byte of it is read. An ASSERT ends the whole test, so a
        // stray pointer is never followed by the comparison below.
        ASSERT_GE(out.data, copy.get());
        ASSERT_LE(out.data + out.bytes, copy.get() + c.file.size());
        EXPECT_EQ(Bytes(out.data, out.data + out.bytes), c.data);
    }
}

// The samples stand at the very end and need no pad byte, so every cut takes away something that
// matters. The file is 12 bytes of JUNK chunk, 44 of headers and 10 of samples, 66 in all, and
// prefixes of 0 to 65 bytes are tried.
TEST(WavParse, NoTruncationOfAFileIsAccepted) {
    const Bytes file = Cat({Chunk("JUNK", {1, 2, 3}), Wav(kPayload, {.extraSize = false})});
    WavSamples out;
    // The whole file has to parse first, or the refusals below would prove nothing about the cuts.
    ASSERT_EQ(ParseWav(file.data(), file.size(), out), WavResult::Ok);
    for (size_t n = 0; n < file.size(); ++n) {
        const std::unique_ptr<uint8_t[]> prefix(new uint8_t[n + 1]);
        if (n) std::memcpy(prefix.get(), file.data(), n);
        EXPECT_NE(ParseWav(prefix.get(), n, out), WavResult::Ok) << n << " bytes";
    }
}

TEST(WavParse, SamplesAreLittleEndianAndAnOddByteIsDropped) {
    // Nine bytes make four samples: FF 7F is 0x7FFF or 32767, 00 80 is 0x8000 or -32768. The last
    // byte has no partner.
    const Bytes data = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFF, 0xFF, 0xAB};
    const WavSamples s{data.data(), data.size()};
    ASSERT_EQ(WavSampleCount(s), 4u);
    // One element more than there are samples. Its 9 must survive, which shows that nothing is
    // written for the odd byte.
    int16_t out[5] = {9, 9, 9, 9, 9};
    WavCopySamples(s, out);
    EXPECT_EQ(std::vector<int16_t>(out, out + 5), (std::vector<int16_t>{1, 32767, -32768, -1, 9}));
}

// --- Sound effects -----------------------------------------------------------------

// A headless machine with an archive in a scratch folder; the sound module is
// shut down after each test, so the next one starts with a closed device.
class SoundTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    test::InstalledPlatform installed;
    // A reference into the member above, so it has to be declared after it.
    HeadlessPlatform& p = installed.platform;

    // A failed ASSERT here returns from this helper only; the test that called it runs on.
    void Archive(const std::vector<pack::Source>& entries) {
        ASSERT_TRUE(pack::Write("D001", entries));
        ASSERT_TRUE(PackOpen("D001"));
    }

    void TearDown() override {
        // The switch is cleared first. While it is set, ShutdownDirectSound returns at once and
        // the device would stay open for the next test.
        NoSound = 0;
        ShutdownDirectSound();
        PackClose();
    }
};

TEST_F(SoundTest, LoadsIntoSlotsInOrderAndFailuresKeepOrSpendTheirSlot) {
    // Entries that fail at different stages: a format that is not PCM, data without one whole
    // sample, an empty file and bytes that are no WAV at all. The 7 data bytes of A002 give three
    // samples.
    Archive({
        {"A001", Wav(Samples({10, 20, 30})), true},
        {"A002", Wav(Bytes{0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xAB}, {.rate = 44100}), false},
        {"float", Wav(kPayload, {.tag = 3}), true},
        {"nodata", Wav({}), true},
        {"onebyte", Wav({0x7F}), true},
        {"empty", {}, false},
        {"noise", Bytes(300, 0x5A), true},
    });
    ASSERT_EQ(InitDirectSound(), 1);

    // A failure before the samples are found leaves the slot free for the
    // next load; from there on the slot is spent even if no clip is made.
    struct Load {
        const char* name;
        int handle;
        bool spent; // the slot tried is in use afterwards
    };
    // The handles follow from the spent slots: 0 and 1 load, four failures take nothing, the next
    // load gets 2, nodata uses up 3, so A002 gets 4, onebyte uses up 5 and the last load gets 6.
    const Load loads[] = {
        {"A001", 0, true},    {"A002", 1, true},     {"missing", -1, false}, {"float", -1, false},
        {"empty", -1, false}, {"noise", -1, false},  {"A001", 2, true},      {"nodata", -1, true},
        {"A002", 4, true},    {"onebyte", -1, true}, {"A001", 6, true},
    };
    // The slot the next load will try. It moves on only when a load has spent its slot.
    int expectSlot = 0;
    for (const Load& l : loads) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(DSound_Load_WAV(l.name, 0), l.handle);
        if (l.handle >= 0) {
            EXPECT_EQ(l.handle, expectSlot);
        }
        // Checked after failures too: a load that found no samples must leave the slot marked
        // free, and one that failed later must leave it in use with no clip.
        EXPECT_EQ(GetSoundSlot(expectSlot).inUse, l.spent ? 1 : 0);
        EXPECT_EQ(GetSoundSlot(expectSlot).clip >= 0, l.handle >= 0);
        // A slot knows its own number even while it is free.
        EXPECT_EQ(GetSoundSlot(expectSlot).index, expectSlot);
        if (l.spent) ++expectSlot;
    }

    // The samples reach the device as they are, whatever the header says.
    ASSERT_EQ(p.clips.size(), 5u);
    EXPECT_EQ(p.clips.at(GetSoundSlot(0).clip), (std::vector<int16_t>{10, 20, 30}));
    EXPECT_EQ(p.clips.at(GetSoundSlot(1).clip), (std::vector<int16_t>{1, 32767, -32768}));
    // Sounds keep no archive bytes: the registry is left to the music.
    EXPECT_EQ(PackBufferCount(), 0);
}

TEST_F(SoundTest, TheTableFillsUpAndInitEmptiesIt) {
    Archive({{"A001", Wav(Samples({1, 2})), true}});
    ASSERT_EQ(InitDirectSound(), 1);
    // Loading the same name again is not shared: each load takes a slot and a clip of its own.
    for (int i = 0; i < kSoundSlotCount; ++i) ASSERT_EQ(DSound_Load_WAV("A001", 0), i);
    EXPECT_EQ(DSound_Load_WAV("A001", 0), -1) << "no free slot";
    EXPECT_EQ(p.clips.size(), size_t(kSoundSlotCount));

    // Leaves a clip sounding, so that the second start has something to silence as well as to
    // release.
    PlaySound(5);
    // On an open device a second start works as a reset. It frees the slots and clips, while the
    // log still shows a single OpenAudio.
    ASSERT_EQ(InitDirectSound(), 1);
    EXPECT_TRUE(p.clips.empty()) << "every clip is released";
    EXPECT_TRUE(p.clipsSounding.empty());
    EXPECT_EQ(GetSoundSlot(5).clip, -1);
    EXPECT_EQ(GetSoundSlot(5).inUse, 0);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "OpenAudio"), 1) << "opened once";
}

TEST_F(SoundTest, ReplayRestartsTheOneVoiceAndDifferentSoundsOverlap) {
    Archive({{"A001", Wav(Samples({1, 2})), true}, {"A002", Wav(Samples({3})), true}});
    ASSERT_EQ(InitDirectSound(), 1);
    const int a = DSound_Load_WAV("A001", 0);
    const int b = DSound_Load_WAV("A002", 0);
    // The platform records its own clip numbers, not slot handles. They are fetched now because
    // the slots lose them on release.
    const int clipA = GetSoundSlot(a).clip;
    const int clipB = GetSoundSlot(b).clip;

    EXPECT_EQ(PlaySound(a), 1);
    EXPECT_EQ(PlaySound(a), 1);
    EXPECT_EQ(PlaySound(b), 1);
    // clipsPlayed lists each start in order, so the repeat shows twice. clipsSounding is a set,
    // where the restarted clip appears once.
    EXPECT_EQ(p.clipsPlayed, (std::vector<int>{clipA, clipA, clipB}));
    EXPECT_EQ(p.clipStarts[clipA], 2);
    EXPECT_EQ(p.clipsSounding, (std::set<int>{clipA, clipB}));

    EXPECT_EQ(StopSound(a), 1);
    EXPECT_EQ(p.clipsSounding, (std::set<int>{clipB}));
    StopAllSounds();
    EXPECT_TRUE(p.clipsSounding.empty());
    EXPECT_EQ(p.clips.size(), 2u) << "stopped, not released";

    // Release gives up the clips but not the slots. The old handle still returns 1 without
    // reaching the platform, and the next load goes to slot 2 instead of reusing 0.
    ReleaseAllSounds();
    EXPECT_TRUE(p.clips.empty());
    EXPECT_EQ(PlaySound(a), 1);
    EXPECT_EQ(p.clipsPlayed.size(), 3u) << "a released sound is silent";
    EXPECT_EQ(DSound_Load_WAV("A001", 0), 2) << "released slots stay in use";

    ShutdownDirectSound();
    EXPECT_EQ(p.log.back(), "CloseAudio");
    EXPECT_EQ(InitDirectSound(), 1) << "a new start opens the device again";
    EXPECT_EQ(p.log.back(), "OpenAudio");
}

TEST_F(SoundTest, HandlesWithoutASoundAreHarmless) {
    Archive({{"A001", Wav(Samples({1})), true}});
    ASSERT_EQ(InitDirectSound(), 1);
    ASSERT_EQ(DSound_Load_WAV("A001", 0), 0);
    // Handle 1 comes right after the only loaded slot; the others probe negative, large and
    // extreme values. For all of them the calls report 1 and GetSoundSlot still answers with a
    // slot whose clip is -1.
    for (int handle : {-1, 1, 255, 256, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(PlaySound(handle), 1);
        EXPECT_EQ(StopSound(handle), 1);
        EXPECT_EQ(GetSoundSlot(handle).clip, -1);
    }
    EXPECT_TRUE(p.clipsPlayed.empty());
}

TEST_F(SoundTest, WithoutADeviceNothingLoads) {
    Archive({{"A001", Wav(Samples({1})), true}});
    // Set before the start, which is where the device is opened. The load then reports -1, unlike
    // the 0 it gives under NoSound.
    p.config.audioDevice = false;
    EXPECT_EQ(InitDirectSound(), 0);
    EXPECT_EQ(DSound_Load_WAV("A001", 0), -1);
    EXPECT_TRUE(p.clips.empty());
}

TEST_F(SoundTest, NoSoundMakesEveryOperationReturnAtOnce) {
    Archive({{"A001", Wav(Samples({1})), true}});
    ASSERT_EQ(InitDirectSound(), 1);
    // Clearing the log after a real start means that any platform call made from here on shows up
    // as an entry.
    p.log.clear();
    NoSound = 1;
    EXPECT_EQ(InitDirectSound(), 0);
    // The 0 is no sign of a loaded sound: a missing name gets it too, and slot 0 is still free at
    // the end of the test.
    EXPECT_EQ(DSound_Load_WAV("A001", 0), 0);
    EXPECT_EQ(DSound_Load_WAV("missing", 0), 0);
    EXPECT_EQ(PlaySound(0), 0);
    EXPECT_EQ(StopSound(0), 0);
    StopAllSounds();
    ReleaseAllSounds();
    ShutdownDirectSound();
    EXPECT_TRUE(p.log.empty());
    EXPECT_TRUE(p.clips.empty());
    EXPECT_TRUE(p.clipsPlayed.empty());
    EXPECT_EQ(GetSoundSlot(0).inUse, 0);
}

// --- Music -------------------------------------------------------------------------

// A Standard MIDI File of one note.
const Bytes kOneNoteMidi = {
    'M',  'T',  'h', 'd', 0,    0,    0,  6,  0,    0,    0,    1,    0, 96, // format 0, 96 ppq
    'M',  'T',  'r', 'k', 0,    0,    0,  12,                                //
    0x00, 0x90, 60,  100, 0x60, 0x80, 60, 0,  0x00, 0xFF, 0x2F, 0x00,        // on, off, end
};

// Opens the archive for each test but not the devices. A test calls Start itself, or first sets a
// switch or takes the MIDI player away.
class MusicTest : public SoundTest {
  protected:
    void SetUp() override {
        // Two pieces that load and two that cannot: bytes that are no MIDI file, and the first
        // four bytes of a header with nothing after them.
        Archive({
            {"D001", kOneNoteMidi, true},
            {"D002", kOneNoteMidi, false},
            {"garbage", Bytes(64, 0xEE), true},
            {"header", {'M', 'T', 'h', 'd'}, false},
        });
    }
    // Sound is started before music, and the teardown goes the other way round.
    void Start() {
        ASSERT_EQ(InitDirectSound(), 1);
        ASSERT_EQ(InitDirectMusic(), 1);
    }
    void TearDown() override {
        // Both switches are cleared first, since either one makes ShutdownDirectMusic return
        // without doing anything. The pieces are then released before the registry holding their
        // bytes is emptied, and the base class closes the sound device last.
        NoSound = 0;
        NoMusic = 0;
        ShutdownDirectMusic();
        ClearPackBuffers();
        SoundTest::TearDown();
    }
};

TEST_F(MusicTest, LoadsPiecesAndKeepsTheirBytes) {
    Start();
    EXPECT_EQ(LoadMusic("D001"), 0);
    // Failed loads take no slot here, so D002 still gets 1. Sounds differ: there some failures use
    // their slot up.
    EXPECT_EQ(LoadMusic("garbage"), -1);
    EXPECT_EQ(LoadMusic("header"), -1);
    EXPECT_EQ(LoadMusic("missing"), -1);
    EXPECT_EQ(LoadMusic("D002"), 1);
    EXPECT_EQ(PackBufferCount(), 2) << "only the loaded pieces keep their bytes";
    EXPECT_EQ(p.pieces.size(), 2u);
    for (int h : {0, 1}) {
        EXPECT_EQ(GetMusicSlot(h).status, kMusicLoaded);
        EXPECT_GE(GetMusicSlot(h).piece, 0);
    }
    EXPECT_EQ(GetMusicSlot(2).status, kMusicEmpty);
    // Loading alone starts nothing.
    EXPECT_EQ(CurrentMusic, -1);

    // Fills the slots from 2 to the end. Each piece also keeps a registered buffer, so the
    // registry needs room for a whole table of music.
    for (int h = 2; h < kMusicSlotCount; ++h) ASSERT_EQ(LoadMusic("D001"), h);
    EXPECT_EQ(LoadMusic("D001"), -1) << "no empty slot";
}

TEST_F(MusicTest, AFullBufferRegistryFailsTheLoadCleanly) {
    Start();
    // Takes every place in the registry. The blocks come from malloc and are handed over; the test
    // does not free them itself.
    for (int i = 0; i < kPackBufferSlots; ++i) ASSERT_TRUE(RegisterPackBuffer(std::malloc(1)));
    // The load fails only because its bytes find no place to be kept. It must undo what it did
    // before: no piece stays with the platform and the slot stays empty.
    EXPECT_EQ(LoadMusic("D001"), -1);
    EXPECT_TRUE(p.pieces.empty()) << "the piece is given up";
    EXPECT_EQ(GetMusicSlot(0).status, kMusicEmpty);
}

TEST_F(MusicTest, StartingAPieceStopsTheCurrentOne) {
    Start();
    const int title = LoadMusic("D001");
    const int game = LoadMusic("D002");
    // Handles number the slots, while piecePlaying holds the platform's own number, so the two are
    // never compared with each other.
    const int titlePiece = GetMusicSlot(title).piece;
    const int gamePiece = GetMusicSlot(game).piece;

    EXPECT_EQ(PlayMusic(title), 1);
    EXPECT_EQ(p.piecePlaying, titlePiece);
    EXPECT_EQ(CurrentMusic, title);
    EXPECT_EQ(GetMusicSlot(title).status, kMusicPlaying);

    // One call does the whole change: the old slot turns to stopped, the new one to playing, and
    // CurrentMusic follows.
    EXPECT_EQ(PlayMusic(game), 1);
    EXPECT_EQ(p.piecePlaying, gamePiece);
    EXPECT_EQ(CurrentMusic, game);
    EXPECT_EQ(GetMusicSlot(title).status, kMusicStopped);
    EXPECT_EQ(GetMusicSlot(game).status, kMusicPlaying);

    // Stopping a piece that is not sounding leaves the one that is.
    EXPECT_EQ(StopMusic(title), 1);
    EXPECT_EQ(p.piecePlaying, gamePiece);
    // CurrentMusic is cleared although the game piece still sounds, so -1 does not mean silence.
    EXPECT_EQ(CurrentMusic, -1);

    // Works with CurrentMusic at -1 and the same piece still sounding.
    EXPECT_EQ(PlayMusic(game), 1) << "a piece plays again from its beginning";
    EXPECT_EQ(StopMusic(game), 1);
    EXPECT_EQ(p.piecePlaying, -1);
    EXPECT_EQ(GetMusicSlot(game).status, kMusicStopped);
    EXPECT_EQ(CurrentMusic, -1);

    EXPECT_EQ(PlayMusic(title), 1) << "a stopped piece can start again";
    EXPECT_EQ(p.piecePlaying, titlePiece);
}

TEST_F(MusicTest, HandlesWithoutAPieceDoNothing) {
    Start();
    const int title = LoadMusic("D001");
    // A piece has to be playing, so the loop can show that a bad handle does not stop it.
    ASSERT_EQ(PlayMusic(title), 1);
    for (int handle : {-1, 1, 63, 64, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(handle);
        // The handle is refused before the current piece is touched. Music reports 0 for such a
        // handle, where sounds report 1.
        EXPECT_EQ(PlayMusic(handle), 0);
        EXPECT_EQ(StopMusic(handle), 0);
        EXPECT_EQ(CurrentMusic, title);
        EXPECT_EQ(p.piecePlaying, GetMusicSlot(title).piece);
    }
}

TEST_F(MusicTest, ShutdownStopsAndReleasesEverything) {
    Start();
    const int title = LoadMusic("D001");
    // Loaded but never played, so the release has to cover idle pieces as well as the sounding
    // one.
    LoadMusic("D002");
    PlayMusic(title);
    ShutdownDirectMusic();
    EXPECT_EQ(p.piecePlaying, -1);
    EXPECT_TRUE(p.pieces.empty());
    // The player is closed last, after the pieces have been stopped and released.
    EXPECT_EQ(p.log.back(), "ShutdownMusic");
    EXPECT_EQ(CurrentMusic, -1);
    EXPECT_EQ(GetMusicSlot(title).status, kMusicEmpty);
    // A handle from before the shutdown finds an empty slot and starts nothing.
    EXPECT_EQ(PlayMusic(title), 0);
}

TEST_F(MusicTest, SwitchedOffMusicReturnsAtOnce) {
    struct Case {
        const char* what;
        int noSound, noMusic;
    };
    // Either switch is enough alone: NoSound silences the music too.
    const Case cases[] = {{"NoSound", 1, 0}, {"NoMusic", 0, 1}, {"both", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.log.clear();
        NoSound = c.noSound;
        NoMusic = c.noMusic;
        EXPECT_EQ(InitDirectMusic(), 0);
        EXPECT_EQ(LoadMusic("D001"), 0);
        // Even a missing name gives 0, so the result does not tell whether a piece exists. The
        // empty log and buffer count below show that nothing was loaded.
        EXPECT_EQ(LoadMusic("missing"), 0);
        EXPECT_EQ(PlayMusic(0), 0);
        EXPECT_EQ(StopMusic(0), 0);
        ReleaseAllMusic();
        ShutdownDirectMusic();
        EXPECT_TRUE(p.log.empty());
        EXPECT_EQ(PackBufferCount(), 0);
        EXPECT_EQ(p.piecePlaying, -1);
    }
}

TEST_F(MusicTest, InitFailsWithoutAMidiPlayer) {
    p.config.music = false;
    // Sound still starts without a MIDI player; only the music start reports failure.
    ASSERT_EQ(InitDirectSound(), 1);
    EXPECT_EQ(InitDirectMusic(), 0);
}

// --- The SDL platform on the dummy audio driver ------------------------------------

void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Opens the audio and the MIDI player; returns what is missing (the platform
// then shut down), or null.
const char* StartMusic(SdlPlatform& p) {
    const char* missing = nullptr;
    if (!p.InitAudioBackend() || !p.OpenAudio())
        missing = "no audio device on the dummy driver";
    else if (!p.InitMusic())
        missing = "no MIDI player (no soundfont)";
    if (missing) p.Shutdown();
    return missing;
}

TEST(AudioSdlPlatform, APieceOutlivesTheBytesItWasLoadedFrom) {
    UseDummyDrivers();
    SdlPlatform p;
    // Skipping leaves the test here, which is fine because StartMusic has already shut the
    // platform down.
    if (const char* missing = StartMusic(p)) GTEST_SKIP() << missing;
    // A heap copy of its own, so that it can really be overwritten and freed while the piece lives
    // on.
    auto bytes = std::make_unique<uint8_t[]>(kOneNoteMidi.size());
    std::memcpy(bytes.get(), kOneNoteMidi.data(), kOneNoteMidi.size());
    const int piece = p.LoadPiece(bytes.get(), kOneNoteMidi.size());
    // Spoil the caller's bytes, then give them back.
    std::memset(bytes.get(), 0xEE, kOneNoteMidi.size());
    bytes.reset();
    ASSERT_GE(piece, 0);

    p.PlayPiece(piece);
    // Asks the mixer itself rather than the platform object, so the check covers what SDL is
    // really doing.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The note lasts 96 ticks at 96 per quarter. With no tempo event that is a quarter at 120
    // beats a minute, or 500 ms, so the piece is still sounding after 100.
    SDL_Delay(100); // let the mixer render from the piece for a while
    p.StopPiece();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Started again so that the release below meets a piece that is playing.
    p.PlayPiece(piece);
    p.ReleasePiece(piece);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "releasing a playing piece stops it";
    p.PlayPiece(piece); // released: ignored
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    p.ShutdownMusic();
    p.CloseAudio();
    p.Shutdown();
}

// The pieces are read for the synthesiser in the background: several loaded
// at once must each come out whole and play.
TEST(AudioSdlPlatform, PiecesLoadedTogetherAllPlay) {
    UseDummyDrivers();
    SdlPlatform p;
    if (const char* missing = StartMusic(p)) GTEST_SKIP() << missing;
    std::vector<int> pieces;
    // All six are requested before any is played, so their reading can overlap. They share one
    // constant source.
    for (int i = 0; i < 6; ++i)
        pieces.push_back(p.LoadPiece(kOneNoteMidi.data(), kOneNoteMidi.size()));
    // Nothing is stopped in between: each start has to take over from the piece before it.
    for (const int piece : pieces) {
        ASSERT_GE(piece, 0);
        p.PlayPiece(piece);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
    // The last piece is still playing here, so this loop also releases a sounding one.
    for (const int piece : pieces) p.ReleasePiece(piece);
    p.ShutdownMusic();
    p.CloseAudio();
    p.Shutdown();
}

} // namespace
} // namespace sirelle
