// The soundfont cut: a small soundfont built here, cut for chosen notes; the
// damage a soundfont file can carry; and the system's General MIDI sets cut
// for the game's own pieces and played by the synthesiser, against the whole
// set.
#include "data/pack.h"
#include "platform/common/midi_sequence.h"
#include "platform/common/soundfont_cut.h"
#include "platform/sdl/sdl_fluid_music.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace sirelle {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes go out low half first, as RIFF files store their numbers, and what lies above 16 bits is
// dropped. Callers may so pass a wider value, as Put32 does with its upper half.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// A field of fixed width: a shorter name is filled up with zeros, a longer one is cut off. A name
// of 20 letters or more would leave no zero at its end, and Contents reads names up to that zero,
// so the fixture's names stay shorter.
void PutName(Bytes& b, const std::string& name, size_t width = 20) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
// The size written counts the data alone, not the eight bytes of id and size before it. No padding
// byte is added after data of odd length, which RIFF asks for, so what is passed in must be even;
// the fixture's tables, its samples and the six-byte font name are.
void PutChunk(Bytes& b, const char* id, const Bytes& data) {
    b.insert(b.end(), id, id + 4);
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}
// Each byte is widened to unsigned before its shift: a byte of 128 or more moved up by 24 as a
// plain int would run into the sign bit.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// A zone: its key and velocity ranges and what it names (an instrument or
// a sample), or -1 for a global zone.
struct ZoneSpec {
    // Both ends of a range belong to it: the kit's {35, 35} is one key, and the piano's zones meet
    // between 59 and 60 without sharing a key.
    int keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
    int target = -1;
};
struct PresetSpec {
    std::string name;
    int bank, program;
    std::vector<ZoneSpec> zones;
};
struct InstrumentSpec {
    std::string name;
    std::vector<ZoneSpec> zones;
};

// The fixture: three presets that the tests play and one they never do,
// five instruments, six samples of ten points each (sample n holds the
// values 100 n + i).
struct FontSpec {
    // Zones name instruments by their place in the list below, so the piano goes to Low up to key
    // 59 and to High from 60. Moving an entry in either list means changing the targets here and
    // the results the tests expect.
    std::vector<PresetSpec> presets = {
        {"Piano", 0, 0, {{0, 127, 0, 127, -1}, {0, 59, 0, 127, 0}, {60, 127, 0, 127, 1}}},
        {"Drums", 128, 0, {{35, 36, 0, 127, 3}}},
        {"Organ", 0, 5, {{0, 127, 0, 127, 2}}},
        {"Unused", 0, 9, {{0, 127, 0, 127, 4}}},
    };
    // High picks its sample by velocity, 1 up to 63 and 2 from 64. Kit and Spare share sample 5,
    // so a cut that keeps the sample for the kit must still drop Spare, which no played preset
    // names.
    std::vector<InstrumentSpec> instruments = {
        {"Low", {{0, 127, 0, 127, 0}}},
        {"High", {{0, 127, 0, 127, -1}, {0, 127, 0, 63, 1}, {0, 127, 64, 127, 2}}},
        {"Organ", {{0, 127, 0, 127, 3}}},
        {"Kit", {{35, 35, 0, 127, 4}, {36, 36, 0, 127, 5}}},
        {"Spare", {{0, 127, 0, 127, 5}}},
    };
    int samples = 6;
    size_t phdrExtra = 0; // bytes added to the preset headers' table
};

constexpr int kPoints = 10;

// Appends one bag for each zone and its generators and modulators behind those already there. The
// target generator is 41 (an instrument) for a preset's zones and 53 (a sample) for an
// instrument's. The order within a zone is the format's: key range, velocity range, others, and
// the target last.
void PutZones(const std::vector<ZoneSpec>& zones, uint16_t targetGen, Bytes& bags, Bytes& gens,
              Bytes& mods) {
    for (const ZoneSpec& z : zones) {
        // A bag holds where its zone's records begin, so it is written before they are. After the
        // piano's global zone, with three generators and one modulator, the next bag reads 3 and
        // 1.
        Put16(bags, uint32_t(gens.size() / 4));
        Put16(bags, uint32_t(mods.size() / 10));
        Put16(gens, 43);
        gens.push_back(uint8_t(z.keyLo));
        gens.push_back(uint8_t(z.keyHi));
        Put16(gens, 44);
        gens.push_back(uint8_t(z.velLo));
        gens.push_back(uint8_t(z.velHi));
        Put16(gens, 51); // a coarse tune, to be carried over as it is
        // The amount depends on the target so that a record can be told apart after the cut: the
        // organ's preset zone, naming instrument 2, gets 9, and a global zone gets 6.
        Put16(gens, uint32_t(z.target + 7));
        // A global zone ends here with three generators. The missing target is what marks it as
        // global to a reader; the other zones have four.
        if (z.target >= 0) {
            Put16(gens, targetGen);
            Put16(gens, uint32_t(z.target));
        }
        // One modulator per zone, carried over as it is.
        for (uint32_t v : {2u, 48u, uint32_t(z.target + 300), 0u, 0u}) Put16(mods, v);
    }
}

// Builds the tables first, as their sizes are needed, then wraps them from the inside out. Each
// table ends in a terminal record, because a zone or preset ends where the next record says its
// own begins, and the last real one needs a next.
Bytes BuildFont(const FontSpec& layout) {
    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr, smpl;
    for (const PresetSpec& p : layout.presets) {
        PutName(phdr, p.name);
        Put16(phdr, uint32_t(p.program));
        Put16(phdr, uint32_t(p.bank));
        // The number of bags so far is this preset's first bag: 0 for Piano, 3 for Drums, 4 for
        // Organ, 5 for Unused, and 6 for the terminal record below.
        Put16(phdr, uint32_t(pbag.size() / 4));
        for (int i = 0; i < 3; ++i) Put32(phdr, 0);
        PutZones(p.zones, 41, pbag, pgen, pmod);
    }
    PutName(phdr, "EOP");
    Put16(phdr, 0);
    Put16(phdr, 0);
    Put16(phdr, uint32_t(pbag.size() / 4));
    for (int i = 0; i < 3; ++i) Put32(phdr, 0);
    // Zero for a sound font. With 2 the table is no longer a multiple of its 38-byte records,
    // which the damage test uses.
    phdr.resize(phdr.size() + layout.phdrExtra);
    // The terminal bag takes the counts before the terminal generator and modulator are added, so
    // it points at those two and closes the last zone. Added the other way round, the last zone
    // would take in the terminal records too.
    Put16(pbag, uint32_t(pgen.size() / 4));
    Put16(pbag, uint32_t(pmod.size() / 10));
    pgen.resize(pgen.size() + 4);
    pmod.resize(pmod.size() + 10);
    for (const InstrumentSpec& i : layout.instruments) {
        PutName(inst, i.name);
        Put16(inst, uint32_t(ibag.size() / 4));
        PutZones(i.zones, 53, ibag, igen, imod);
    }
    PutName(inst, "EOI");
    Put16(inst, uint32_t(ibag.size() / 4));
    Put16(ibag, uint32_t(igen.size() / 4));
    Put16(ibag, uint32_t(imod.size() / 10));
    igen.resize(igen.size() + 4);
    imod.resize(imod.size() + 10);
    for (int s = 0; s < layout.samples; ++s) {
        // Positions are counted in points of two bytes, not in bytes. A sample takes 56 points,
        // ten of sound and 46 of silence, so sample 2 starts at 112, ends before 122 and loops
        // from 114 to 120.
        const uint32_t start = uint32_t(smpl.size() / 2);
        for (int i = 0; i < kPoints; ++i) Put16(smpl, uint32_t(100 * s + i));
        // The format asks for at least 46 zero points after a sample, room for a synthesiser that
        // reads a little past the end while interpolating.
        for (int i = 0; i < 46; ++i) Put16(smpl, 0);
        PutName(shdr, "Sample" + std::to_string(s));
        for (uint32_t v : {start, start + kPoints, start + 2, start + 8, 22050u}) Put32(shdr, v);
        shdr.push_back(60);
        shdr.push_back(0);
        // Samples 0 and 1, 2 and 3, 4 and 5 name each other, the even one as left (4) and the odd
        // one as right (2). An odd number of samples would leave the last one linked to the
        // terminal record.
        Put16(shdr, s % 2 == 0 ? uint32_t(s + 1) : uint32_t(s - 1)); // stereo pairs
        Put16(shdr, s % 2 == 0 ? 4 : 2);
    }
    PutName(shdr, "EOS");
    // The terminal record's 20 bytes of name and these 26 make up the 46 of a sample header.
    shdr.resize(shdr.size() + 26);

    Bytes info, sdta, pdta, body;
    // A LIST chunk's data starts with the four letters of its kind, so these go in before the
    // chunks it holds. The same is done for the other two lists and for the RIFF form itself.
    info.insert(info.end(), {'I', 'N', 'F', 'O'});
    PutChunk(info, "ifil", {2, 0, 1, 0});
    PutChunk(info, "INAM", {'T', 'i', 'n', 'y', 0, 0});
    sdta.insert(sdta.end(), {'s', 'd', 't', 'a'});
    PutChunk(sdta, "smpl", smpl);
    pdta.insert(pdta.end(), {'p', 'd', 't', 'a'});
    const std::pair<const char*, const Bytes*> tables[] = {
        {"phdr", &phdr}, {"pbag", &pbag}, {"pmod", &pmod}, {"pgen", &pgen}, {"inst", &inst},
        {"ibag", &ibag}, {"imod", &imod}, {"igen", &igen}, {"shdr", &shdr}};
    for (const auto& [id, table] : tables) PutChunk(pdta, id, *table);
    body.insert(body.end(), {'s', 'f', 'b', 'k'});
    PutChunk(body, "LIST", info);
    PutChunk(body, "LIST", sdta);
    PutChunk(body, "LIST", pdta);
    Bytes file;
    PutChunk(file, "RIFF", body);
    return file;
}

// The reader keeps a reference to the bytes, not a copy, so they must outlive it. The offset is
// checked first: only then can the subtraction not wrap, and a huge size is refused without an
// addition that might overflow. Reading nothing at the very end succeeds.
SoundFontReader ReaderOf(const Bytes& file) {
    return [&file](uint64_t offset, void* into, size_t size) {
        if (offset > file.size() || size > file.size() - offset) return false;
        if (size > 0) std::memcpy(into, file.data() + offset, size);
        return true;
    };
}

std::map<PresetId, NotesPlayed>
Notes(std::initializer_list<std::tuple<int, int, int, int>> notes) { // bank, program, key, vel
    // Notes of the same bank and program gather in one entry as separate bits, so a high soft and
    // a low piano note make one preset with two notes.
    std::map<PresetId, NotesPlayed> played;
    for (const auto& [bank, program, key, vel] : notes)
        played[PresetId{bank, program}].set(NoteBit(key, vel));
    return played;
}

// What a soundfont holds, read back through the cut's own reader.
struct Held {
    std::vector<std::string> presets, instruments, samples;
    std::vector<std::vector<int16_t>> sampleData; // each sample's points
};

// A font that can't be read is noted as a failure and gives empty lists, so the caller's
// comparisons fail too instead of the test ending at once.
Held Contents(const Bytes& file) {
    SoundFontFile f;
    std::string error;
    Held held;
    if (!ReadSoundFont(ReaderOf(file), file.size(), f, error)) {
        ADD_FAILURE() << error;
        return held;
    }
    // The loops stop one record short to leave out the terminal one. Adding to the index, rather
    // than taking one from the count, keeps an empty table from wrapping round to a huge number.
    for (size_t i = 0; i + 1 < f.phdr.size() / 38; ++i)
        held.presets.emplace_back(reinterpret_cast<const char*>(f.phdr.data() + i * 38));
    for (size_t i = 0; i + 1 < f.inst.size() / 22; ++i)
        held.instruments.emplace_back(reinterpret_cast<const char*>(f.inst.data() + i * 22));
    for (size_t i = 0; i + 1 < f.shdr.size() / 46; ++i) {
        const uint8_t* h = f.shdr.data() + i * 46;
        held.samples.emplace_back(reinterpret_cast<const char*>(h));
        std::vector<int16_t> points;
        // Start and end lie 20 and 24 bytes into the header and count points from the start of the
        // sample chunk, hence the doubling and the chunk's offset. Points are read from the file
        // itself, so a cut that moved samples without changing their headers shows up here.
        for (uint32_t at = Le32(h + 20); at < Le32(h + 24); ++at)
            points.push_back(int16_t(Le16(file.data() + f.smplOffset + at * 2)));
        held.sampleData.push_back(points);
    }
    return held;
}

// Must follow the same formula as BuildFont: sample 3 holds 300 to 309. No two samples share a
// value, so a wrong one can't pass for the right one.
std::vector<int16_t> SamplePoints(int s) {
    std::vector<int16_t> points;
    for (int i = 0; i < kPoints; ++i) points.push_back(int16_t(100 * s + i));
    return points;
}

// Each case is cut both with the sample data left in place and with it copied, and both must hold
// the same things when read back. Only the arrangement of the file may differ between the two.
TEST(SoundFontCut, KeepsThePresetsZonesInstrumentsAndSamplesTheNotesReach) {
    const Bytes font = BuildFont(FontSpec{});
    SoundFontFile parts;
    std::string error;
    ASSERT_TRUE(ReadSoundFont(ReaderOf(font), font.size(), parts, error)) << error;

    // Expected names stand in the font's own order, not in that of the notes: with kit and organ
    // played, Drums comes before Organ but the instrument Organ before Kit.
    struct Case {
        const char* what;
        std::map<PresetId, NotesPlayed> played;
        std::vector<std::string> presets, instruments;
        std::vector<int> samples;
    };
    // For a piano note of key 70 and velocity 100, the zone from 60 leads to High and its zone
    // from 64 to sample 2; sample 3, the stereo partner, is not expected. In the last case the
    // drums stay as a preset although key 50 lies outside their zone, so neither Kit nor its
    // samples follow.
    const Case cases[] = {
        {"a high loud note", Notes({{0, 0, 70, 100}}), {"Piano"}, {"High"}, {2}},
        {"a high soft and a low note",
         Notes({{0, 0, 70, 10}, {0, 0, 30, 10}}),
         {"Piano"},
         {"Low", "High"},
         {0, 1}},
        {"the kit's first key", Notes({{128, 0, 35, 90}}), {"Drums"}, {"Kit"}, {4}},
        {"both keys of the kit and the organ",
         Notes({{128, 0, 35, 90}, {128, 0, 36, 1}, {0, 5, 60, 60}}),
         {"Drums", "Organ"},
         {"Organ", "Kit"},
         {3, 4, 5}},
        {"a bank the font lacks: its bank 0 program",
         Notes({{3, 5, 60, 60}}),
         {"Organ"},
         {"Organ"},
         {3}},
        {"a kit the font lacks: the standard kit",
         Notes({{128, 9, 36, 60}}),
         {"Drums"},
         {"Kit"},
         {5}},
        {"a program the font lacks in any bank: bank 0's first",
         Notes({{2, 40, 30, 60}}),
         {"Piano"},
         {"Low"},
         {0}},
        {"a kit's key out of its range, beside a piano note",
         Notes({{128, 0, 50, 60}, {0, 0, 10, 60}}),
         {"Piano", "Drums"},
         {"Low"},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SampleData data : {SampleData::InPlace, SampleData::Copied}) {
            SoundFontCut cut;
            ASSERT_TRUE(CutSoundFont(parts, c.played, data, cut, error)) << error;
            Bytes file;
            if (data == SampleData::Copied) {
                ASSERT_TRUE(SoundFontImage::Copied(ReaderOf(font), parts, cut, file, error))
                    << error;
                // Six samples were in the font and three at most are expected, so a copy as large
                // as the original would mean that unwanted data came along.
                EXPECT_LT(file.size(), font.size());
            } else {
                // The image needs the original file whenever it is read. Here it is read in one
                // piece from offset 0, which gives a complete soundfont that Contents can parse
                // like the copied one.
                const SoundFontImage image = SoundFontImage::InPlace(parts, cut);
                file.resize(size_t(image.Size()));
                ASSERT_TRUE(image.Read(ReaderOf(font), 0, file.data(), file.size()));
                EXPECT_EQ(Le32(file.data() + 4), file.size() - 8) << "the RIFF size";
            }
            const Held held = Contents(file);
            EXPECT_EQ(held.presets, c.presets);
            EXPECT_EQ(held.instruments, c.instruments);
            std::vector<std::string> names;
            for (int s : c.samples) names.push_back("Sample" + std::to_string(s));
            EXPECT_EQ(held.samples, names);
            // The second bound keeps a font with too few samples from being read past its list;
            // the comparison of names above has already failed by then.
            for (size_t i = 0; i < c.samples.size() && i < held.sampleData.size(); ++i)
                EXPECT_EQ(held.sampleData[i], SamplePoints(c.samples[i])) << names[i];

            // Cutting the cut again for the same notes changes nothing.
            SoundFontFile again;
            SoundFontCut twice;
            ASSERT_TRUE(ReadSoundFont(ReaderOf(file), file.size(), again, error)) << error;
            ASSERT_TRUE(CutSoundFont(again, c.played, data, twice, error)) << error;
            // The preset data holds every index and sample position, so equal bytes mean that the
            // second cut neither dropped nor moved anything, also where a played preset was
            // replaced by another.
            EXPECT_EQ(twice.pdta, cut.pdta);
        }
    }
}

TEST(SoundFontCut, KeepsEachZonesGeneratorsAndModulatorsAndRenumbersWhatTheyName) {
    const Bytes font = BuildFont(FontSpec{});
    SoundFontFile parts;
    std::string error;
    ASSERT_TRUE(ReadSoundFont(ReaderOf(font), font.size(), parts, error)) << error;
    SoundFontCut cut;
    ASSERT_TRUE(CutSoundFont(parts, Notes({{0, 5, 60, 60}}), SampleData::Copied, cut, error));
    Bytes file;
    ASSERT_TRUE(SoundFontImage::Copied(ReaderOf(font), parts, cut, file, error)) << error;
    SoundFontFile f;
    ASSERT_TRUE(ReadSoundFont(ReaderOf(file), file.size(), f, error)) << error;
    // The organ's one zone: key range, velocity range, tune, instrument 0.
    ASSERT_EQ(f.pgen.size(), 5u * 4);
    // Generators take four bytes, an operator and an amount, so the tune is the third at byte 8
    // and the target the fourth at byte 12. The table's fifth record is the terminal one.
    EXPECT_EQ(Le16(f.pgen.data() + 8), 51);
    EXPECT_EQ(Le16(f.pgen.data() + 10), 2 + 7) << "the tune as it was";
    EXPECT_EQ(Le16(f.pgen.data() + 12), 41);
    EXPECT_EQ(Le16(f.pgen.data() + 14), 0) << "the organ is the cut's first instrument";
    ASSERT_EQ(f.pmod.size(), 2u * 10);
    // A modulator is five 16-bit words; byte 4 is the third, where PutZones wrote the instrument's
    // number plus 300. It stays 302 although the instrument itself is now 0.
    EXPECT_EQ(Le16(f.pmod.data() + 4), 2 + 300) << "the modulator as it was";
    // The organ's instrument has a single zone with a target, so its generators lie as in the
    // preset above. Sample 3 of the whole font has become 0.
    EXPECT_EQ(Le16(f.igen.data() + 14), 0) << "its sample is the cut's first";
    // The sample's loop moved with it, and it is alone, its partner gone.
    const uint8_t* h = f.shdr.data();
    // In the whole font this sample ran from 168 to 178 with its loop from 170 to 176. All four
    // positions must move by the same 168, or the loop would play something else.
    EXPECT_EQ(Le32(h + 20), 0u);
    EXPECT_EQ(Le32(h + 24), uint32_t(kPoints));
    EXPECT_EQ(Le32(h + 28), 2u);
    EXPECT_EQ(Le32(h + 32), 8u);
    EXPECT_EQ(Le16(h + 42), 0);
    // Ten points and the 46 silent ones after them, two bytes each: 112 bytes. The silence has to
    // be copied along with the sound.
    EXPECT_EQ(f.smplSize, (kPoints + 46) * 2u);
}

// Damage a soundfont file can carry, each refused with a reason.
TEST(SoundFontCut, DamagedFilesGiveErrorsNotCrashes) {
    const Bytes good = BuildFont(FontSpec{});
    SoundFontFile parts;
    std::string error;
    ASSERT_TRUE(ReadSoundFont(ReaderOf(good), good.size(), parts, error)) << error;
    // Offsets of the fixture's parts, found by name.
    auto find = [&good](const char* id) {
        const auto at = std::search(good.begin(), good.end(), id, id + 4);
        return size_t(at - good.begin());
    };
    // Works on a copy, so the damages don't add up. A width of 2 changes a 16-bit field without
    // touching the one after it.
    auto patched = [&good](size_t at, uint32_t value, int width = 4) {
        Bytes b = good;
        for (int i = 0; i < width; ++i) b[at + size_t(i)] = uint8_t(value >> (8 * i));
        return b;
    };
    const size_t phdr = find("phdr"), pgen = find("pgen"), igen = find("igen"), pbag = find("pbag"),
                 shdr = find("shdr");

    struct Case {
        const char* what;
        Bytes file;
        const char* says;      // a part of the error
        bool readable = false; // read, but refused when cut
    };
    FontSpec noPresets;
    noPresets.presets.clear();
    FontSpec noSampleNamed;
    // Index 40 is beyond the six samples. The organ is the one changed, here and in the next font,
    // because the notes played below reach it; the bad index is met when cutting, not when
    // reading.
    noSampleNamed.instruments[2].zones[0].target = 40;
    FontSpec noInstrumentNamed;
    noInstrumentNamed.presets[2].zones[0].target = 40;
    FontSpec bagsBackwards;
    // Byte 24 of a preset header is its first bag. The drums' 3 becomes 255, and the organ after
    // it still has 4, so the bags no longer rise.
    Bytes backwards = BuildFont(bagsBackwards);
    // The second preset's first bag before the first's.
    backwards[phdr + 8 + 38 + 24] = 0xFF;
    Bytes wrongSample = patched(shdr + 8 + 24, 100000); // sample 0 ends past the chunk
    FontSpec partRecords;
    partRecords.phdrExtra = 2;
    // The last of these bags is the terminal one, so the patch at record 6 changes an index that
    // belongs to no zone and must be checked all the same.
    const size_t pbagRecords = 7; // six zones and the terminal one
    // The damages are as small as they can be to set off one check. The RIFF size, for example, is
    // made the file's full length, just 8 more than it should be, since the size leaves out its
    // own header.
    const Case cases[] = {
        {"not a RIFF file", patched(0, 0x46464952 + 1), "not a soundfont"},
        {"another RIFF form", patched(8, 0x20204156), "not a soundfont"},
        {"a RIFF size past the end", patched(4, uint32_t(good.size())), "shorter than"},
        {"a chunk size past the end", patched(pgen + 4, 1u << 30), "past the end"},
        {"a table of part records", BuildFont(partRecords), "whole number"},
        {"no presets", BuildFont(noPresets), "no presets"},
        {"a preset zone naming a missing instrument", BuildFont(noInstrumentNamed),
         "names instrument", true},
        {"an instrument zone naming a missing sample", BuildFont(noSampleNamed), "names sample",
         true},
        {"bags going back", backwards, "goes back"},
        {"a bag past its table", patched(phdr + 8 + 38 * 4 + 24, 500), "points at"},
        {"a generator index past its table", patched(pbag + 8 + (pbagRecords - 1) * 4, 0xFFFF, 2),
         "points at"},
        {"a sample past the sample chunk", wrongSample, "outside the sample chunk", true},
        {"an igen table missing", patched(igen, 0x6E656778), "nine tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFontFile f;
        std::string why;
        const bool read = ReadSoundFont(ReaderOf(c.file), c.file.size(), f, why);
        EXPECT_EQ(read, c.readable) << why;
        // Files that can be read must be refused by the cut. Its notes reach the organ and, with
        // key 10, sample 0 through the piano's low zone, which are the places damaged in the
        // readable cases.
        if (read) {
            SoundFontCut cut;
            EXPECT_FALSE(CutSoundFont(f, Notes({{0, 5, 60, 60}, {0, 0, 10, 10}}),
                                      SampleData::Copied, cut, why));
        }
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }

    // Nothing of the music in a font of one organ, not even a stand-in.
    FontSpec organOnly;
    // Takes out Piano and Drums, and with them program 0 of bank 0. That program is the last
    // resort for a missing one, so program 40 finds nothing although two other presets remain.
    organOnly.presets.erase(organOnly.presets.begin(), organOnly.presets.begin() + 2);
    const Bytes organ = BuildFont(organOnly);
    SoundFontFile organParts;
    ASSERT_TRUE(ReadSoundFont(ReaderOf(organ), organ.size(), organParts, error)) << error;
    SoundFontCut cut;
    EXPECT_FALSE(
        CutSoundFont(organParts, Notes({{0, 40, 60, 60}}), SampleData::InPlace, cut, error));
    EXPECT_NE(error.find("none of the instruments"), std::string::npos) << error;

    // Notes that reach no sample.
    EXPECT_FALSE(CutSoundFont(parts, Notes({{128, 0, 50, 60}}), SampleData::InPlace, cut, error));
    // The same kit note passed in the first test beside a piano note. Alone it leaves a preset
    // without a single sample, which is refused.
    EXPECT_NE(error.find("reach no sample"), std::string::npos) << error;

    // Every truncation, with the RIFF size as it was and made to fit, and
    // bytes changed at random all over the preset data: read and cut or
    // refused, never more.
    for (size_t size = 0; size < good.size(); ++size) {
        Bytes shorter(good.begin(), good.begin() + std::ptrdiff_t(size));
        SoundFontFile f;
        // The RIFF size still tells the full length here, so not one of the shortened files may be
        // read.
        EXPECT_FALSE(ReadSoundFont(ReaderOf(shorter), size, f, error)) << size;
        // Below 8 bytes there is no whole size field to rewrite.
        if (size < 8) continue;
        // With a size that fits, the first check passes and the cut end falls inside some chunk or
        // table. Either result is accepted, so the outcome of the cut is not looked at.
        for (int i = 0; i < 4; ++i) shorter[4 + size_t(i)] = uint8_t((size - 8) >> (8 * i));
        SoundFontCut c;
        if (ReadSoundFont(ReaderOf(shorter), size, f, error))
            CutSoundFont(f, Notes({{0, 0, 70, 100}}), SampleData::Copied, c, error);
    }
    // A fixed seed gives the same 3000 damaged files in every run, so a failure can be repeated.
    std::mt19937 random(7);
    const size_t pdta = find("pdta");
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = good;
        // Up to four bytes are changed, from the list's own name to the end of the file, so chunk
        // ids and sizes are hit as well as records. A quarter of them become 255, which makes very
        // large indexes and sizes more frequent.
        for (int n = 0; n < 4; ++n)
            bad[pdta + random() % (good.size() - pdta)] =
                uint8_t(random() % 4 == 0 ? 0xFF : random());
        SoundFontFile f;
        SoundFontCut c;
        Bytes out;
        if (ReadSoundFont(ReaderOf(bad), bad.size(), f, error) &&
            CutSoundFont(f, Notes({{0, 0, 70, 100}, {0, 5, 60, 1}, {128, 0, 36, 9}}),
                         SampleData::Copied, c, error)) {
            // Once a cut has been accepted, its sample ranges must lie within the file, so copying
            // them may not fail.
            EXPECT_TRUE(SoundFontImage::Copied(ReaderOf(bad), f, c, out, error)) << error;
        }
    }
}

TEST(SoundFontCut, PresetsPlayedFollowEachChannelsBankAndProgram) {
    // The message is packed with the status in the lowest byte, then the key, then the velocity;
    // the channel counts from 0.
    auto on = [](int channel, int key, int vel) {
        return uint32_t(0x90 | channel) | uint32_t(key) << 8 | uint32_t(vel) << 16;
    };
    // On the second channel the bank comes after the program and no further program change
    // follows, yet the note at time 3 counts for bank 8, program 24. The tenth channel stays on
    // bank 128 whatever bank is selected.
    const std::vector<MidiEvent> events = {
        {0, on(0, 60, 100)},                   // program 0 before any change
        {1, 0xC0 | 1u | 24u << 8},             // channel 2 to program 24
        {2, 0xB0 | 1u | 0u << 8 | 8u << 16},   // and bank 8
        {3, on(1, 62, 90)},                    //
        {4, on(1, 64, 0)},                     // a note off as a note on
        {5, 0xC0 | 9u | 16u << 8},             // the kit 16 on the tenth channel
        {6, 0xB0 | 9u | 0u << 8 | 5u << 16},   // whose bank select is ignored
        {7, on(9, 36, 80)},                    //
        {8, 0x80 | 0u | 61u << 8 | 64u << 16}, // a plain note off
    };
    std::map<PresetId, NotesPlayed> played;
    AddPresetsPlayed(events, played);
    // The size is checked before the lookups below, because looking up a missing preset in the map
    // would add it.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_TRUE(played[(PresetId{0, 0})].test(NoteBit(60, 100)));
    // One note, not two: key 64 came with velocity 0 and so plays nothing.
    EXPECT_EQ(played[(PresetId{8, 24})].count(), 1u);
    EXPECT_TRUE(played[(PresetId{8, 24})].test(NoteBit(62, 90)));
    EXPECT_TRUE(played[(PresetId{128, 16})].test(NoteBit(36, 80)));
}

// --- The system's soundfonts and the game's pieces ------------------------------

std::vector<std::string> SystemFonts() {
    std::vector<std::string> fonts;
    for (const char* f :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (std::filesystem::is_regular_file(f)) fonts.emplace_back(f);
    return fonts;
}

std::vector<Bytes> GamePieces() {
    std::vector<Bytes> pieces;
    if (!PackOpen(SIRELLE_DATA_DIR "/Data/D001")) return pieces;
    for (const char* name : {"D001", "D002"}) {
        uint8_t* data = nullptr;
        size_t size = 0;
        // The entry is copied before its buffer is freed. The pointer starts as null for each
        // name, and freeing null does nothing, should a failed read leave it untouched.
        if (PackReadEntryFromFile(name, &data, &size)) pieces.emplace_back(data, data + size);
        std::free(data);
    }
    PackClose();
    return pieces;
}

// The same block sizes and event times as the game's synthesiser, on a
// synthesiser of its own holding `font` whole.
std::vector<float> RenderWhole(const std::string& font, const std::vector<MidiEvent>& events,
                               int frames, int block) {
    // Rate, gain and the event timing below must match the game's synthesiser, since the two
    // results are compared for exact equality: any difference in these would look like a fault of
    // the cut.
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int id = fluid_synth_sfload(synth, font.c_str(), 1);
    std::map<PresetId, NotesPlayed> played;
    AddPresetsPlayed(events, played);
    // With dynamic loading, samples are read when a preset is selected. Pinning loads those the
    // piece plays beforehand and keeps them loaded, so a program change in mid-piece finds them
    // ready.
    for (const auto& [p, notes] : played) fluid_synth_pin_preset(synth, id, p.bank, p.program);
    fluid_synth_system_reset(synth);
    std::vector<float> out;
    std::vector<float> left(512), right(512);
    uint64_t frame = 0;
    size_t next = 0;
    // Microseconds to frames, rounded down: 10,000 us is frame 441. Multiplying before dividing
    // keeps the fraction of a second.
    auto frameOf = [](uint64_t us) { return us * 44100 / 1000000; };
    // Whole blocks are rendered, so the length of the result matches `frames` only for a multiple
    // of `block`.
    for (int done = 0; done < frames; done += block) {
        int remaining = block;
        while (remaining > 0) {
            // Events due by now are sent before any sound is made, so a note takes part from its
            // own frame on. Several at one time go out in the order they are listed.
            while (next < events.size() && frameOf(events[next].timeUs) <= frame) {
                const uint32_t m = events[next++].message;
                const int ch = int(m & 0x0F), d1 = int(m >> 8 & 0x7F), d2 = int(m >> 16 & 0x7F);
                switch (m & 0xF0) {
                case 0x80:
                    fluid_synth_noteoff(synth, ch, d1);
                    break;
                case 0x90:
                    // A note on with velocity 0 is a note off in MIDI.
                    d2 ? fluid_synth_noteon(synth, ch, d1, d2) : fluid_synth_noteoff(synth, ch, d1);
                    break;
                case 0xB0:
                    fluid_synth_cc(synth, ch, d1, d2);
                    break;
                case 0xC0:
                    fluid_synth_program_change(synth, ch, d1);
                    break;
                case 0xE0:
                    // The bend has 14 bits, the low seven first: 0 and 64 give 8192, the middle
                    // position.
                    fluid_synth_pitch_bend(synth, ch, d1 | d2 << 7);
                    break;
                default:
                    break;
                }
            }
            uint64_t n = uint64_t(std::min(remaining, 512));
            // Stops short at the next event, so that it isn't late by up to a block. With an event
            // 300 frames into a block of 1024, the pieces written are 300, 512 and 212 frames. The
            // 512 above is the size of the two buffers.
            if (next < events.size()) n = std::min(n, frameOf(events[next].timeUs) - frame);
            n = std::max<uint64_t>(n, 1);
            fluid_synth_write_float(synth, int(n), left.data(), 0, 1, right.data(), 0, 1);
            for (uint64_t i = 0; i < n; ++i) {
                out.push_back(left[i]);
                out.push_back(right[i]);
            }
            frame += n;
            remaining -= int(n);
        }
    }
    // The synthesiser uses its settings as long as it lives, so it goes first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

TEST(SoundFontCut, TheGamesMusicOnTheSystemsSoundfontsSoundsAsOnTheWholeSet) {
    const std::vector<std::string> fonts = SystemFonts();
    const std::vector<Bytes> pieces = GamePieces();
    if (fonts.empty() || pieces.size() != 2) GTEST_SKIP() << "no system soundfont or no data";
    // Gathered over both pieces, because the music cuts its soundfont for all the pieces it has
    // been given, not just for the one playing.
    std::map<PresetId, NotesPlayed> played;
    std::vector<std::vector<MidiEvent>> sequences;
    for (const Bytes& piece : pieces) {
        std::vector<MidiEvent> events;
        ASSERT_TRUE(ParseMidiFile(piece.data(), piece.size(), events));
        AddPresetsPlayed(events, played);
        sequences.push_back(events);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); // the mixer's hook is set, never run
    for (const std::string& font : fonts) {
        SCOPED_TRACE(font);
        // The cut the synthesiser is handed holds every preset the pieces play.
        std::FILE* in = std::fopen(font.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::fseek(in, 0, SEEK_END);
        const long size = std::ftell(in);
        // The reader uses the open file, so it is closed only once the reading and cutting below
        // are done.
        SoundFontReader read = [in](uint64_t offset, void* into, size_t n) {
            return std::fseek(in, long(offset), SEEK_SET) == 0 && std::fread(into, 1, n, in) == n;
        };
        SoundFontFile parts;
        SoundFontCut cut;
        std::string error;
        ASSERT_TRUE(ReadSoundFont(read, uint64_t(size), parts, error)) << error;
        ASSERT_TRUE(CutSoundFont(parts, played, SampleData::InPlace, cut, error)) << error;
        std::fclose(in);
        std::vector<std::pair<int, int>> expected;
        for (const auto& [p, notes] : played) expected.emplace_back(p.bank, p.program);
        std::vector<std::pair<int, int>> kept;
        for (const PresetId& p : cut.kept) kept.emplace_back(p.bank, p.program);
        // Sorted so that the comparison is about which presets were kept, not about their order in
        // the font.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, expected) << "the General MIDI sets have every preset the pieces play";

        auto music = FluidMusic::Start(font, 44100, 2, AUDIO_F32SYS);
        ASSERT_NE(music, nullptr);
        const int title = music->Load(pieces[0].data(), pieces[0].size());
        const int game = music->Load(pieces[1].data(), pieces[1].size());
        ASSERT_GE(title, 0);
        ASSERT_GE(game, 0);
        EXPECT_TRUE(music->PresetsHeld().empty()) << "read at the first piece played, not before";
        music->Play(game, false);
        // The soundfont is read while this thread waits, for at most 30 seconds. Nothing is
        // rendered here in the meantime, so the comparison can start at the piece's first frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (music->PresetsHeld().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(music->PresetsHeld(), kept);

        // Four seconds of the game's piece, block by block as the mixer asks,
        // sample for sample what the whole set gives.
        constexpr int kBlock = 1024, kFrames = kBlock * 172;
        // Two floats a frame; each call below asks for 1024 frames, which is 8192 bytes.
        std::vector<float> cutOut(size_t(kFrames) * 2);
        for (int at = 0; at < kFrames; at += kBlock)
            music->Render(reinterpret_cast<uint8_t*>(cutOut.data() + size_t(at) * 2),
                          kBlock * 2 * int(sizeof(float)));
        music.reset();
        const std::vector<float> wholeOut = RenderWhole(font, sequences[1], kFrames, kBlock);
        ASSERT_EQ(wholeOut.size(), cutOut.size());
        // The energy of the whole set's sound is measured too, as two silent results would also
        // show no difference.
        double energy = 0, difference = 0;
        for (size_t i = 0; i < cutOut.size(); ++i) {
            energy += double(wholeOut[i]) * wholeOut[i];
            difference += double(cutOut[i] - wholeOut[i]) * (cutOut[i] - wholeOut[i]);
        }
        EXPECT_GT(energy / double(cutOut.size()), 1e-5) << "the piece is heard";
        EXPECT_EQ(difference, 0.0) << "the cut plays exactly as the whole set";
    }
}

// A piece handed over after the soundfont was read, with instruments the cut
// lacks: the soundfont is cut again for every piece.
TEST(SoundFontCut, APieceLoadedLaterHasTheSoundfontCutAgain) {
    const std::vector<std::string> fonts = SystemFonts();
    const std::vector<Bytes> pieces = GamePieces();
    if (fonts.empty() || pieces.size() != 2) GTEST_SKIP() << "no system soundfont or no data";
    std::map<PresetId, NotesPlayed> title, both;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<MidiEvent> events;
        ASSERT_TRUE(ParseMidiFile(pieces[i].data(), pieces[i].size(), events));
        // The first piece counts for both maps, so `both` can't be smaller than `title`, and a
        // smaller `title` means that the second piece brings presets of its own.
        if (i == 0) AddPresetsPlayed(events, title);
        AddPresetsPlayed(events, both);
    }
    ASSERT_LT(title.size(), both.size()) << "the game's piece plays instruments the title's lacks";
    auto ids = [](const std::map<PresetId, NotesPlayed>& played) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [p, notes] : played) out.emplace_back(p.bank, p.program);
        return out;
    };
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto music = FluidMusic::Start(fonts.front(), 44100, 2, AUDIO_F32SYS);
    ASSERT_NE(music, nullptr);
    const int first = music->Load(pieces[0].data(), pieces[0].size());
    music->Play(first, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (music->PresetsHeld().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(music->PresetsHeld(), ids(title));
    const int second = music->Load(pieces[1].data(), pieces[1].size());
    ASSERT_GE(second, 0);
    // Checked without waiting, unlike after Play: by the time Load returns, the new cut must be in
    // use.
    EXPECT_EQ(music->PresetsHeld(), ids(both));
    EXPECT_TRUE(music->Playing()) << "the title's piece plays on";
}

TEST(SoundFontCut, AHostileSoundfontLeavesTheMusicSilent) {
    const std::string dir = ::testing::TempDir() + "sirelle-soundfont-cut";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/bad.sf2";
    Bytes bad = BuildFont(FontSpec{});
    // These two low bytes make the size 65535 in a file of fewer than 2000 bytes.
    bad[4] = 0xFF; // the RIFF size far past the end
    bad[5] = 0xFF;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
    const std::vector<Bytes> pieces = GamePieces();
    if (pieces.empty()) GTEST_SKIP() << "no data";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto music = FluidMusic::Start(path, 44100, 2, AUDIO_F32SYS);
    ASSERT_NE(music, nullptr);
    const int piece = music->Load(pieces[0].data(), pieces[0].size());
    ASSERT_GE(piece, 0);
    music->Play(piece, true);
    // Filled with ones, so that the zeros expected at the end must have been written by Render.
    std::vector<float> out(2048, 1.0f);
    // The pauses give the reading of the bad file time to fail while blocks are being asked for.
    // The buffer is used again each time, so the check after the loop sees the last block.
    for (int i = 0; i < 50; ++i) {
        music->Render(reinterpret_cast<uint8_t*>(out.data()), int(out.size() * sizeof(float)));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(music->PresetsHeld().empty());
    EXPECT_TRUE(music->Playing()) << "the piece goes on, silent";
    // The music is ended before the folder with its soundfont is removed.
    music.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sirelle
