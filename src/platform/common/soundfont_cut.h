// A General MIDI soundfont (SF2) cut down to the instruments the game's two
// pieces play. A whole General MIDI set describes some two hundred presets;
// the synthesiser given all of them holds tens of megabytes of their
// description alone, and the web page downloads every sample. The cut keeps
// the presets asked for, the zones of them the pieces' notes can reach, and
// the instruments and samples those zones use, nothing else.
//
// Everything read from the file is checked before it is used: a damaged or
// hostile soundfont (truncated chunks, sizes past the end, indices out of
// range, no presets) gives an error saying what is wrong, never a crash, an
// unbounded allocation or a hang.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/common/midi_sequence.h"

namespace sirelle {

// A preset as a soundfont files it: its bank (128 holds the drum kits) and
// its program.
struct PresetId {
    int bank = 0;
    int program = 0;
    auto operator<=>(const PresetId&) const = default;
};

// The notes a piece plays on one preset: bit `key * 128 + velocity`.
using NotesPlayed = std::bitset<128 * 128>;
inline size_t NoteBit(int key, int velocity) {
    return size_t(key & 0x7F) * 128 + size_t(velocity & 0x7F);
}

// What a piece plays: each preset its notes sound on (each channel's bank
// and program as the events before the note set them, drum kits on the tenth
// channel), with the keys and velocities played on it. Added to `into`.
void AddPresetsPlayed(const std::vector<MidiEvent>& events, std::map<PresetId, NotesPlayed>& into);

// Reads `size` bytes at `offset` of the soundfont into `into`; false when
// they could not all be read.
using SoundFontReader = std::function<bool(uint64_t offset, void* into, size_t size)>;

// The parts of a soundfont file, read and checked by ReadSoundFont.
struct SoundFontFile {
    uint64_t size = 0;                     // the file's, as given
    uint64_t riffEnd = 0;                  // where the RIFF form ends
    uint64_t infoOffset = 0, infoSize = 0; // the INFO list, whole (its header included)
    uint64_t smplOffset = 0, smplSize = 0; // the 16-bit samples' bytes
    uint64_t sm24Offset = 0, sm24Size = 0; // the low bytes of 24-bit samples (0: none)
    uint64_t pdtaOffset = 0, pdtaSize = 0; // the preset data's list, whole
    // The preset data's tables, as they stand in the file.
    std::vector<uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

// Reads the file's chunks and its preset data, and checks the tables: every
// record whole, every table's indices in order and within the next table,
// at least one preset. False with `error` saying what is wrong.
bool ReadSoundFont(const SoundFontReader& read, uint64_t size, SoundFontFile& font,
                   std::string& error);

// How a cut's sample headers place their samples.
enum class SampleData {
    InPlace, // where they are in the original's sample chunk (it is read from there)
    Copied,  // packed one after the other in a sample chunk of the cut's own
};

struct SoundFontCut {
    std::vector<uint8_t> pdta;     // the cut's preset data, a whole LIST chunk
    std::vector<PresetId> kept;    // the presets it holds, in the file's order
    std::vector<uint32_t> samples; // the original's sample headers it keeps, in its order
    // With SampleData::Copied: the byte ranges of the original's sample
    // chunk (and of its sm24 chunk, at half the offsets) copied, in order,
    // each followed by the 46 silent sample points a sample ends with.
    struct Range {
        uint64_t start = 0, points = 0; // in sample points from the chunk's start
    };
    std::vector<Range> copied;
    uint64_t copiedPoints = 0; // the cut's sample chunk, in sample points
};

// Cuts `font` down to the presets in `played` (with the notes they play):
// those presets, each zone of theirs that one of the notes falls in (the
// global zones always), the instruments of those zones with their zones the
// same way, and the samples those use. A preset the font lacks is replaced
// by the one the synthesiser falls back on: bank 0 with the same program,
// then bank 0's program 0, or for a drum kit the standard kit (128, 0). False with `error` when
// nothing asked for is in the font, or when the tables the cut reaches are wrong.
bool CutSoundFont(const SoundFontFile& font, const std::map<PresetId, NotesPlayed>& played,
                  SampleData data, SoundFontCut& cut, std::string& error);

// A soundfont file made of pieces: ranges of the original file and bytes of
// our own, read as one file.
class SoundFontImage {
  public:
    struct Piece {
        uint64_t size = 0;
        uint64_t fileOffset = 0;    // where it lies in the original, when `bytes` is empty
        std::vector<uint8_t> bytes; // or its own bytes
    };
    // The original with its preset data replaced by the cut's (the samples
    // read in place, their offsets unchanged) and the RIFF size made right.
    static SoundFontImage InPlace(const SoundFontFile& font, const SoundFontCut& cut);
    // A file of its own: the original's INFO, the cut's copied samples and
    // its preset data. `read` reads the original.
    static bool Copied(const SoundFontReader& read, const SoundFontFile& font,
                       const SoundFontCut& cut, std::vector<uint8_t>& file, std::string& error);

    uint64_t Size() const { return size_; }
    // Reads `size` bytes at `offset` (the original's parts through `read`);
    // false past the end or when the original could not be read.
    bool Read(const SoundFontReader& read, uint64_t offset, void* into, size_t size) const;
    const std::vector<Piece>& Pieces() const { return pieces_; }

  private:
    std::vector<Piece> pieces_;
    uint64_t size_ = 0;
};

} // namespace sirelle
