/*
 * Builds a complete PNG in memory and then writes it to disk in one go. WritePng turns the pixels
 * into unfiltered RGB rows, deflates them with zlib and hands the header and the packed rows to
 * Chunk, which frames them with the help of PutBe32. The file is opened only after compression has
 * succeeded, so a failed compression leaves an existing file as it was.
 */
#include "png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace sirelle::sim {

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The CRC covers the type and the data but not the length, so `start` is taken after the length.
// Empty data still gives a 12-byte chunk, as IEND needs.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    PutBe32(out, uint32_t(crc));
}

} // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error) {
    // Each row: filter byte 0 (none), then R, G, B.
    const size_t rowBytes = 1 + 3 * size_t(width);
    std::vector<uint8_t> raw(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raw.data() + rowBytes * size_t(y);
        *row++ = 0;
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped: 0x00FF8040 becomes 255, 128, 64.
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            *row++ = uint8_t(p >> 16);
            *row++ = uint8_t(p >> 8);
            *row++ = uint8_t(p);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // compress2 replaces packedSize, at first the room available, with the length really used.
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        error = "cannot compress the picture";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !written) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace sirelle::sim
