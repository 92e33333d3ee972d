/*
 * Cuts a SoundFont down to the presets, instruments and samples that given notes reach.
 * AddPresetsPlayed gathers the notes per preset, ReadSoundFont loads the preset-data tables and
 * records where the sample data lies, and CutSoundFont follows the notes through preset zones and
 * instrument zones to samples, then writes renumbered tables. SoundFontImage turns the cut into a
 * file: InPlace describes the source with its preset data swapped, served by Read, and Copied
 * builds a new file with only the kept samples. CutSoundFont indexes the tables without checking
 * them again, so ReadSoundFont must have succeeded on the font first.
 */
#include "platform/common/soundfont_cut.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>

namespace sirelle {

namespace {

// Counted from 0, so General MIDI's channel 10, the drums, whose kits are looked up under bank
// 128.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// No General MIDI set's preset data comes near this; a file that says more
// is refused before anything is allocated for it.
constexpr uint64_t kMaxPresetData = 64ull << 20;
// The silent sample points that follow each sample in a sample chunk.
constexpr uint64_t kSampleGuard = 46;

// Record sizes of the preset data's tables.
constexpr size_t kPresetHeader = 38;
// Two 16-bit indices: the zone's first generator and its first modulator. The zone ends where the
// next bag's indices begin.
constexpr size_t kBag = 4;
constexpr size_t kModulator = 10;
// A 16-bit operator followed by a 16-bit amount, whose meaning depends on the operator.
constexpr size_t kGenerator = 4;
constexpr size_t kInstrument = 22;
constexpr size_t kSampleHeader = 46;

// Generators the cut looks at.
constexpr uint16_t kKeyRange = 43;
constexpr uint16_t kVelRange = 44;
// The generators that name a zone's target by number: an instrument in a preset zone, a sample in
// an instrument zone. These are the amounts the cut has to renumber.
constexpr uint16_t kInstrumentGen = 41;
constexpr uint16_t kSampleId = 53;

// Flags in a sample header's type. A ROM sample has no data in the file, so its positions are
// neither checked nor moved; a compressed one's start and end count bytes of the sample chunk, not
// points.
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kCompressedSample = 0x10;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Keeps the low 16 bits. The indices written for the cut fit, because its runs are a selection of
// the source's separate runs, which 16-bit indices already covered.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Append(std::vector<uint8_t>& out, const void* bytes, size_t n) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), b, b + n);
}
void AppendHeader(std::vector<uint8_t>& out, const char id[4], uint64_t size) {
    uint8_t h[8];
    std::memcpy(h, id, 4);
    Put32(h + 4, size);
    Append(out, h, 8);
}

// Bytes that are not printable ASCII become '?', so an error about a damaged chunk id stays
// readable.
std::string Id(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? char(p[i]) : '?';
    return s;
}

// A table of fixed-size records.
struct Table {
    // Borrowed, not owned: the vector must outlive the Table. Count rounds down, so CheckTables
    // refuses sizes that are not a whole number of records.
    const std::vector<uint8_t>* bytes;
    size_t record;
    size_t Count() const { return bytes->size() / record; }
    const uint8_t* At(size_t i) const { return bytes->data() + i * record; }
};

// Holds the caller's reader and error string by reference, so both must outlive it. Fail stores
// the message and returns false, which lets a check end with a single `return r.Fail(...)`.
struct Reading {
    const SoundFontReader& read;
    std::string& error;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    bool Bytes(uint64_t offset, void* into, size_t size) {
        if (size == 0) return true; // an empty table: nothing to read, maybe nowhere to put it
        if (!read(offset, into, size))
            return Fail("could not read " + std::to_string(size) + " bytes at offset " +
                        std::to_string(offset));
        return true;
    }
};

// The nine tables of the preset data, by name.
std::vector<uint8_t>* TableNamed(SoundFontFile& f, const uint8_t* id) {
    const std::pair<const char*, std::vector<uint8_t>*> tables[] = {
        {"phdr", &f.phdr}, {"pbag", &f.pbag}, {"pmod", &f.pmod},
        {"pgen", &f.pgen}, {"inst", &f.inst}, {"ibag", &f.ibag},
        {"imod", &f.imod}, {"igen", &f.igen}, {"shdr", &f.shdr}};
    for (const auto& [name, table] : tables)
        if (std::memcmp(id, name, 4) == 0) return table;
    return nullptr;
}

// Walks the chunks of a list's body [begin, end), calling `each` with the
// chunk's id, where its data starts and its size. Stops with an error when a
// chunk runs past the list.
template <typename Each>
bool WalkChunks(Reading& r, uint64_t begin, uint64_t end, const char* where, Each each) {
    uint64_t at = begin;
    // Needs begin <= end, since the subtraction is unsigned; the callers see to it by requiring a
    // RIFF end of at least 12 and a list of at least 4 bytes. Fewer than eight bytes left over
    // cannot hold a chunk header and are ignored.
    while (end - at >= 8) {
        uint8_t h[8];
        if (!r.Bytes(at, h, 8)) return false;
        const uint64_t size = Le32(h + 4);
        if (size > end - at - 8)
            return r.Fail("the chunk '" + Id(h) + "' at offset " + std::to_string(at) + " of " +
                          where + " says " + std::to_string(size) +
                          " bytes, past the end of what holds it");
        if (!each(h, at + 8, size)) return false;
        // Chunks start at even distances, and the pad byte is not part of the size: 5 bytes of
        // data at offset 100 put the next chunk at 100 + 8 + 5 + 1 = 114.
        at += 8 + size + (size & 1);
        if (at > end) break; // the last chunk's pad byte is missing: accepted
    }
    return true;
}

// A table's records and the indices into the next, as the format has them:
// each record's index at `field` starts its run in the next table, the runs
// in order, the last record (the terminal one) closing the last run within
// `nextCount` (or within `nextCount - 1` when the runs' records themselves
// need the record after them).
bool CheckRuns(Reading& r, const Table& t, size_t field, size_t nextCount, bool nextNeedsEnd,
               const char* name, const char* next) {
    // Since no index may go back, the last one is the largest, and testing it alone against the
    // limit bounds them all. Indices 0, 2, 5 give the runs [0, 2) and [2, 5), with 5 closing the
    // second.
    uint32_t previous = 0;
    for (size_t i = 0; i < t.Count(); ++i) {
        const uint32_t index = Le16(t.At(i) + field);
        if (index < previous)
            return r.Fail(std::string("the ") + name + " table's record " + std::to_string(i) +
                          " goes back in the " + next + " table (" + std::to_string(index) +
                          " after " + std::to_string(previous) + ")");
        previous = index;
    }
    // Bags are read in pairs, b and b + 1, so the closing index must name a bag that exists: with
    // 6 bags it may be at most 5. Generators and modulators are only read below the closing index,
    // which may equal their count.
    const size_t limit = nextNeedsEnd ? (nextCount == 0 ? 0 : nextCount - 1) : nextCount;
    if (t.Count() > 0 && previous > limit)
        return r.Fail(std::string("the ") + name + " table points at " + next + " record " +
                      std::to_string(previous) + " of " + std::to_string(nextCount));
    // An empty next table has limit 0, so indices that are all 0 pass the test above; yet record 0
    // would still be read as the closing bag.
    if (nextNeedsEnd && nextCount == 0)
        return r.Fail(std::string("the ") + next + " table is empty");
    return true;
}

bool CheckTables(Reading& r, const SoundFontFile& f) {
    const std::pair<const std::vector<uint8_t>*, std::pair<const char*, size_t>> sizes[] = {
        {&f.phdr, {"phdr", kPresetHeader}}, {&f.pbag, {"pbag", kBag}},
        {&f.pmod, {"pmod", kModulator}},    {&f.pgen, {"pgen", kGenerator}},
        {&f.inst, {"inst", kInstrument}},   {&f.ibag, {"ibag", kBag}},
        {&f.imod, {"imod", kModulator}},    {&f.igen, {"igen", kGenerator}},
        {&f.shdr, {"shdr", kSampleHeader}}};
    for (const auto& [table, what] : sizes)
        if (table->size() % what.second != 0)
            return r.Fail(std::string("the ") + what.first + " table's size " +
                          std::to_string(table->size()) + " is not a whole number of " +
                          std::to_string(what.second) + "-byte records");
    const Table phdr{&f.phdr, kPresetHeader}, pbag{&f.pbag, kBag}, inst{&f.inst, kInstrument},
        ibag{&f.ibag, kBag};
    // Two records are the least that is useful: one real and the terminal one. CutSoundFont
    // subtracts the terminal record from each count and relies on this.
    if (phdr.Count() < 2) return r.Fail("the soundfont has no presets");
    if (inst.Count() < 2) return r.Fail("the soundfont has no instruments");
    if (f.shdr.size() / kSampleHeader < 2) return r.Fail("the soundfont has no samples");
    // Offset 24 of a preset header and 20 of an instrument hold the first bag; offsets 0 and 2 of
    // a bag hold the first generator and first modulator. Once these pass, runs can be followed
    // through the tables with no further bounds checks. The targets that generators name are not
    // covered here; CutSoundFont checks those as it meets them.
    return CheckRuns(r, phdr, 24, pbag.Count(), true, "phdr", "pbag") &&
           CheckRuns(r, pbag, 0, f.pgen.size() / kGenerator, false, "pbag", "pgen") &&
           CheckRuns(r, pbag, 2, f.pmod.size() / kModulator, false, "pbag", "pmod") &&
           CheckRuns(r, inst, 20, ibag.Count(), true, "inst", "ibag") &&
           CheckRuns(r, ibag, 0, f.igen.size() / kGenerator, false, "ibag", "igen") &&
           CheckRuns(r, ibag, 2, f.imod.size() / kModulator, false, "ibag", "imod");
}

// The notes played, as sorted bit numbers.
std::vector<uint16_t> NoteList(const NotesPlayed& notes) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i]) out.push_back(uint16_t(i));
    return out;
}

// A zone's key and velocity ranges (the whole range where it gives none).
struct ZoneRange {
    int keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
    bool Holds(uint16_t note) const {
        // A note is packed as key * 128 + velocity: 7780 is key 60 at velocity 100. Both bounds of
        // each range are inclusive.
        const int key = note >> 7, vel = note & 0x7F;
        return key >= keyLo && key <= keyHi && vel >= velLo && vel <= velHi;
    }
};

// Refers to its bag in the source tables instead of holding the generators, so CopyZone needs
// those same tables to copy it.
struct Zone {
    size_t bag = 0;
    ZoneRange range;
    bool global = false;
    int target = -1; // the instrument or sample it names, or -1
};

// The zones of the bags [first, end) of a preset or an instrument, with
// what each names through `targetGen`.
std::vector<Zone> ZonesOf(const Table& bags, const std::vector<uint8_t>& gens, size_t first,
                          size_t end, uint16_t targetGen) {
    std::vector<Zone> zones;
    for (size_t b = first; b < end; ++b) {
        Zone z;
        z.bag = b;
        // Reads the bag after the zone's own, which for the last zone of a table is the terminal
        // bag; CheckRuns has made sure that it exists.
        const size_t g0 = Le16(bags.At(b)), g1 = Le16(bags.At(b + 1));
        for (size_t g = g0; g < g1; ++g) {
            const uint8_t* gen = gens.data() + g * kGenerator;
            const uint16_t oper = Le16(gen);
            if (oper == kKeyRange) {
                // A range's amount is two bytes, low bound first: 36 and 59 cover keys 36 to 59.
                // If a zone repeats a generator, the later one wins.
                z.range.keyLo = gen[2];
                z.range.keyHi = gen[3];
            } else if (oper == kVelRange) {
                z.range.velLo = gen[2];
                z.range.velHi = gen[3];
            } else if (oper == targetGen) {
                z.target = Le16(gen + 2);
            }
        }
        // Only a first zone without a target is global; a later one names
        // nothing to play and never sounds.
        z.global = z.target < 0 && b == first;
        if (z.target >= 0 || z.global) zones.push_back(z);
    }
    return zones;
}

// Copies the zone's generators and modulators into the cut's tables, with
// its target renumbered.
void CopyZone(const Table& bags, const std::vector<uint8_t>& gens, const std::vector<uint8_t>& mods,
              const Zone& z, uint16_t targetGen, int newTarget, std::vector<uint8_t>& outBags,
              std::vector<uint8_t>& outGens, std::vector<uint8_t>& outMods) {
    uint8_t bag[kBag];
    // Written before the zone's records are appended, because the bag holds where they start: the
    // lengths the output tables have now.
    Put16(bag, uint32_t(outGens.size() / kGenerator));
    Put16(bag + 2, uint32_t(outMods.size() / kModulator));
    Append(outBags, bag, kBag);
    const size_t g0 = Le16(bags.At(z.bag)), g1 = Le16(bags.At(z.bag + 1));
    for (size_t g = g0; g < g1; ++g) {
        uint8_t gen[kGenerator];
        std::memcpy(gen, gens.data() + g * kGenerator, kGenerator);
        // Only the target is rewritten. A global zone has no such generator, so the -1 passed for
        // it is never stored.
        if (Le16(gen) == targetGen) Put16(gen + 2, uint32_t(newTarget));
        Append(outGens, gen, kGenerator);
    }
    // Modulators carry no instrument or sample number, so the zone's run is copied byte for byte
    // and in order.
    const size_t m0 = Le16(bags.At(z.bag) + 2), m1 = Le16(bags.At(z.bag + 1) + 2);
    Append(outMods, mods.data() + m0 * kModulator, (m1 - m0) * kModulator);
}

// Writes no pad byte and so needs data of even length. Each of the nine record sizes is even,
// which makes every table even too.
void AppendChunk(std::vector<uint8_t>& out, const char id[4], const std::vector<uint8_t>& data) {
    AppendHeader(out, id, data.size());
    Append(out, data.data(), data.size());
}

} // namespace

// Adds to `into` without clearing it, so several pieces can be gathered into one map. Banks and
// programs start afresh on each call, and a note counts for the pair in force when it comes, so
// the events must be in time order.
void AddPresetsPlayed(const std::vector<MidiEvent>& events, std::map<PresetId, NotesPlayed>& into) {
    std::array<int, 16> bank{};
    std::array<int, 16> program{};
    bank[kDrumChannel] = kDrumBank;
    for (const MidiEvent& e : events) {
        const int status = int(e.message & 0xF0);
        const int channel = int(e.message & 0x0F);
        const int d1 = int(e.message >> 8 & 0x7F);
        const int d2 = int(e.message >> 16 & 0x7F);
        // Only controller 0 selects the bank here, and the drum channel stays on bank 128 whatever
        // it is sent. A note-on with velocity 0 is a note-off and plays nothing, so it is not
        // recorded.
        if (status == 0xB0 && d1 == 0 && channel != kDrumChannel)
            bank[size_t(channel)] = d2;
        else if (status == 0xC0)
            program[size_t(channel)] = d1;
        else if (status == 0x90 && d2 > 0)
            into[PresetId{bank[size_t(channel)], program[size_t(channel)]}].set(NoteBit(d1, d2));
    }
}

bool ReadSoundFont(const SoundFontReader& read, uint64_t size, SoundFontFile& font,
                   std::string& error) {
    // Cleared first, so nothing of an earlier font remains. After a failure it may be partly
    // filled and must not be cut.
    font = SoundFontFile{};
    font.size = size;
    Reading r{read, error};
    uint8_t h[12];
    if (size < 12) return r.Fail("the file is too short to be a soundfont");
    if (!r.Bytes(0, h, 12)) return false;
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "sfbk", 4) != 0)
        return r.Fail("the file is not a soundfont (no RIFF 'sfbk' form)");
    // The RIFF size leaves out its own 8-byte header. The sum is 64-bit, so a size near 4 GiB does
    // not wrap. Bytes of the file beyond this end are ignored.
    font.riffEnd = 8 + uint64_t(Le32(h + 4));
    if (font.riffEnd > size)
        return r.Fail("the file is " + std::to_string(size) + " bytes, shorter than the " +
                      std::to_string(font.riffEnd) + " its RIFF header says");
    if (font.riffEnd < 12) return r.Fail("the RIFF form is too short to be a soundfont");

    bool sawInfo = false, sawSamples = false, sawPresets = false;
    const bool walked = WalkChunks(
        r, 12, font.riffEnd, "the file", [&](const uint8_t* id, uint64_t at, uint64_t length) {
            // Chunks other than lists are passed over, as are lists of an unknown type and any
            // INFO list after the first.
            if (std::memcmp(id, "LIST", 4) != 0) return true;
            if (length < 4)
                return r.Fail("a LIST chunk at offset " + std::to_string(at - 8) +
                              " is too short to hold its type");
            uint8_t type[4];
            if (!r.Bytes(at, type, 4)) return false;
            if (std::memcmp(type, "INFO", 4) == 0 && !sawInfo) {
                sawInfo = true;
                // `at` is where the data starts, so the list begins 8 bytes earlier. Offset and
                // size both take in that header, which lets Copied take the list over whole; the
                // pad byte is not counted.
                font.infoOffset = at - 8;
                font.infoSize = 8 + length;
                return true;
            }
            if (std::memcmp(type, "sdta", 4) == 0) {
                if (sawSamples) return r.Fail("the soundfont has two sample lists");
                sawSamples = true;
                // The walk starts 4 bytes in, past the list's type, which the length test above
                // has shown to be there.
                return WalkChunks(r, at + 4, at + length, "the sample list",
                                  [&](const uint8_t* sub, uint64_t subAt, uint64_t subLength) {
                                      if (std::memcmp(sub, "smpl", 4) == 0) {
                                          font.smplOffset = subAt;
                                          font.smplSize = subLength;
                                      } else if (std::memcmp(sub, "sm24", 4) == 0) {
                                          font.sm24Offset = subAt;
                                          font.sm24Size = subLength;
                                      }
                                      return true;
                                  });
            }
            if (std::memcmp(type, "pdta", 4) == 0) {
                if (sawPresets) return r.Fail("the soundfont has two preset-data lists");
                sawPresets = true;
                // Tested before any table is resized, so a damaged length cannot cause a huge
                // allocation.
                if (length > kMaxPresetData)
                    return r.Fail("the preset data says " + std::to_string(length) +
                                  " bytes, more than any soundfont's");
                font.pdtaOffset = at - 8;
                font.pdtaSize = 8 + length;
                // Tells tables apart by address, so an empty table still counts as seen; its size
                // alone could not show that.
                std::set<std::vector<uint8_t>*> seen;
                return WalkChunks(r, at + 4, at + length, "the preset data",
                                  [&](const uint8_t* sub, uint64_t subAt, uint64_t subLength) {
                                      std::vector<uint8_t>* table = TableNamed(font, sub);
                                      if (!table) return true;
                                      if (!seen.insert(table).second)
                                          return r.Fail("the preset data has two '" + Id(sub) +
                                                        "' tables");
                                      table->resize(size_t(subLength));
                                      return r.Bytes(subAt, table->data(), table->size());
                                  }) &&
                       (seen.size() == 9 ||
                        r.Fail("the preset data lacks some of its nine tables (it has " +
                               std::to_string(seen.size()) + ")"));
            }
            return true;
        });
    if (!walked) return false;
    if (!sawPresets) return r.Fail("the soundfont has no preset data");
    // Offset 0 can stand for not found, as the data of a real chunk starts well after the 12-byte
    // RIFF header.
    if (!sawSamples || font.smplOffset == 0) return r.Fail("the soundfont has no sample chunk");
    return CheckTables(r, font);
}

bool CutSoundFont(const SoundFontFile& font, const std::map<PresetId, NotesPlayed>& played,
                  SampleData data, SoundFontCut& cut, std::string& error) {
    cut = SoundFontCut{};
    // An empty reader: the cut works on tables already in memory and uses `r` only to report
    // errors.
    const SoundFontReader none;
    Reading r{none, error};
    const Table phdr{&font.phdr, kPresetHeader}, pbag{&font.pbag, kBag},
        inst{&font.inst, kInstrument}, ibag{&font.ibag, kBag}, shdr{&font.shdr, kSampleHeader};
    // Without the terminal records, so these counts are also the first invalid preset, instrument
    // and sample numbers.
    const size_t presets = phdr.Count() - 1, instruments = inst.Count() - 1,
                 samples = shdr.Count() - 1;

    // The presets asked for (or their stand-ins) and the notes played on each.
    std::map<PresetId, size_t> byId;
    // Offset 22 of the header is the bank and 20 the program. `emplace` keeps the first preset
    // where two share both numbers.
    for (size_t i = 0; i < presets; ++i)
        byId.emplace(PresetId{Le16(phdr.At(i) + 22), Le16(phdr.At(i) + 20)}, i);
    std::map<size_t, NotesPlayed> presetNotes;
    for (const auto& [id, notes] : played) {
        // As the synthesiser falls back: a kit to the standard kit, an
        // instrument to its program in bank 0, then to bank 0's first.
        const PresetId standIns[] = {
            id, id.bank == kDrumBank ? PresetId{kDrumBank, 0} : PresetId{0, id.program},
            id.bank == kDrumBank ? PresetId{kDrumBank, 0} : PresetId{}};
        for (const PresetId& standIn : standIns) {
            const auto found = byId.find(standIn);
            if (found == byId.end()) continue;
            presetNotes[found->second] |= notes;
            break;
        }
    }
    if (presetNotes.empty()) return r.Fail("none of the instruments the music plays is in it");

    // The preset zones the notes reach, and the notes reaching each instrument.
    std::map<size_t, std::vector<Zone>> presetZones;
    // Sets of notes, since several zones and presets can lead to one instrument; it must keep what
    // any of them needs.
    std::map<size_t, std::set<uint16_t>> instrumentNotes;
    for (const auto& [p, notes] : presetNotes) {
        const std::vector<uint16_t> list = NoteList(notes);
        std::vector<Zone>& kept = presetZones[p];
        for (const Zone& z : ZonesOf(pbag, font.pgen, Le16(phdr.At(p) + 24),
                                     Le16(phdr.At(p + 1) + 24), kInstrumentGen)) {
            // Kept without looking at the notes: a global zone plays nothing itself but gives
            // defaults to the zones after it, so it also has to stay first.
            if (z.global) {
                kept.push_back(z);
                continue;
            }
            if (size_t(z.target) >= instruments)
                return r.Fail("a zone of preset " + std::to_string(p) + " names instrument " +
                              std::to_string(z.target) + " of " + std::to_string(instruments));
            // Only notes inside the preset zone's ranges go on to its instrument: a zone for keys
            // 0 to 59 does not pass on key 60, so the instrument's zones for key 60 are not kept
            // on its account.
            std::set<uint16_t> reached;
            for (uint16_t n : list)
                if (z.range.Holds(n)) reached.insert(n);
            if (reached.empty()) continue;
            kept.push_back(z);
            instrumentNotes[size_t(z.target)].insert(reached.begin(), reached.end());
        }
    }

    // The instrument zones those notes reach, and their samples.
    std::map<size_t, std::vector<Zone>> instrumentZones;
    // Ordered, so the samples keep the file's order when they are numbered anew.
    std::set<size_t> sampleSet;
    for (const auto& [i, notes] : instrumentNotes) {
        std::vector<Zone>& kept = instrumentZones[i];
        for (const Zone& z : ZonesOf(ibag, font.igen, Le16(inst.At(i) + 20),
                                     Le16(inst.At(i + 1) + 20), kSampleId)) {
            if (!z.global) {
                if (size_t(z.target) >= samples)
                    return r.Fail("a zone of instrument " + std::to_string(i) + " names sample " +
                                  std::to_string(z.target) + " of " + std::to_string(samples));
                // One note within the zone's ranges is enough to keep it. A zone that none reaches
                // is dropped, and its sample with it unless another kept zone names that sample.
                if (std::none_of(notes.begin(), notes.end(),
                                 [&z](uint16_t n) { return z.range.Holds(n); }))
                    continue;
                sampleSet.insert(size_t(z.target));
            }
            kept.push_back(z);
        }
    }

    if (sampleSet.empty()) return r.Fail("the music's notes reach no sample of it");
    // The samples, checked against the sample chunk, with their new places.
    const uint64_t points = font.smplSize / 2;
    std::map<size_t, size_t> newSample;
    std::vector<uint8_t> outShdr;
    // Numbers all the samples before any header is written, because a sample may link to one that
    // comes later. `cut.samples` maps the other way, from new number to old.
    for (size_t s : sampleSet) {
        newSample[s] = cut.samples.size();
        cut.samples.push_back(uint32_t(s));
    }
    for (size_t s : sampleSet) {
        uint8_t h[kSampleHeader];
        std::memcpy(h, shdr.At(s), kSampleHeader);
        const uint16_t type = Le16(h + 44);
        const uint64_t start = Le32(h + 20), end = Le32(h + 24);
        if (!(type & kRomSample)) {
            // Two bytes make a point, so a plain sample's end may be at most half the chunk's
            // size, while a compressed one's is a byte position and may reach the full size.
            const uint64_t limit = (type & kCompressedSample) ? font.smplSize : points;
            if (start > end || end > limit)
                return r.Fail("sample " + std::to_string(s) + " lies outside the sample chunk (" +
                              std::to_string(start) + " to " + std::to_string(end) + " of " +
                              std::to_string(limit) + ")");
            // Otherwise the sample data stays where it is in the file, and so the positions in the
            // header stay as they are.
            if (data == SampleData::Copied) {
                if (type & kCompressedSample)
                    return r.Fail("sample " + std::to_string(s) +
                                  " is compressed; only plain samples can be copied");
                // Moves the sample to the end of what is copied so far. One at 1000 to 1500 copied
                // first shifts by -1000 to 0 to 500, and with 46 guard points after it the next
                // starts at 546.
                const int64_t shift = int64_t(cut.copiedPoints) - int64_t(start);
                auto moved = [shift](uint32_t v) {
                    // Loop points are not checked against the sample, so one that would land
                    // outside 32 bits becomes 0 instead of wrapping round.
                    const int64_t m = int64_t(v) + shift;
                    return m < 0 || m > int64_t(UINT32_MAX) ? uint64_t(0) : uint64_t(m);
                };
                Put32(h + 20, moved(uint32_t(start)));
                Put32(h + 24, moved(uint32_t(end)));
                Put32(h + 28, moved(Le32(h + 28)));
                Put32(h + 32, moved(Le32(h + 32)));
                // Copied writes the ranges in this order, each with its guard points; the
                // positions just stored hold only as long as both sides do the same.
                cut.copied.push_back({start, end - start});
                cut.copiedPoints += end - start + kSampleGuard;
                if (cut.copiedPoints > UINT32_MAX)
                    return r.Fail("the cut's samples would not fit a sample chunk");
            }
        }
        // The link names a partner sample, such as the other side of a stereo pair, by its old
        // number. It becomes the new number, or 0 when the partner was not kept.
        const uint16_t link = Le16(h + 42);
        const auto linked = newSample.find(link);
        Put16(h + 42, linked == newSample.end() ? 0 : uint32_t(linked->second));
        Append(outShdr, h, kSampleHeader);
    }
    {
        uint8_t terminal[kSampleHeader] = {};
        std::memcpy(terminal, "EOS", 3);
        Append(outShdr, terminal, kSampleHeader);
    }

    // The instruments, renumbered in the file's order.
    std::vector<uint8_t> outInst, outIbag, outImod, outIgen;
    std::map<size_t, size_t> newInstrument;
    for (const auto& [i, zones] : instrumentZones) {
        // The right side is evaluated first, so the size is taken before the new entry is added,
        // and the first instrument gets 0.
        newInstrument[i] = newInstrument.size();
        uint8_t h[kInstrument];
        std::memcpy(h, inst.At(i), kInstrument);
        // The instrument's first bag is the number of bags written so far, so this has to come
        // before its zones are copied.
        Put16(h + 20, uint32_t(outIbag.size() / kBag));
        Append(outInst, h, kInstrument);
        for (const Zone& z : zones)
            CopyZone(ibag, font.igen, font.imod, z, kSampleId,
                     z.global ? -1 : int(newSample[size_t(z.target)]), outIbag, outIgen, outImod);
    }

    // The presets, in the file's order.
    std::vector<uint8_t> outPhdr, outPbag, outPmod, outPgen;
    for (const auto& [p, zones] : presetZones) {
        uint8_t h[kPresetHeader];
        std::memcpy(h, phdr.At(p), kPresetHeader);
        Put16(h + 24, uint32_t(outPbag.size() / kBag));
        Append(outPhdr, h, kPresetHeader);
        cut.kept.push_back(PresetId{Le16(h + 22), Le16(h + 20)});
        for (const Zone& z : zones) {
            // A global zone's target of -1 becomes a huge key that is not in the map, so `target`
            // may only be followed for the other zones.
            const auto target = newInstrument.find(size_t(z.target));
            if (!z.global && target == newInstrument.end()) continue;
            CopyZone(pbag, font.pgen, font.pmod, z, kInstrumentGen,
                     z.global ? -1 : int(target->second), outPbag, outPgen, outPmod);
        }
    }

    // Each table's terminal record.
    auto terminalBag = [](std::vector<uint8_t>& bags, const std::vector<uint8_t>& gens,
                          const std::vector<uint8_t>& mods) {
        // Closes the last zone's runs at the current table lengths, so it must run after the last
        // zone is copied and before the tables get their own terminal records.
        uint8_t bag[kBag];
        Put16(bag, uint32_t(gens.size() / kGenerator));
        Put16(bag + 2, uint32_t(mods.size() / kModulator));
        Append(bags, bag, kBag);
    };
    uint8_t eop[kPresetHeader] = {}, eoi[kInstrument] = {};
    std::memcpy(eop, "EOP", 3);
    // Taken before the terminal bag is added, so the index names that very bag and closes the last
    // preset's run.
    Put16(eop + 24, uint32_t(outPbag.size() / kBag));
    Append(outPhdr, eop, kPresetHeader);
    terminalBag(outPbag, outPgen, outPmod);
    std::memcpy(eoi, "EOI", 3);
    Put16(eoi + 20, uint32_t(outIbag.size() / kBag));
    Append(outInst, eoi, kInstrument);
    terminalBag(outIbag, outIgen, outImod);
    // The new bytes are zero, which makes an all-zero terminal record. The terminal bags above
    // already point at it.
    for (std::vector<uint8_t>* gens : {&outPgen, &outIgen}) gens->resize(gens->size() + kGenerator);
    for (std::vector<uint8_t>* mods : {&outPmod, &outImod}) mods->resize(mods->size() + kModulator);

    std::vector<uint8_t>& out = cut.pdta;
    // The size is 0 for now and is filled in at the end, once all the tables are in.
    AppendHeader(out, "LIST", 0);
    Append(out, "pdta", 4);
    AppendChunk(out, "phdr", outPhdr);
    AppendChunk(out, "pbag", outPbag);
    AppendChunk(out, "pmod", outPmod);
    AppendChunk(out, "pgen", outPgen);
    AppendChunk(out, "inst", outInst);
    AppendChunk(out, "ibag", outIbag);
    AppendChunk(out, "imod", outImod);
    AppendChunk(out, "igen", outIgen);
    AppendChunk(out, "shdr", outShdr);
    Put32(out.data() + 4, out.size() - 8);
    return true;
}

// Needs a cut made without SampleData::Copied, as the source's sample chunk is kept and the
// headers must still point into it. Nothing is read here; the image is only a list of pieces.
SoundFontImage SoundFontImage::InPlace(const SoundFontFile& font, const SoundFontCut& cut) {
    SoundFontImage image;
    // An empty stretch adds no piece, for instance when the preset data is the last thing in the
    // file.
    auto fromFile = [&image](uint64_t from, uint64_t to) {
        if (to > from) image.pieces_.push_back(Piece{to - from, from, {}});
    };
    // The replaced stretch takes in the pad byte of an odd-sized list. The minimum covers a file
    // that ends without that byte.
    const uint64_t pdtaEnd =
        std::min(font.riffEnd, font.pdtaOffset + font.pdtaSize + (font.pdtaSize & 1));
    const uint64_t size = font.riffEnd - (pdtaEnd - font.pdtaOffset) + cut.pdta.size();
    Piece header{8, 0, {'R', 'I', 'F', 'F', 0, 0, 0, 0}};
    Put32(header.bytes.data() + 4, size - 8);
    image.pieces_.push_back(std::move(header));
    fromFile(8, font.pdtaOffset);
    image.pieces_.push_back(Piece{cut.pdta.size(), 0, cut.pdta});
    fromFile(pdtaEnd, font.riffEnd);
    image.size_ = size;
    return image;
}

bool SoundFontImage::Copied(const SoundFontReader& read, const SoundFontFile& font,
                            const SoundFontCut& cut, std::vector<uint8_t>& file,
                            std::string& error) {
    Reading r{read, error};
    file.clear();
    // The size is written as 0 and set by the last step, when the whole length is known.
    AppendHeader(file, "RIFF", 0);
    Append(file, "sfbk", 4);
    if (font.infoSize > 0) {
        const size_t at = file.size();
        file.resize(at + size_t(font.infoSize));
        if (!r.Bytes(font.infoOffset, file.data() + at, size_t(font.infoSize))) return false;
        // The stored INFO size leaves out the pad byte, so one is added when needed to start the
        // next list at an even offset.
        if (file.size() & 1) file.push_back(0);
    } else {
        // The smallest INFO list: only the format version, 2 and 1. Its size of 16 is 4 for the
        // type, 8 for the `ifil` header and 4 for the version.
        const uint8_t info[] = {'L', 'I', 'S', 'T', 16, 0, 0, 0, 'I', 'N', 'F', 'O',
                                'i', 'f', 'i', 'l', 4,  0, 0, 0, 2,   0,   1,   0};
        Append(file, info, sizeof info);
    }
    // The `sm24` chunk holds one extra low byte per point. It is used only if it covers every
    // point of the sample chunk; otherwise the copy has 16-bit samples.
    const bool has24 = font.sm24Size > 0 && font.sm24Size >= font.smplSize / 2;
    const uint64_t smplBytes = cut.copiedPoints * 2;
    // Here the pad byte counts in the chunk's size: 547 points give 548 bytes, matched by the byte
    // pushed after the ranges.
    const uint64_t sm24Bytes = has24 ? cut.copiedPoints + (cut.copiedPoints & 1) : 0;
    // 4 for the list's type and 8 for the `smpl` header, then the data, and the same again for
    // `sm24` when present.
    AppendHeader(file, "LIST", 4 + 8 + smplBytes + (has24 ? 8 + sm24Bytes : 0));
    Append(file, "sdta", 4);
    AppendHeader(file, "smpl", smplBytes);
    for (const SoundFontCut::Range& range : cut.copied) {
        const size_t at = file.size();
        file.resize(at + size_t(range.points * 2));
        if (range.points > 0 &&
            !r.Bytes(font.smplOffset + range.start * 2, file.data() + at, size_t(range.points * 2)))
            return false;
        // The added bytes are zero, which is silence. Their number has to match the guard points
        // counted in `copiedPoints`.
        file.resize(file.size() + size_t(kSampleGuard * 2));
    }
    if (has24) {
        AppendHeader(file, "sm24", sm24Bytes);
        for (const SoundFontCut::Range& range : cut.copied) {
            const size_t at = file.size();
            file.resize(at + size_t(range.points));
            if (range.points > 0 &&
                !r.Bytes(font.sm24Offset + range.start, file.data() + at, size_t(range.points)))
                return false;
            file.resize(file.size() + size_t(kSampleGuard));
        }
        if (file.size() & 1) file.push_back(0);
    }
    // Already a complete LIST chunk with its header, and of even length, so it goes in as it is.
    Append(file, cut.pdta.data(), cut.pdta.size());
    Put32(file.data() + 4, file.size() - 8);
    return true;
}

bool SoundFontImage::Read(const SoundFontReader& read, uint64_t offset, void* into,
                          size_t size) const {
    // The first test keeps the subtraction in the second from wrapping, and subtracting avoids a
    // sum that could overflow. A read is served whole or refused; there are no short reads.
    if (offset > size_ || size > size_ - offset) return false;
    auto* out = static_cast<uint8_t*>(into);
    uint64_t pieceStart = 0;
    for (const Piece& p : pieces_) {
        const uint64_t pieceEnd = pieceStart + p.size;
        if (size == 0) break;
        if (offset < pieceEnd) {
            // For an image made by InPlace, 10 bytes at offset 6 take 2 from the 8-byte header
            // piece and carry on at offset 8 with the next piece.
            const uint64_t within = offset - pieceStart;
            const size_t n = size_t(std::min<uint64_t>(size, p.size - within));
            // A piece with bytes of its own is served from memory; an empty `bytes` marks a
            // stretch of the source file, read at its own offset there.
            if (!p.bytes.empty())
                std::memcpy(out, p.bytes.data() + within, n);
            else if (!read(p.fileOffset + within, out, n))
                return false;
            out += n;
            offset += n;
            size -= n;
        }
        pieceStart = pieceEnd;
    }
    return size == 0;
}

} // namespace sirelle
