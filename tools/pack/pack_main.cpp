// sirelle-pack: looks into and builds the game's resource archives.
//
//   sirelle-pack list ARCHIVE
//   sirelle-pack extract ARCHIVE NAME OUTFILE
//   sirelle-pack extract ARCHIVE FOLDER          (every entry, one file each)
//   sirelle-pack create ARCHIVE FOLDER           (every file, named as the file)
//   sirelle-pack create ARCHIVE NAME=FILE [NAME=FILE ...]
//
// Entries are written compressed. Listing and extracting use the game's own
// reader, so what they show is what the game sees.
#include "data/pack.h"
#include "pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns 2 so that callers can write "return Usage()" and the exit status tells a malformed
// command line from work that failed, which gives 1.
int Usage() {
    std::fprintf(stderr, "usage: sirelle-pack list ARCHIVE\n"
                         "       sirelle-pack extract ARCHIVE NAME OUTFILE\n"
                         "       sirelle-pack extract ARCHIVE FOLDER\n"
                         "       sirelle-pack create ARCHIVE FOLDER\n"
                         "       sirelle-pack create ARCHIVE NAME=FILE [NAME=FILE ...]\n");
    return 2;
}

// Reads each entry as well as printing its directory record, so one bad entry shows as FAILED in
// its row while the rest are still listed. The exit status is 1 if any entry failed.
int List(const char* archive) {
    using namespace sirelle;
    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-pack: %s is missing or damaged\n", archive);
        return 1;
    }
    std::printf("%-31s %10s %10s %10s %10s  %s\n", "name", "offset", "stored", "unpacked",
                "compressed", "read");
    int bad = 0;
    for (int i = 0; i < PackEntryCount(); ++i) {
        const PackEntry* e = PackEntryAt(i);
        // The name field has a fixed size, and strnlen stops at its end even if no terminating
        // zero is found there.
        const std::string name(e->name, strnlen(e->name, sizeof e->name));
        size_t size = 0;
        const bool ok = PackReadEntry(name.c_str(), nullptr, &size);
        bad += ok ? 0 : 1;
        // An uncompressed entry repeats its stored size under "unpacked". The last column is the
        // size the reader reported, so it can be compared with the size in the directory record.
        std::printf("%-31s %10u %10u %10u %10s  %s\n", name.c_str(), e->offset, e->storedSize,
                    e->compressed ? e->unpackedSize : e->storedSize, e->compressed ? "yes" : "no",
                    ok ? std::to_string(size).c_str() : "FAILED");
    }
    PackClose();
    return bad ? 1 : 0;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // The stream buffers, so an error such as a full disk may only surface at the flush. A failed
    // open also ends up here, because the stream stays in its failed state through the write.
    if (out.flush()) return true;
    std::fprintf(stderr, "sirelle-pack: cannot write %s\n", path.c_str());
    return false;
}

int Extract(const char* archive, const char* name, const char* outFile) {
    using namespace sirelle;
    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-pack: %s is missing or damaged\n", archive);
        return 1;
    }
    uint8_t* data = nullptr;
    size_t size = 0;
    // On success the buffer belongs to this function. It is still used after PackClose and must be
    // released with std::free, not delete.
    const bool ok = PackReadEntry(name, &data, &size);
    PackClose();
    if (!ok) {
        std::fprintf(stderr, "sirelle-pack: no readable entry %s\n", name);
        return 1;
    }
    const bool written = WriteFile(outFile, data, size);
    std::free(data);
    return written ? 0 : 1;
}

// An entry name that is safe as a file name inside the folder: no path
// separators, no "." or "..", nothing hidden.
bool PlainFileName(const std::string& name) {
    // The empty test comes first so that name[0] is a real character. The leading dot rules out
    // ".", ".." and hidden names at once, and the search rejects names such as "a/b".
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}

// Unlike Extract, this carries on past an entry it cannot use: failures are counted in bad and the
// exit status becomes 1 at the end.
int ExtractAll(const char* archive, const std::filesystem::path& folder) {
    using namespace sirelle;
    if (!PackOpen(archive)) {
        std::fprintf(stderr, "sirelle-pack: %s is missing or damaged\n", archive);
        return 1;
    }
    std::error_code error;
    // The error is not tested here. If the folder could not be made, the writes into it fail below
    // and are counted there.
    std::filesystem::create_directories(folder, error);
    int bad = 0;
    for (int i = 0; i < PackEntryCount(); ++i) {
        const PackEntry* e = PackEntryAt(i);
        const std::string name(e->name, strnlen(e->name, sizeof e->name));
        // The name comes from the archive and is about to be joined to the folder. An absolute
        // name would replace the folder in that join, so the check has to come before any write.
        if (!PlainFileName(name)) {
            std::fprintf(stderr, "sirelle-pack: skipping the entry \"%s\": not a plain file name\n",
                         name.c_str());
            ++bad;
            continue;
        }
        uint8_t* data = nullptr;
        size_t size = 0;
        if (!PackReadEntry(name.c_str(), &data, &size)) {
            std::fprintf(stderr, "sirelle-pack: no readable entry %s\n", name.c_str());
            ++bad;
            continue;
        }
        bad += WriteFile((folder / name).string(), data, size) ? 0 : 1;
        std::free(data);
    }
    PackClose();
    return bad ? 1 : 0;
}

// Failure can arrive as a false return or as an exception; both become a message and exit status
// 1.
int Write(const char* archive, const std::vector<sirelle::pack::Source>& entries) {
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

// Appends one entry, so the order of calls is the order in the list given to the writer. On
// failure the list is left as it was.
bool ReadSource(const std::string& name, const std::string& path,
                std::vector<sirelle::pack::Source>& entries) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sirelle-pack: cannot read %s\n", path.c_str());
        return false;
    }
    // Stream buffer iterators copy the raw bytes; formatted input would skip whitespace.
    entries.push_back(
        {name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, true});
    return true;
}

int Create(const char* archive, int count, char** pairs) {
    std::vector<sirelle::pack::Source> entries;
    for (int i = 0; i < count; ++i) {
        // The split is at the first '=', so a path may contain more of them: "A001=x=y.wav" gives
        // the name "A001" and the path "x=y.wav". The archive is not written until all the sources
        // have been read.
        const char* eq = std::strchr(pairs[i], '=');
        if (!eq) return Usage();
        if (!ReadSource(std::string(pairs[i], size_t(eq - pairs[i])), eq + 1, entries)) return 1;
    }
    return Write(archive, entries);
}

// Every regular file of the folder, in name order (the game's own order:
// the effects, the pictures, the maps, the music), named as the file.
int CreateFromFolder(const char* archive, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // If the folder cannot be opened, the iterator starts at its end, the loop does nothing and
    // the error is reported below. Subfolders are skipped, not descended into.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file(error)) names.push_back(item.path().filename().string());
    if (error) {
        std::fprintf(stderr, "sirelle-pack: cannot read the folder %s\n", folder.c_str());
        return 1;
    }
    // Directory iteration has no specified order. The comparison is by character, so "A10" would
    // come before "A2"; numbers need leading zeros to sort by value.
    std::sort(names.begin(), names.end());
    std::vector<sirelle::pack::Source> entries;
    for (const std::string& name : names)
        if (!ReadSource(name, (folder / name).string(), entries)) return 1;
    return Write(archive, entries);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "extract") == 0)
        return Extract(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "extract") == 0) return ExtractAll(argv[2], argv[3]);
    // A folder and a single NAME=FILE pair both give argc 4, and the '=' decides: "create out
    // A001=x.wav" falls through to Create. A folder whose path contains '=' is therefore taken as
    // a pair.
    if (argc == 4 && std::strcmp(argv[1], "create") == 0 && !std::strchr(argv[3], '='))
        return CreateFromFolder(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "create") == 0)
        return Create(argv[2], argc - 3, argv + 3);
    return Usage();
}
