/*
 * Lays an archive out as an 8-byte header, a zlib-compressed directory and then the entries'
 * stored bytes. Build walks the entries once and grows the directory and the data side by side, so
 * offsets count from the start of the data and do not depend on how small the directory packs.
 * Write saves that result in one piece.
 */
#include "pack_writer.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace sirelle::pack {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
    // Worst-case size; compress2 then overwrites it with the length really used, which the resize
    // below trims to.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress an entry");
    out.resize(size);
    return out;
}

std::vector<uint8_t> Build(const std::vector<Source>& entries) {
    std::vector<uint8_t> directory;
    std::vector<uint8_t> data;
    for (const Source& e : entries) {
        // Also keeps the memcpy below inside its 31-byte array.
        if (e.name.size() > 31) throw std::runtime_error("entry name too long: " + e.name);
        const std::vector<uint8_t> stored = e.compress ? Deflate(e.bytes) : e.bytes;
        PutU32(directory, uint32_t(data.size()));
        PutU32(directory, uint32_t(stored.size()));
        PutU32(directory, e.compress ? uint32_t(e.bytes.size()) : 0);
        // Each directory record takes 44 bytes: three 32-bit values (12), this flag (1) and the
        // name field (31).
        directory.push_back(e.compress ? 1 : 0);
        char name[31] = {};
        std::memcpy(name, e.name.data(), e.name.size());
        directory.insert(directory.end(), name, name + 31);
        data.insert(data.end(), stored.begin(), stored.end());
    }
    const std::vector<uint8_t> packedDirectory = Deflate(directory);
    std::vector<uint8_t> file;
    PutU32(file, uint32_t(packedDirectory.size()));
    PutU32(file, uint32_t(entries.size()));
    file.insert(file.end(), packedDirectory.begin(), packedDirectory.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

bool Write(const std::string& path, const std::vector<Source>& entries) {
    const std::vector<uint8_t> file = Build(entries);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out.flush());
}

} // namespace sirelle::pack
