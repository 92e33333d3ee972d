// sirelle-soundfont-cut: writes a soundfont holding only the instruments the
// game's music plays, for the web build to ship.
//
//   sirelle-soundfont-cut ARCHIVE FONT OUT [ENTRY ...]
//
// Reads the pieces (the archive's entries D001 and D002 unless others are
// named) with the game's own reader, finds every instrument their notes
// sound on, and writes to OUT a soundfont of those presets, the zones of
// them the notes reach, their instruments and samples (copied, so OUT stands
// alone). Prints what it kept. Exit status 1 when the archive, a piece or
// the soundfont cannot be read or nothing of the music is in the soundfont,
// 2 for a bad command line.
#include "data/pack.h"
#include "platform/common/midi_sequence.h"
#include "platform/common/soundfont_cut.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int main(int argc, char** argv) {
    using namespace sirelle;
    if (argc < 4) {
        std::fprintf(stderr, "usage: sirelle-soundfont-cut ARCHIVE FONT OUT [ENTRY ...]\n");
        return 2;
    }
    const char* archive = argv[1];
    const char* fontPath = argv[2];
    const char* outPath = argv[3];
    std::vector<std::string> entries(argv + 4, argv + argc);
    if (entries.empty()) entries = {"D001", "D002"};

    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-soundfont-cut: %s is missing or damaged\n", archive);
        return 1;
    }
    std::map<PresetId, NotesPlayed> played;
    for (const std::string& name : entries) {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        std::vector<MidiEvent> events;
        const bool read = PackReadEntryFromFile(name.c_str(), &bytes, &size);
        const bool parsed = read && ParseMidiFile(bytes, size, events);
        std::free(bytes);
        if (!parsed) {
            std::fprintf(stderr, "sirelle-soundfont-cut: the piece %s in %s %s\n", name.c_str(),
                         archive, read ? "is not a MIDI file we read" : "cannot be read");
            return 1;
        }
        AddPresetsPlayed(events, played);
    }
    PackClose();

    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(fontPath, "rb"));
    if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) {
        std::fprintf(stderr, "sirelle-soundfont-cut: cannot open %s\n", fontPath);
        return 1;
    }
    const long size = std::ftell(in.get());
    const SoundFontReader read = [&in](uint64_t offset, void* into, size_t n) {
        return std::fseek(in.get(), long(offset), SEEK_SET) == 0 &&
               std::fread(into, 1, n, in.get()) == n;
    };
    SoundFontFile font;
    SoundFontCut cut;
    std::vector<uint8_t> file;
    std::string error;
    if (size < 0 || !ReadSoundFont(read, uint64_t(size), font, error) ||
        !CutSoundFont(font, played, SampleData::Copied, cut, error) ||
        !SoundFontImage::Copied(read, font, cut, file, error)) {
        std::fprintf(stderr, "sirelle-soundfont-cut: %s: %s\n", fontPath, error.c_str());
        return 1;
    }
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(outPath, "wb"));
    if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size() ||
        std::fclose(out.release()) != 0) {
        std::fprintf(stderr, "sirelle-soundfont-cut: cannot write %s\n", outPath);
        return 1;
    }
    std::printf("%s: %zu presets of %zu asked, %zu samples, %zu bytes (of %ld)\n", outPath,
                cut.kept.size(), played.size(), cut.samples.size(), file.size(), size);
    for (const PresetId& p : cut.kept) std::printf("  bank %d program %d\n", p.bank, p.program);
    return 0;
}
