// sirelle-icon FILE: writes the game's window icon (the coin in its bubble)
// as a Windows .ico, for the Windows build's executable.
#include "shell/window.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sirelle-icon FILE.ico\n");
        return 2;
    }
    using sirelle::kIconSize;
    uint32_t pixels[kIconSize * kIconSize];
    sirelle::DrawGameIcon(pixels);

    const uint32_t maskRow = (kIconSize + 31) / 32 * 4;
    const uint32_t imageBytes = 40 + kIconSize * kIconSize * 4 + maskRow * kIconSize;
    std::vector<uint8_t> ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // an icon
    Put16(ico, 1); // one image
    ico.push_back(uint8_t(kIconSize));
    ico.push_back(uint8_t(kIconSize));
    ico.push_back(0); // no palette
    ico.push_back(0);
    Put16(ico, 1);  // planes
    Put16(ico, 32); // bits per pixel
    Put32(ico, imageBytes);
    Put32(ico, 6 + 16); // where the image starts
    // The image: a bitmap header of twice the height (colour and mask),
    // the colour rows bottom up with their alpha, then an empty mask.
    Put32(ico, 40);
    Put32(ico, kIconSize);
    Put32(ico, kIconSize * 2);
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, 0); // uncompressed
    Put32(ico, kIconSize * kIconSize * 4);
    for (int i = 0; i < 4; ++i) Put32(ico, 0);
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; ++x) Put32(ico, pixels[y * kIconSize + x]);
    ico.insert(ico.end(), size_t(maskRow) * kIconSize, 0);

    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(ico.data(), 1, ico.size(), f) != ico.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "sirelle-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
