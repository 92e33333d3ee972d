// sirelle-pack: looks into and builds the game's resource archives.
//
//   sirelle-pack list ARCHIVE
//   sirelle-pack extract ARCHIVE NAME OUTFILE
//   sirelle-pack create ARCHIVE NAME=FILE [NAME=FILE ...]   (entries compressed)
//
// Listing and extracting use the game's own reader, so what they show is
// what the game sees.
#include "data/pack.h"
#include "pack_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: sirelle-pack list ARCHIVE\n"
                         "       sirelle-pack extract ARCHIVE NAME OUTFILE\n"
                         "       sirelle-pack create ARCHIVE NAME=FILE [NAME=FILE ...]\n");
    return 2;
}

int List(const char* archive) {
    using namespace sirelle;
    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-pack: %s is missing or damaged\n", archive);
        return 1;
    }
    std::printf("%-31s %10s %10s %10s  %s\n", "name", "offset", "stored", "unpacked", "read");
    int bad = 0;
    for (int i = 0; i < PackEntryCount(); ++i) {
        const PackEntry* e = PackEntryAt(i);
        const std::string name(e->name, strnlen(e->name, sizeof e->name));
        size_t size = 0;
        const bool ok = PackReadEntry(name.c_str(), nullptr, &size);
        bad += ok ? 0 : 1;
        std::printf("%-31s %10u %10u %10u  %s\n", name.c_str(), e->offset, e->storedSize,
                    e->compressed ? e->unpackedSize : e->storedSize,
                    ok ? std::to_string(size).c_str() : "FAILED");
    }
    PackClose();
    return bad ? 1 : 0;
}

int Extract(const char* archive, const char* name, const char* outFile) {
    using namespace sirelle;
    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-pack: %s is missing or damaged\n", archive);
        return 1;
    }
    uint8_t* data = nullptr;
    size_t size = 0;
    const bool ok = PackReadEntry(name, &data, &size);
    PackClose();
    if (!ok) {
        std::fprintf(stderr, "sirelle-pack: no readable entry %s\n", name);
        return 1;
    }
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::free(data);
    if (!out.flush()) {
        std::fprintf(stderr, "sirelle-pack: cannot write %s\n", outFile);
        return 1;
    }
    return 0;
}

int Create(const char* archive, int count, char** pairs) {
    std::vector<sirelle::pack::Source> entries;
    for (int i = 0; i < count; ++i) {
        const char* eq = std::strchr(pairs[i], '=');
        if (!eq) return Usage();
        std::ifstream in(eq + 1, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sirelle-pack: cannot read %s\n", eq + 1);
            return 1;
        }
        entries.push_back({std::string(pairs[i], size_t(eq - pairs[i])),
                           {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                           true});
    }
    try {
        if (!sirelle::pack::Write(archive, entries)) {
            std::fprintf(stderr, "sirelle-pack: cannot write %s\n", archive);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sirelle-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "extract") == 0)
        return Extract(argv[2], argv[3], argv[4]);
    if (argc >= 3 && std::strcmp(argv[1], "create") == 0)
        return Create(argv[2], argc - 3, argv + 3);
    return Usage();
}
