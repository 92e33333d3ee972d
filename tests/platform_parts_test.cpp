// The portable parts of the Windows platform, checked here on Linux: the
// effects' mixer and its slot rules, the MIDI file reader of the sequencer,
// where a portable install keeps its data and settings, the help laid over
// the game, and when a sound output counts as gone.
#include "app/windows/portable_home.h"
#include "data/pack.h"
#include "platform/common/clip_mixer.h"
#include "platform/common/help_view.h"
#include "platform/common/midi_channels.h"
#include "platform/common/midi_sequence.h"
#include "platform/common/output_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sirelle {
namespace {

// Runs the mixer for count samples, which also moves the playing clips on by that much. The buffer
// starts at 12345 so that a Mix that leaves samples unwritten cannot pass for silence.
std::vector<int16_t> Mixed(ClipMixer& mixer, size_t count) {
    std::vector<int16_t> out(count, 12345);
    mixer.Mix(out.data(), count);
    return out;
}

TEST(ClipMixerTest, ReplayingAClipRestartsItAndOtherClipsOverlap) {
    ClipMixer mixer;
    const std::vector<int16_t> a = {100, 200, 300, 400};
    const std::vector<int16_t> b = {1000, 1000};
    const int ia = mixer.Load(a.data(), a.size());
    const int ib = mixer.Load(b.data(), b.size());
    ASSERT_GE(ia, 0);
    ASSERT_GE(ib, 0);
    ASSERT_NE(ia, ib);

    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{0, 0, 0})) << "nothing plays yet";
    mixer.Play(ia);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{100, 200}));
    // Played again while playing: from its start, not a second voice.
    mixer.Play(ia);
    mixer.Play(ib);
    // Clip a starts over at 100 while b adds 1000 to the first two samples: 1100, 1200, then 300
    // alone because b has run out.
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{1100, 1200, 300}));
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{400, 0, 0})) << "each ends on its own";
    // Both clips ran out by themselves; no Stop is needed for Playing to turn false.
    EXPECT_FALSE(mixer.Playing(ia));
    EXPECT_FALSE(mixer.Playing(ib));
}

TEST(ClipMixerTest, StopReleaseAndClipping) {
    ClipMixer mixer;
    const std::vector<int16_t> loud(4, 30000);
    const std::vector<int16_t> quiet(4, -30000);
    const int l1 = mixer.Load(loud.data(), loud.size());
    const int l2 = mixer.Load(loud.data(), loud.size());
    const int q = mixer.Load(quiet.data(), quiet.size());
    mixer.Play(l1);
    mixer.Play(l2);
    // 30000 + 30000 is 60000, past the top of an int16_t.
    EXPECT_EQ(Mixed(mixer, 1)[0], 32767) << "the sum is clipped, not wrapped";
    mixer.Stop(l2);
    mixer.Play(q);
    mixer.Play(q);
    mixer.Play(q);
    // l1 is at its second sample, 30000, and one voice of q brings the sum to 0. Three voices of q
    // would have pulled it down to the lower limit.
    EXPECT_EQ(Mixed(mixer, 1)[0], 0) << "one voice per clip however often it is played";
    // Releasing a clip that is still playing silences it at once, so the next sample is q alone.
    mixer.Release(l1);
    EXPECT_FALSE(mixer.Playing(l1));
    EXPECT_EQ(Mixed(mixer, 1)[0], -30000);
    // Bad ids, empty clips and a full table are refused quietly.
    mixer.Play(-1);
    mixer.Play(ClipMixer::kSlots);
    mixer.Play(l1); // released
    EXPECT_EQ(mixer.Load(loud.data(), 0), -1);
    EXPECT_EQ(mixer.Load(nullptr, 4), -1);
    // Three clips were loaded and l1 was released. l2 was merely stopped and keeps its slot, as
    // does q, so two slots are taken when the filling starts.
    int loaded = 0;
    while (mixer.Load(loud.data(), 1) >= 0) ++loaded;
    EXPECT_EQ(loaded, ClipMixer::kSlots - 2) << "l1's slot came free again";
}

// A small file: header, then tracks of raw event bytes.
std::vector<uint8_t> MidiFile(int format, uint16_t division,
                              const std::vector<std::vector<uint8_t>>& tracks) {
    // Numbers in a MIDI file are big-endian. After the header length of 6 come the format, the
    // track count and the division, two bytes each. The high bytes of the first two are fixed at
    // 0, so both values must stay below 256.
    std::vector<uint8_t> f = {'M',
                              'T',
                              'h',
                              'd',
                              0,
                              0,
                              0,
                              6,
                              0,
                              uint8_t(format),
                              0,
                              uint8_t(tracks.size()),
                              uint8_t(division >> 8),
                              uint8_t(division)};
    for (const auto& t : tracks) {
        const uint32_t n = uint32_t(t.size());
        // The track length is taken from the bytes given, so a track can be damaged inside while
        // its chunk stays well formed.
        f.insert(f.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8),
                           uint8_t(n)});
        f.insert(f.end(), t.begin(), t.end());
    }
    return f;
}

TEST(MidiSequenceTest, TracksMergeInTimeWithTempoChangesAndRunningStatus) {
    // 96 ticks a quarter note. Track 0: the tempo doubles (250000 us a
    // quarter) after one quarter at the default 120 beats a minute.
    const std::vector<uint8_t> conductor = {0x00, 0xFF, 0x58, 0x04, 4,    2,    24,
                                            8, // time signature
                                            0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // tempo
                                            0x00, 0xFF, 0x2F, 0x00};
    // Track 1: a note on at 0, running-status note off (velocity 0) at 96,
    // a program change at 192, a sysex skipped, a quarter's rest, end.
    const std::vector<uint8_t> melody = {0x00, 0x91, 60,   100,  0x60, 60,   0,    0x60, 0xC1, 5,
                                         0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x60, 0xFF, 0x2F, 0x00};
    std::vector<MidiEvent> events;
    uint64_t endUs = 0;
    ASSERT_TRUE(ParseMidiFile(MidiFile(1, 96, {conductor, melody}).data(),
                              MidiFile(1, 96, {conductor, melody}).size(), events, &endUs));
    EXPECT_EQ(endUs, 1000000u) << "the piece lasts to its closing rest's end";
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].timeUs, 0u);
    EXPECT_EQ(events[0].message, 0x91u | 60u << 8 | 100u << 16);
    EXPECT_EQ(events[1].timeUs, 500000u) << "one quarter at 120 beats a minute";
    EXPECT_EQ(events[1].message, 0x91u | 60u << 8);
    EXPECT_EQ(events[2].timeUs, 750000u) << "the next quarter at the new tempo";
    EXPECT_EQ(events[2].message, 0xC1u | 5u << 8);
}

TEST(MidiSequenceTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<MidiEvent> events;
    const std::vector<uint8_t> whole = MidiFile(0, 96, {good});
    ASSERT_TRUE(ParseMidiFile(whole.data(), whole.size(), events));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = whole;
    // The track header still promises 8 bytes, but 3 are left.
    truncated.resize(truncated.size() - 5);
    std::vector<uint8_t> badMagic = whole;
    badMagic[0] = 'X';
    // The endless length sets the continuation bit in four bytes running, the most a MIDI
    // variable-length number may have. The long meta event claims 0x40, that is 64, bytes and has
    // one.
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", badMagic},
        {"track longer than the file", truncated},
        {"no tracks", MidiFile(0, 96, {})},
        {"data byte without a status", MidiFile(0, 96, {{0x00, 60, 100}})},
        {"event cut short", MidiFile(0, 96, {{0x00, 0x90, 60}})},
        {"endless length", MidiFile(0, 96, {{0x80, 0x80, 0x80, 0x80, 0x00}})},
        {"format 2", MidiFile(2, 96, {good})},
        {"no division", MidiFile(0, 0, {good})},
        {"meta longer than the track", MidiFile(0, 96, {{0x00, 0xFF, 0x01, 0x40, 'a'}})},
    };
    for (const Case& c : cases) {
        // Stale events go in first, so the check below proves that a refusal empties the list and
        // does not merely leave it alone.
        events.assign(3, MidiEvent{});
        EXPECT_FALSE(ParseMidiFile(c.bytes.data(), c.bytes.size(), events)) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
    }
}

TEST(MidiSequenceTest, TheGamesOwnPiecesPlayForMinutesWithNotesOnAndOff) {
    ASSERT_TRUE(PackOpen(SIRELLE_DATA_DIR "/Data/D001"));
    for (const char* name : {"D001", "D002"}) {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        ASSERT_TRUE(PackReadEntry(name, &bytes, &size)) << name;
        std::vector<MidiEvent> events;
        const bool parsed = ParseMidiFile(bytes, size, events);
        std::free(bytes);
        ASSERT_TRUE(parsed) << name;
        ASSERT_FALSE(events.empty()) << name;
        int on = 0, off = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(events[i - 1].timeUs, events[i].timeUs) << name;
            }
            const uint32_t kind = events[i].message & 0xF0;
            const bool velocity = (events[i].message >> 16) != 0;
            if (kind == 0x90 && velocity) ++on;
            if (kind == 0x80 || (kind == 0x90 && !velocity)) ++off;
        }
        EXPECT_GT(on, 50) << name;
        EXPECT_EQ(on, off) << name << ": every note ends";
        EXPECT_GT(events.back().timeUs, 20'000'000u) << name << " lasts more than 20 seconds";
    }
    PackClose();
}

// The help's page over the game: its opaque pixels as they are, the panel
// mixed with the game by its alpha, each channel on its own.
TEST(HelpViewTest, APageIsLaidOverTheFrameByItsAlpha) {
    struct Case {
        uint32_t page, frame, shown;
    };
    const Case cases[] = {
        {0xFF123456, 0x00ABCDEF, 0x123456}, // opaque: the page
        {0x00123456, 0x00ABCDEF, 0xABCDEF}, // clear: the frame
        {0x80FF0000, 0x000000FF, 0x80007F}, // half: each channel half of each
        {0xE0081E42, 0x00FFFFFF, 0x263959}, // the panel over white
    };
    std::vector<uint32_t> page(kHelpPagePixels), frame(kHelpPagePixels), shown(kHelpPagePixels);
    for (const Case& c : cases) {
        page.back() = c.page;
        frame.back() = c.frame;
        BlendHelpPage(page.data(), frame.data(), shown.data());
        EXPECT_EQ(shown.back(), c.shown) << std::hex << c.page << " over " << c.frame;
    }
    // A press a page; the last returns to the game; Escape at once.
    HelpPager pager(3);
    for (size_t page = 0; page < 3; ++page) {
        ASSERT_TRUE(pager.Showing());
        EXPECT_EQ(pager.Page(), page);
        pager.Press(false);
    }
    EXPECT_FALSE(pager.Showing());
    HelpPager escaped(3);
    escaped.Press(true);
    EXPECT_FALSE(escaped.Showing());
    EXPECT_FALSE(HelpPager(0).Showing()) << "no pages: nothing to show";
}

// A synthesizer opened in the middle of a piece is told each channel's bank,
// instrument, controls and bend as the piece left them, and nothing the piece
// took back with "reset all controllers"; the volume is the owner's.
TEST(MidiChannelStateTest, ASynthesizerOpenedAgainIsToldWhatThePieceSet) {
    MidiChannelState state;
    EXPECT_TRUE(state.Restoring().empty()) << "a new piece: nothing to tell";
    const uint32_t sent[] = {
        0x0000B3, // channel 3: bank 0
        0x0019C3, // its instrument 25
        0x400BB3, // expression 64
        0x300AB3, // pan 48 ...
        0x7F0AB3, // ... then right
        0x6407B3, // volume 100: the owner's to tell
        0x4000E3, // bend: the middle (low 7 bits 0, high 0x40)
        0x7F3C93, // a note: no state
        0x0030E9, // channel 9's bend
        0x0079B9, // channel 9: reset all controllers, its bend with them
        0x0005C9, // channel 9's instrument 5, which a reset keeps
    };
    for (const uint32_t m : sent) state.Track(m);
    const std::vector<uint32_t> expected = {0x0000B3, 0x7F0AB3, 0x400BB3,
                                            0x0019C3, 0x4000E3, 0x0005C9};
    EXPECT_EQ(state.Restoring(), expected);
    state.Clear();
    EXPECT_TRUE(state.Restoring().empty());
}

// A sound output the platform feeds: gone when a call fails or when it keeps
// every buffer too long; then tried again at once and about once a second.
TEST(OutputWatchTest, AnOutputGoesWhenItFailsOrStallsAndIsTriedAgainEachSecond) {
    OutputWatch w;
    w.Opened(1000);
    EXPECT_FALSE(w.Stalled(1000 + OutputWatch::kStallMs, false)) << "buffers to fill: playing";
    EXPECT_FALSE(w.Stalled(1000 + OutputWatch::kStallMs - 1, true)) << "slow, not stalled";
    w.Returned(2000);
    EXPECT_FALSE(w.Stalled(2000 + OutputWatch::kStallMs - 1, true));
    EXPECT_FALSE(w.RetryDue(5000)) << "an output present is not looked for";
    ASSERT_TRUE(w.Stalled(2000 + OutputWatch::kStallMs, true));
    EXPECT_FALSE(w.Present());
    const uint64_t gone = 2000 + OutputWatch::kStallMs;
    EXPECT_TRUE(w.RetryDue(gone)) << "the first try at once";
    EXPECT_FALSE(w.RetryDue(gone + OutputWatch::kRetryMs - 1));
    EXPECT_TRUE(w.RetryDue(gone + OutputWatch::kRetryMs));
    EXPECT_FALSE(w.Stalled(gone + 10 * OutputWatch::kStallMs, true)) << "none to stall";
    w.Opened(9000);
    EXPECT_TRUE(w.Present());
    w.Failed(9100);
    EXPECT_FALSE(w.Present());
    EXPECT_TRUE(w.RetryDue(9100)) << "a failed call: tried again at once";
}

TEST(PortableHomeTest, DataBesideTheGameSettingsBesideItOrInAppData) {
    struct Case {
        const char* what;
        PortableFacts facts;
        PortablePlan plan;
    };
    // The facts are the game's folder, whether it can be written to, and AppData; the plan is the
    // data folder, then the settings folder. The name Sirelle is joined to AppData with a slash
    // unless a separator already ends it. An unknown game folder overrides the rest: both results
    // are empty even though the other two facts are given.
    const Case cases[] = {
        {"an unpacked zip: everything beside the game",
         {"C:\\Games\\Sirelle", true, "C:\\Users\\p\\AppData\\Roaming"},
         {"C:\\Games\\Sirelle", "C:\\Games\\Sirelle"}},
        {"under Program Files: the settings in the player's AppData",
         {"C:\\Program Files\\Sirelle", false, "C:\\Users\\p\\AppData\\Roaming"},
         {"C:\\Program Files\\Sirelle", "C:\\Users\\p\\AppData\\Roaming/Sirelle"}},
        {"AppData given with its separator",
         {"C:\\Program Files\\Sirelle", false, "C:\\Users\\p\\AppData\\Roaming\\"},
         {"C:\\Program Files\\Sirelle", "C:\\Users\\p\\AppData\\Roaming\\Sirelle"}},
        {"neither writable nor AppData: beside the game, where saving says why",
         {"C:\\Program Files\\Sirelle", false, ""},
         {"C:\\Program Files\\Sirelle", "C:\\Program Files\\Sirelle"}},
        {"the program's place unknown: the working directory", {"", true, "C:\\x"}, {"", ""}},
    };
    for (const Case& c : cases) {
        const PortablePlan plan = PlanPortableHome(c.facts);
        EXPECT_EQ(plan.dataFolder, c.plan.dataFolder) << c.what;
        EXPECT_EQ(plan.settingsFolder, c.plan.settingsFolder) << c.what;
    }
}

} // namespace
} // namespace sirelle
