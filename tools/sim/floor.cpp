/*
 * Times zlib alone on an archive's compressed entries. The file is read into memory, the pack
 * module supplies the directory, and each entry's place and sizes are copied out before the
 * archive is closed. The timed loop then works from memory, so reading the file is not in the
 * figure. The streams point into the file buffer, which has to stay alive and unchanged until the
 * last run.
 */
#include "floor.h"

#include "core/bytes.h"
#include "data/pack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include <zlib.h>

namespace sirelle::sim {

int PrintInflateFloor(const std::string& archivePath, int runs) {
    std::ifstream in(archivePath, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The header is 8 bytes, and its first four are read below.
    if (file.size() < 8 || !PackOpen(archivePath.c_str())) {
        std::fprintf(stderr, "sirelle-sim: cannot read the archive %s\n", archivePath.c_str());
        return 1;
    }
    // The stored bytes of every compressed entry, straight from the file.
    struct Stream {
        const uint8_t* bytes;
        uLong size;
        uLong unpacked;
    };
    std::vector<Stream> streams;
    // The header's first value is the packed directory's length: with 100 there, the data starts
    // at byte 108.
    const uint64_t dataStart = 8 + uint64_t(LoadLE32(file.data()));
    for (int i = 0; i < PackEntryCount(); ++i) {
        const PackEntry& e = *PackEntryAt(i);
        if (!e.compressed) continue;
        const uint64_t start = dataStart + e.offset;
        // Testing start first keeps the subtraction from wrapping. An entry reaching past the
        // file's end is left out of the time and the counts.
        if (start > file.size() || e.storedSize > file.size() - start) continue;
        streams.push_back({file.data() + start, e.storedSize, e.unpackedSize});
    }
    PackClose();

    // The buffers are taken once and kept over the runs, so the best run
    // measures inflation alone, not the memory's first touch.
    std::vector<std::vector<uint8_t>> outputs;
    for (const Stream& stream : streams) outputs.emplace_back(std::max<uLong>(stream.unpacked, 1));
    double best = 0;
    uint64_t total = 0;
    for (int run = 0; run < runs; ++run) {
        // Reset for each run, so the printed byte count is that of one run, not a sum.
        total = 0;
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < streams.size(); ++i) {
            // uncompress takes the buffer's room here and puts the written length in its place, so
            // it is set anew each time.
            uLongf length = streams[i].unpacked;
            if (uncompress(outputs[i].data(), &length, streams[i].bytes, streams[i].size) == Z_OK)
                total += length;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (run == 0 || ms < best) best = ms;
    }
    std::printf("bench floor inflate_ms=%.1f entries=%zu unpacked_bytes=%llu\n", best,
                streams.size(), (unsigned long long)total);
    return 0;
}

} // namespace sirelle::sim
