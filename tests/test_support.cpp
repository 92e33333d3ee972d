/*
 * Gives tests a throwaway working directory, whole-file byte access, BMP images built byte by byte
 * and a minimal archive. A ScratchDir has to come before WriteMenuMapsArchive for the archive to
 * land in it, since its constructor moves the whole process and the archive path is relative.
 * Nested ones must end in reverse order to restore the right directory.
 */
#include "test_support.h"

#include "data/menu_maps.h"
#include "pack_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace sirelle::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    previous_ = fs::current_path();
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("sirelle-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
    fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
    // Failures go to ec because a destructor must not throw, and the later steps still run.
    std::error_code ec;
    fs::current_path(previous_, ec);
    // Removal needs owner rights, which a test may have taken off this folder; entries inside it
    // keep theirs.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    // A file that cannot be opened gives an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> MakeBmp(const BmpShape& s,
                             const std::function<uint32_t(int x, int y)>& pixel) {
    const int rows = s.height < 0 ? -s.height : s.height;
    const int width = std::max(s.width, 0); // the header may say otherwise
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits needs 9, stored as 12.
    const int rowBytes = ((width * s.bits / 8) + 3) & ~3;
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    put(s.signature, 2);
    put(uint32_t(54 + rowBytes * rows), 4);
    put(0, 4); // reserved
    put(54, 4);
    put(40, 4);
    put(uint32_t(s.width), 4);
    put(uint32_t(s.height), 4);
    put(1, 2);
    put(uint32_t(s.bits), 2);
    put(0, 4);
    put(s.sizeImage, 4);
    for (int i = 0; i < 4; ++i) put(0, 4); // resolution and palette counts
    for (int stored = 0; stored < rows; ++stored) {
        const int y = s.height < 0 ? stored : rows - 1 - stored; // bottom-up by default
        std::vector<uint8_t> row(size_t(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel ? pixel(x, y) : (7u << 16 | uint32_t(y) << 8 | uint32_t(x));
            const int bytes = s.bits / 8;
            // Low byte first, so 0x070102 is stored as 02 01 07; at 16 bits only the low two bytes
            // go in.
            for (int i = 0; i < bytes && i < 3; ++i)
                row[size_t(x * bytes + i)] = uint8_t(v >> (8 * i));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    // The header still gives the uncut size. cutBytes must not exceed the file's length, or the
    // subtraction wraps.
    b.resize(b.size() - size_t(s.cutBytes));
    return b;
}

void WriteMenuMapsArchive() {
    fs::create_directories("Data");
    const std::vector<pack::Source> entries = {
        {"C001", std::vector<uint8_t>(kHitMapBytes, 0), true},
        {"C002", std::vector<uint8_t>(kButtonMaskBytes, 0), true},
    };
    if (!pack::Write("Data/D001", entries)) throw std::runtime_error("cannot write Data/D001");
}

} // namespace sirelle::test
