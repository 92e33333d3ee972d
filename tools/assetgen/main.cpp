// sirelle-assetgen: draws, composes and packs the game's data.
//
//   sirelle-assetgen OUT_DIR [--preview DIR]
//   sirelle-assetgen --icons DIR SIZE...
//
// Writes OUT_DIR/Data/D001 and OUT_DIR/Data/V001, then reads the archive
// back with the game's own reader and decoders to prove the game can use it.
// With --preview, also writes a PNG of every sheet and a contact sheet.
// With --icons, writes only the game's icon for the desktop, as
// DIR/<SIZE>x<SIZE>/apps/sirelle.png for each size.
#include "generate.h"
#include "icon.h"
#include "preview.h"

#include "audio/wav.h"
#include "data/bmp.h"
#include "data/pack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes through a temporary file and a rename, so an interrupted build
// never leaves half a file where the game looks.
bool WriteFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

struct EntryBuffer {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ~EntryBuffer() { std::free(data); }
};

// Reads every entry back through the game's reader and checks it against
// what was packed: names in order, pictures decoded to the same pixels,
// effects parsed by the game's WAV parser, maps of their exact sizes.
bool VerifyArchive(const std::string& path, const std::vector<sirelle::pack::Source>& entries,
                   const std::vector<assetgen::Sheet>& sheets) {
    if (!sirelle::PackOpen(path.c_str())) {
        std::fprintf(stderr, "sirelle-assetgen: the game cannot open %s\n", path.c_str());
        return false;
    }
    bool ok = sirelle::PackEntryCount() == int(entries.size());
    for (int i = 0; ok && i < sirelle::PackEntryCount(); ++i) {
        const std::string& name = entries[std::size_t(i)].name;
        ok = name == sirelle::PackEntryAt(i)->name;
        EntryBuffer entry;
        ok = ok && sirelle::PackReadEntry(name.c_str(), &entry.data, &entry.size) &&
             entry.size == entries[std::size_t(i)].bytes.size() &&
             std::memcmp(entry.data, entries[std::size_t(i)].bytes.data(), entry.size) == 0;
        if (ok && name[0] == 'A') {
            sirelle::WavSamples samples;
            ok = sirelle::ParseWav(entry.data, entry.size, samples) == sirelle::WavResult::Ok &&
                 sirelle::WavSampleCount(samples) > 0;
        } else if (ok && name[0] == 'B') {
            const assetgen::Sheet& sheet = assetgen::FindSheet(sheets, name);
            sirelle::PictRecord picture;
            ok = sirelle::DecodePict(picture, entry.data, entry.size) == sirelle::PictResult::Ok &&
                 picture.biWidth == sheet.Width() && picture.biHeight == sheet.Height() &&
                 picture.biBitCount == 24;
            for (int y = 0; ok && y < sheet.Height(); ++y)
                for (int x = 0; ok && x < sheet.Width(); ++x) {
                    const std::uint8_t* p =
                        picture.pixels + (std::size_t(y) * sheet.Width() + x) * 3;
                    const assetgen::Rgb c = sheet.Get(x, y);
                    ok = p[0] == c.b && p[1] == c.g && p[2] == c.r;
                }
            sirelle::FreePictPixels(picture);
        } else if (ok && name == "C001") {
            ok = entry.size == 480000;
        } else if (ok && name == "C002") {
            ok = entry.size == 6360;
        } else if (ok && name[0] == 'D') {
            ok = entry.size > 14 && std::memcmp(entry.data, "MThd", 4) == 0;
        }
        if (!ok)
            std::fprintf(stderr, "sirelle-assetgen: entry %s does not read back\n", name.c_str());
    }
    sirelle::PackClose();
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: sirelle-assetgen OUT_DIR [--preview DIR]\n"
                         "       sirelle-assetgen --icons DIR SIZE...\n");
    return 2;
}

int WriteIconFiles(int argc, char** argv) {
    if (argc < 4) return Usage();
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > 1024) return Usage();
        sizes.push_back(int(size));
    }
    std::string problem;
    if (!assetgen::WriteIcons(argv[2], sizes, problem)) {
        std::fprintf(stderr, "sirelle-assetgen: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--icons") == 0) return WriteIconFiles(argc, argv);
    if (argc != 2 && argc != 4) return Usage();
    std::string previewDir;
    if (argc == 4) {
        if (std::strcmp(argv[2], "--preview") != 0) return Usage();
        previewDir = argv[3];
    }
    try {
        const fs::path dataDir = fs::path(argv[1]) / "Data";
        fs::create_directories(dataDir);
        const std::vector<assetgen::Sheet> sheets = assetgen::DrawSheets();
        const std::vector<sirelle::pack::Source> entries = assetgen::ArchiveEntries(sheets);

        const fs::path archive = dataDir / "D001";
        if (!WriteFileAtomically(archive, sirelle::pack::Build(entries)) ||
            !WriteFileAtomically(dataDir / "V001", assetgen::VersionRecord())) {
            std::fprintf(stderr, "sirelle-assetgen: cannot write into %s\n", dataDir.c_str());
            return 1;
        }
        if (!VerifyArchive(archive.string(), entries, sheets)) return 1;

        if (!previewDir.empty()) {
            fs::create_directories(previewDir);
            if (!assetgen::WritePreviews(sheets, previewDir)) {
                std::fprintf(stderr, "sirelle-assetgen: cannot write the previews into %s\n",
                             previewDir.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sirelle-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
