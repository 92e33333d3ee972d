// The generated game data, read the way the game reads it: the archive's
// entries, the pictures against the layout sheet, the menu map and the
// button mask against the buttons drawn, the effects and the music through
// the game's own loaders.
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/wav.h"
#include "data/bmp.h"
#include "data/pack.h"
#include "layout.h"
#include "menu_map.h"
#include "platform/sdl/sdl_platform.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sirelle {
namespace {

// Checks the built archive by reading entries out of it and holding them against the generator's
// own tables. The fixture opens the archive for a whole suite; `ReadEntry` copies an entry into a
// vector, and `Decode` turns a picture entry into a `Picture` that the tests scan pixel by pixel.
// The audio fixture builds on this one, adds a platform for the game's loaders and shuts them down
// after each test. Sounds and music are checked twice, once by loading them by name and once by
// examining their bytes, for which `Summarise` walks the MIDI events. The layout and preview tests
// stand outside the fixtures and need no open archive.
const std::string kDataDir = SIRELLE_DATA_DIR "/Data";

using Bytes = std::vector<uint8_t>;

// The block that `PackReadEntry` hands out must be freed here, so it is copied into the vector
// first. A failed read gives an empty vector, which looks the same as an entry of no bytes.
Bytes ReadEntry(const char* name) {
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &data, &size)) return {};
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

// A decoded picture: rows top-down, blue, green, red.
struct Picture {
    // Stays 0 x 0 with no pixels when decoding fails, so a test has to compare the size before it
    // calls `At`.
    int width = 0, height = 0;
    Bytes pixels;
    assetgen::Rgb At(int x, int y) const {
        // Rows follow each other without padding: in a picture 1000 wide, (2, 1) starts at byte (1
        // * 1000 + 2) * 3 = 3006. The coordinates are not range-checked.
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
        return {p[2], p[1], p[0]};
    }
};

class GameDataTest : public ::testing::Test {
  protected:
    // Runs once per suite, and again for the audio suite, which inherits it. The archive file D001
    // is not the entry D001 inside it, which is a piece of music.
    static void SetUpTestSuite() { ASSERT_TRUE(PackOpen((kDataDir + "/D001").c_str())); }
    static void TearDownTestSuite() { PackClose(); }

    static Picture Decode(const std::string& name) {
        const Bytes file = ReadEntry(name.c_str());
        PictRecord record;
        Picture picture;
        if (DecodePict(record, file.data(), file.size()) != PictResult::Ok) return picture;
        picture.width = record.biWidth;
        picture.height = record.biHeight;
        // The record owns its pixels until `FreePictPixels`, so they are copied out before that
        // call.
        picture.pixels.assign(record.pixels,
                              record.pixels + size_t(record.biWidth) * record.biHeight * 3);
        FreePictPixels(record);
        return picture;
    }
};

TEST_F(GameDataTest, TheArchiveHoldsExactlyTheGamesEntries) {
    std::vector<std::string> expected;
    // Numbers are padded to three digits: 9 gives A009 and 10 gives A010. With the B, C and D
    // names the list comes to 15 + 9 + 4 = 28 entries, in the order the archive must hold them.
    for (int i = 1; i <= 15; ++i) expected.push_back((i < 10 ? "A00" : "A0") + std::to_string(i));
    for (int i = 1; i <= 9; ++i) expected.push_back("B00" + std::to_string(i));
    for (const char* name : {"C001", "C002", "D001", "D002"}) expected.push_back(name);

    // Must be fatal: the loop below indexes `expected` by the archive's own count.
    ASSERT_EQ(PackEntryCount(), int(expected.size()));
    for (int i = 0; i < PackEntryCount(); ++i) {
        const PackEntry* entry = PackEntryAt(i);
        EXPECT_EQ(expected[size_t(i)], entry->name);
        EXPECT_NE(entry->compressed, 0) << entry->name;
        EXPECT_FALSE(ReadEntry(entry->name).empty()) << entry->name;
    }
    // One byte for each point of the 800 x 600 screen; C002 likewise has 120 x 53 = 6360 bytes.
    EXPECT_EQ(ReadEntry("C001").size(), 480000u);
    EXPECT_EQ(ReadEntry("C002").size(), 6360u);

    // Twelve bytes come first, then two text fields of 30 bytes each, at 12 and 42, which gives 72
    // in all.
    const Bytes version = test::ReadBytes(kDataDir + "/V001");
    ASSERT_EQ(version.size(), 72u);
    EXPECT_EQ(version[0], 1); // support library 1.0
    EXPECT_EQ(version[4], 0);
    EXPECT_EQ(version[8], SIRELLE_VERSION_PATCH);
    // The terminator has to lie inside the field; without one, reading the text as a C string
    // would run on into whatever follows.
    EXPECT_NE(std::memchr(&version[12], 0, 30), nullptr) << "text 1 ends within its 30 bytes";
    EXPECT_NE(std::memchr(&version[42], 0, 30), nullptr) << "text 2 ends within its 30 bytes";
}

// A cell reaching past its sheet's edge would be drawn as nothing at all:
// the blit refuses a source rectangle that is not wholly on its sheet.
TEST(Layout, EveryCellLiesWhollyOnItsSheet) {
    for (const assetgen::CellGroup& group : assetgen::Layout()) {
        SCOPED_TRACE(group.name);
        const assetgen::SheetInfo& sheet = assetgen::SheetByName(group.sheet);
        for (int row = 0; row < group.rows; ++row)
            for (int col = 0; col < group.cols; ++col) {
                const assetgen::Box cell = group.CellAt(col, row);
                // `Right` and `Bottom` are exclusive, so a cell may end exactly at the edge: x =
                // 970 with w = 30 fits a sheet 1000 wide, x = 971 does not.
                EXPECT_TRUE(cell.w > 0 && cell.h > 0 && cell.x >= 0 && cell.y >= 0 &&
                            cell.Right() <= sheet.width && cell.Bottom() <= sheet.height)
                    << "cell " << col << "," << row << " at " << cell.x << "," << cell.y << " "
                    << cell.w << "x" << cell.h;
            }
    }
}

// Every cell the game names holds art, every pixel outside the cells is
// exactly the sheet's key, and pixels two cells share stay the key.
TEST_F(GameDataTest, PicturesHoldArtInEveryCellAndTheKeyEverywhereElse) {
    for (const assetgen::SheetInfo& sheet : assetgen::Sheets()) {
        SCOPED_TRACE(sheet.name);
        const Picture picture = Decode(sheet.name);
        // Fatal, because the sheet's size, not the picture's, bounds the pixel loops below.
        ASSERT_EQ(picture.width, sheet.width);
        ASSERT_EQ(picture.height, sheet.height);

        // One mark per pixel, set for each cell of this sheet, so that what remains unmarked
        // afterwards lies outside all of them.
        std::vector<char> covered(size_t(sheet.width) * sheet.height, 0);
        for (const assetgen::CellGroup& group : assetgen::Layout()) {
            if (group.sheet != sheet.name) continue;
            for (int row = 0; row < group.rows; ++row)
                for (int col = 0; col < group.cols; ++col) {
                    const assetgen::Box cell = group.CellAt(col, row);
                    int opaque = 0;
                    for (int y = cell.y; y < cell.Bottom(); ++y)
                        for (int x = cell.x; x < cell.Right(); ++x) {
                            covered[size_t(y) * sheet.width + x] = 1;
                            // The comparison adds 1 for each pixel that differs from the key; a
                            // single one is enough for the cell to count as filled.
                            opaque += picture.At(x, y) != sheet.key;
                        }
                    EXPECT_GT(opaque, 0) << group.name << " cell " << col << "," << row;
                }
        }
        int stray = 0;
        // `stray++` is reached only for a pixel that is both uncovered and not the key, and only
        // the first five are reported, so a badly misplaced picture doesn't flood the log.
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < sheet.width; ++x)
                if (!covered[size_t(y) * sheet.width + x] && picture.At(x, y) != sheet.key &&
                    stray++ < 5)
                    ADD_FAILURE() << "art outside every cell at " << x << "," << y;

        // Each cell of the first group is paired with each cell of the second. The sheet is
        // matched by the first group alone, so both groups of a pair have to lie on the same
        // sheet.
        for (const assetgen::SharedEdge& shared : assetgen::SharedEdges()) {
            const assetgen::CellGroup& a = assetgen::Group(shared.first);
            const assetgen::CellGroup& b = assetgen::Group(shared.second);
            if (a.sheet != sheet.name) continue;
            for (int ar = 0; ar < a.rows; ++ar)
                for (int ac = 0; ac < a.cols; ++ac)
                    for (int br = 0; br < b.rows; ++br)
                        for (int bc = 0; bc < b.cols; ++bc) {
                            const assetgen::Box p = a.CellAt(ac, ar), q = b.CellAt(bc, br);
                            // The overlap runs from the larger start to the smaller end. Cells
                            // covering x 0 to 29 and 29 to 58 share just column 29; for cells that
                            // don't meet, the range is empty and nothing is checked.
                            for (int y = std::max(p.y, q.y); y < std::min(p.Bottom(), q.Bottom());
                                 ++y)
                                for (int x = std::max(p.x, q.x); x < std::min(p.Right(), q.Right());
                                     ++x)
                                    EXPECT_EQ(picture.At(x, y), sheet.key)
                                        << shared.first << " and " << shared.second << " share "
                                        << x << "," << y;
                        }
        }
    }
}

// The cells the game copies without the key must be opaque throughout,
// or they would paint the key's colour on the screen.
TEST_F(GameDataTest, CellsCopiedWithoutTheKeyAreOpaqueThroughout) {
    const struct {
        const char* sheet;
        const char* group;
    } copied[] = {{"B003", "title blink"}, {"B008", "repel charge"}, {"B008", "attract charge"}};
    for (const auto& c : copied) {
        const Picture picture = Decode(c.sheet);
        const assetgen::Rgb key = assetgen::SheetByName(c.sheet).key;
        const assetgen::CellGroup& group = assetgen::Group(c.group);
        for (int row = 0; row < group.rows; ++row) {
            // Only column 0 is looked at: the frames of these groups are taken to be stacked in a
            // single column.
            const assetgen::Box cell = group.CellAt(0, row);
            int keyed = 0;
            for (int y = cell.y; y < cell.Bottom(); ++y)
                for (int x = cell.x; x < cell.Right(); ++x) keyed += picture.At(x, y) == key;
            EXPECT_EQ(keyed, 0) << c.group << " frame " << row;
        }
    }
}

TEST_F(GameDataTest, TheMenuMapHitsEachButtonWhereItIsDrawn) {
    const Bytes map = ReadEntry("C001");
    ASSERT_EQ(map.size(), 480000u);
    // The map is stored column by column, 600 bytes to a column: (1, 0) is at 600 and (799, 599)
    // at 479999, the last byte.
    auto at = [&](int x, int y) { return map[size_t(x) * 600 + y]; };

    struct Menu {
        const std::vector<assetgen::MenuButton>& buttons;
        int shift;
    };
    // Both menus share each byte, the main menu in the low four bits and the options menu in the
    // high four. A byte of 0x32 means code 2 in the main menu and code 3 in the options.
    for (const Menu& menu :
         {Menu{assetgen::MainMenuButtons(), 0}, Menu{assetgen::OptionsMenuButtons(), 4}}) {
        for (const assetgen::MenuButton& b : menu.buttons) {
            SCOPED_TRACE(b.group);
            const assetgen::Box cell = assetgen::Cell(b.group);
            EXPECT_EQ((at(b.left + cell.w / 2, b.top + cell.h / 2) >> menu.shift) & 15, b.code)
                << "at the button's centre";
            // A generous part of each button stays its own after the
            // buttons drawn later have covered theirs.
            int own = 0;
            for (int y = b.top; y < b.top + cell.h; ++y)
                for (int x = b.left; x < b.left + cell.w; ++x)
                    own += ((at(x, y) >> menu.shift) & 15) == b.code;
            // More than two fifths of the cell's rectangle must carry the button's code: for a
            // cell of 100 x 50, over 2000 of its 5000 points.
            EXPECT_GT(own, cell.w * cell.h * 2 / 5);
        }
    }
    // Away from the buttons, in both halves.
    for (const auto& [x, y] :
         {std::pair{5, 5}, {795, 595}, {100, 300}, {700, 300}, {400, 100}, {400, 598}})
        EXPECT_EQ(at(x, y), 0) << x << "," << y;
}

TEST_F(GameDataTest, TheButtonMaskIsTheRoundedButtonShape) {
    const Bytes mask = ReadEntry("C002");
    ASSERT_EQ(mask.size(), 6360u);
    // Column by column again, 53 bytes to a column: the centre (59, 26) is at 59 * 53 + 26 = 3153,
    // and (119, 52) is the last byte, 6359.
    auto at = [&](int column, int row) { return mask[size_t(column) * 53 + row]; };
    EXPECT_NE(at(59, 26), 0) << "the centre";
    for (const auto& [c, r] : {std::pair{0, 0}, {118, 0}, {0, 51}, {118, 51}, {119, 52}})
        EXPECT_EQ(at(c, r), 0) << "corner " << c << "," << r;
    // The mask's last column and row lie beyond the 119 × 52 image.
    for (int r = 0; r < 53; ++r) EXPECT_EQ(at(119, r), 0);
    for (int c = 0; c < 120; ++c) EXPECT_EQ(at(c, 52), 0);
}

// --- Sound and music ---------------------------------------------------------------

class GameAudioTest : public GameDataTest {
  protected:
    test::InstalledPlatform installed;
    // Runs before the fixture's members are destroyed, so `installed` still exists during the
    // shutdown calls. Music goes down before sound, the reverse of the order in which the music
    // test starts them.
    void TearDown() override {
        ShutdownDirectMusic();
        ShutdownDirectSound();
        ClearPackBuffers();
        ResetPackBuffers();
    }
};

TEST_F(GameAudioTest, EveryEffectLoadsAndIsCleanAndAudible) {
    ASSERT_EQ(InitDirectSound(), 1);
    for (int i = 1; i <= 15; ++i) {
        const std::string name = (i < 10 ? "A00" : "A0") + std::to_string(i);
        SCOPED_TRACE(name);
        // The number returned follows the loading order from 0, so the effects have to be loaded
        // from A001 upwards without a gap.
        EXPECT_EQ(DSound_Load_WAV(name.c_str(), 0), i - 1);

        const Bytes file = ReadEntry(name.c_str());
        WavSamples found;
        ASSERT_EQ(ParseWav(file.data(), file.size(), found), WavResult::Ok);
        // The header tells the truth about what the game plays.
        EXPECT_EQ(file[22], 1) << "mono";
        // The rate is stored low byte first: 0x11 and 0x2B make 0x2B11 = 11025. These fixed
        // offsets hold for a file whose format chunk comes directly after the RIFF header.
        EXPECT_EQ(file[24] | file[25] << 8, 11025);
        EXPECT_EQ(file[34], 16) << "bits";
        // The buffer has to be sized before the copy, which is given only a pointer and no length.
        std::vector<int16_t> samples(WavSampleCount(found));
        WavCopySamples(found, samples.data());
        const double seconds = samples.size() / 11025.0;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 4.0);
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        // About a quarter of the 16-bit full scale of 32767.
        EXPECT_GT(peak, 8000) << "audible";
        // Starts and ends at rest, so it never clicks.
        EXPECT_LT(std::abs(int(samples.front())), 300);
        EXPECT_LT(std::abs(int(samples.back())), 300);
    }
}

// The build writes the pick-up legend beside the sheets' previews: a PNG
// tall enough for every pick-up at twice its size, written with the data.
TEST(PreviewTest, ThePickUpLegendIsWrittenWithTheData) {
    const std::string path = SIRELLE_PREVIEW_DIR "/pickups.png";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    Bytes head(24);
    const size_t got = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    // Fatal, since a shorter file would leave the fields checked below as zeros.
    ASSERT_EQ(got, head.size());
    const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(head.data(), kPng, 8), 0);
    // A PNG's signature is followed by a chunk length at 8 and the chunk's type at 12. The header
    // chunk then gives the width at 16 and the height at 20, both high byte first, so 24 bytes are
    // enough.
    EXPECT_EQ(std::memcmp(&head[12], "IHDR", 4), 0);
    auto u32 = [&](size_t at) {
        return uint32_t(head[at]) << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    // 21 pick-ups of 88 pixels in two columns, with their names beside them.
    EXPECT_GE(u32(16), 2u * (88 + 200));
    // 21 pick-ups in two columns need 11 rows, the last one half full: at least 11 * 88 = 968
    // pixels.
    EXPECT_GE(u32(20), 11u * 88);
    // Not older than the archive it shows.
    namespace fs = std::filesystem;
    // Equal times pass, as both files may be written within one tick of the file system's clock.
    EXPECT_GE(fs::last_write_time(path), fs::last_write_time(kDataDir + "/D001"));
}

// Walks a Standard MIDI File: its format, tracks, channels and length.
struct MidiSummary {
    // The defaults describe a file that could not be read: `Summarise` returns early on a bad
    // structure and leaves `wellFormed` false, while the other fields keep what was found so far.
    int format = -1, tracks = 0;
    bool percussion = false;   // notes on channel 10
    int programs = 0;          // program changes
    std::set<int> instruments; // the General MIDI programs chosen
    int tempoChanges = 0;
    int notes = 0;
    double seconds = 0;
    bool wellFormed = false;
};

// Works in two passes: the tracks are walked first to count events and gather the tempos, then the
// last tick is converted to seconds. The conversion has to wait because a tempo found in one track
// applies to all of them.
MidiSummary Summarise(const Bytes& f) {
    MidiSummary s;
    auto u32 = [&](size_t at) {
        return uint32_t(f[at]) << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3];
    };
    // The size is tested first so that the reads after it stay inside the data. A header's length
    // field must be 6: format, track count and division, two bytes each.
    if (f.size() < 14 || std::memcmp(f.data(), "MThd", 4) != 0 || u32(4) != 6) return s;
    s.format = f[8] << 8 | f[9];
    const int declared = f[10] << 8 | f[11];
    const int division = f[12] << 8 | f[13];
    // With the top bit set, the division counts ticks by time code and not per quarter note, which
    // the tempo arithmetic below doesn't cover.
    if (division <= 0 || division & 0x8000) return s;
    // Sorted by tick, so tempos from different tracks merge into one time line; of two at the same
    // tick, the one read last stays.
    std::map<uint64_t, uint32_t> tempos; // tick -> microseconds per quarter
    uint64_t lastTick = 0;
    size_t at = 14;
    while (at + 8 <= f.size()) {
        if (std::memcmp(&f[at], "MTrk", 4) != 0) return s;
        const size_t end = at + 8 + u32(at + 4);
        if (end > f.size()) return s;
        ++s.tracks;
        size_t p = at + 8;
        uint64_t tick = 0;
        // Kept from event to event: under running status an event may leave out its status byte
        // and reuse the previous one.
        int status = 0;
        bool ended = false;
        while (p < end && !ended) {
            uint32_t delta = 0;
            // Seven bits per byte, with the top bit saying that another follows: 0x81 0x48 gives 1
            // * 128 + 72 = 200 ticks.
            do delta = delta << 7 | (f[p] & 0x7F);
            while (f[p++] & 0x80 && p < end);
            tick += delta;
            if (p >= end) return s;
            if (f[p] & 0x80) status = f[p++];
            if (status == 0xFF) {
                const int type = f[p++];
                uint32_t len = 0;
                do len = len << 7 | (f[p] & 0x7F);
                while (f[p++] & 0x80 && p < end);
                // The tempo is three bytes, high byte first: 07 A1 20 is 500000 microseconds per
                // quarter note.
                if (type == 0x51 && len == 3) tempos[tick] = f[p] << 16 | f[p + 1] << 8 | f[p + 2];
                if (type == 0x2F) ended = true;
                p += len;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t len = 0;
                do len = len << 7 | (f[p] & 0x7F);
                while (f[p++] & 0x80 && p < end);
                p += len;
            } else {
                const int kind = status & 0xF0, channel = status & 0x0F;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. A wrong count here would put every later event of the track out of
                // step.
                const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (kind == 0xC0) {
                    ++s.programs;
                    s.instruments.insert(f[p]);
                }
                // A note-on with velocity 0 is a note-off by the MIDI convention and isn't
                // counted. Channels are numbered from 0 in the file, so channel 10 appears as 9.
                if (kind == 0x90 && f[p + 1] > 0) {
                    ++s.notes;
                    s.percussion |= channel == 9;
                }
                p += size_t(dataBytes);
            }
        }
        if (!ended) return s;
        // Tracks play side by side, so the piece lasts as long as its longest track.
        lastTick = std::max(lastTick, tick);
        at = end;
    }
    // Length in seconds through the tempo map (120 bpm until the first tempo).
    uint64_t tick = 0;
    uint32_t tempo = 500000;
    s.tempoChanges = int(tempos.size());
    for (const auto& [t, value] : tempos) {
        if (t >= lastTick) break;
        // Each stretch is timed with the tempo in force before the change, so `tempo` is updated
        // afterwards. With 480 ticks to the quarter, 960 ticks at 500000 make 960 * 500000 / 480 /
        // 1e6 = 1 second.
        s.seconds += double(t - tick) * tempo / division / 1e6;
        tick = t;
        tempo = value;
    }
    s.seconds += double(lastTick - tick) * tempo / division / 1e6;
    // Bytes left over after the last track, too few for another chunk header, also make the file
    // malformed.
    s.wellFormed = s.tracks == declared && at == f.size();
    return s;
}

TEST_F(GameAudioTest, BothPiecesAreComposedStandardMidiFilesThatLoad) {
    ASSERT_EQ(InitDirectSound(), 1);
    ASSERT_EQ(InitDirectMusic(), 1);
    EXPECT_EQ(LoadMusic("D001"), 0);
    EXPECT_EQ(LoadMusic("D002"), 1);

    SdlPlatform sdl;
    // Stops at the first step that fails, and the synthesizer checks are then skipped without
    // failing the test, so it also runs on a machine with no sound device.
    const bool synth = sdl.InitAudioBackend() && sdl.OpenAudio() && sdl.InitMusic();
    // A piece is played once and never repeated, so each must outlast what it
    // accompanies: the title a good while at the menus, the suite a whole game.
    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
        int minTracks, minInstruments, minTempos;
    };
    // In minutes, the title piece must last 3 to 5 and the suite 8 to 15.
    for (const Expected& e :
         {Expected{"D001", 180, 300, 8, 7, 2}, Expected{"D002", 480, 900, 30, 16, 8}}) {
        SCOPED_TRACE(e.name);
        const Bytes piece = ReadEntry(e.name);
        const MidiSummary s = Summarise(piece);
        EXPECT_TRUE(s.wellFormed);
        EXPECT_EQ(s.format, 1);
        EXPECT_GE(s.tracks, e.minTracks) << "conductor, melody, harmony, bass, percussion";
        EXPECT_TRUE(s.percussion);
        EXPECT_GE(int(s.instruments.size()), e.minInstruments);
        EXPECT_GE(s.tempoChanges, e.minTempos) << "movements with their own tempos";
        EXPECT_GT(s.notes, 300);
        EXPECT_GE(s.seconds, e.minSeconds);
        EXPECT_LE(s.seconds, e.maxSeconds);
        EXPECT_LT(piece.size(), 160u * 1024) << "the file stays small";
        // The real synthesizer takes it too, where there is one.
        if (synth) {
            const int handle = sdl.LoadPiece(piece.data(), piece.size());
            EXPECT_GE(handle, 0);
            // A negative handle means that nothing was loaded, so there is nothing to release.
            if (handle >= 0) sdl.ReleasePiece(handle);
        }
    }
    // Music is shut down only if the whole chain came up, while the audio is closed either way,
    // since an earlier step may have succeeded.
    if (synth) sdl.ShutdownMusic();
    sdl.CloseAudio();
}

} // namespace
} // namespace sirelle
