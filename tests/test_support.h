// Helpers shared by the tests: a scratch working directory, and a headless
// platform installed as the platform of the test.
#pragma once

#include "core/process.h"
#include "data/settings.h"
#include "platform/headless/headless_platform.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sirelle::test {

// Runs the test inside a fresh empty folder (Settings/ and Data/ are looked
// up relative to the working directory) and goes back afterwards.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// A BMP file in memory. Pixel (x, y), y counted from the top, gets the
// colour pixel(x, y) = 0xRRGGBB (24-bit) or its low 16 bits (16-bit); by
// default blue x, green y, red 7.
struct BmpShape {
    int width = 4;
    int height = 2; // negative: stored top-down
    int bits = 24;
    uint32_t sizeImage = 0;
    uint16_t signature = 0x4D42; // "BM"
    int cutBytes = 0;            // taken off the end of the file
};
std::vector<uint8_t> MakeBmp(const BmpShape& shape,
                             const std::function<uint32_t(int x, int y)>& pixel = {});

// Writes Data/D001 (relative to the working directory) holding only the two
// menu maps, all zero: the least archive the game runs with (no pictures,
// sounds or music).
void WriteMenuMapsArchive();

// A quiet headless platform installed for the test's lifetime.
struct InstalledPlatform {
    HeadlessPlatform platform;
    InstalledPlatform() {
        platform.quiet = true;
        ResetProcessFlags();
        SetPlatform(&platform);
    }
    ~InstalledPlatform() { SetPlatform(nullptr); }
};

} // namespace sirelle::test
