// The soundfont reader and cutter on any bytes: read, cut for notes on many
// presets (every note of one of them), and the cut made both ways, the
// copied one written out and the in-place one read back whole; each either
// works or gives its error, within the buffer.
#include "platform/common/soundfont_cut.h"

#include <cstring>
#include <vector>

using namespace sirelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read one byte past the
    // end is seen.
    std::vector<uint8_t> bytes(data, data + size);
    const SoundFontReader read = [&bytes](uint64_t offset, void* into, size_t n) {
        if (offset > bytes.size() || n > bytes.size() - offset) return false;
        if (n > 0) std::memcpy(into, bytes.data() + offset, n);
        return true;
    };
    SoundFontFile font;
    std::string error;
    if (!ReadSoundFont(read, bytes.size(), font, error)) return 0;
    std::map<PresetId, NotesPlayed> played;
    for (int program = 0; program < 128; program += 5)
        played[PresetId{0, program}].set(NoteBit(40 + program % 40, 30 + program % 90));
    played[PresetId{128, 0}].set(NoteBit(36, 90));
    played[PresetId{0, 0}].set(); // every key at every velocity
    for (SampleData way : {SampleData::InPlace, SampleData::Copied}) {
        SoundFontCut cut;
        if (!CutSoundFont(font, played, way, cut, error)) continue;
        std::vector<uint8_t> file;
        if (way == SampleData::Copied) {
            SoundFontImage::Copied(read, font, cut, file, error);
        } else {
            const SoundFontImage image = SoundFontImage::InPlace(font, cut);
            if (image.Size() > bytes.size() + cut.pdta.size()) __builtin_trap();
            file.resize(size_t(image.Size()));
            if (!image.Read(read, 0, file.data(), file.size())) __builtin_trap();
        }
    }
    return 0;
}
