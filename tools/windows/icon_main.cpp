// sirelle-icon FILE: writes the game's window icon (the coin in its bubble)
// as a Windows .ico of five sizes (16, 24, 32, 48 and 256 pixels), for the
// Windows build's executable.
#include "shell/window.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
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
    // Every size Windows asks for: the small icon, the taskbar's, the
    // desktop's at each scale, and the large one of the file views.
    const int sizes[] = {16, 24, 32, 48, 256};
    const uint32_t count = uint32_t(std::size(sizes));
    std::vector<uint8_t> ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // an icon
    Put16(ico, uint16_t(count));
    std::vector<std::vector<uint8_t>> images;
    for (const int size : sizes) {
        std::vector<uint32_t> pixels(size_t(size) * size);
        sirelle::DrawGameIconAt(size, pixels.data());
        // A bitmap header of twice the height (colour and mask), the colour
        // rows bottom up with their alpha, then an empty mask.
        const uint32_t maskRow = (uint32_t(size) + 31) / 32 * 4;
        std::vector<uint8_t> image;
        Put32(image, 40);
        Put32(image, uint32_t(size));
        Put32(image, uint32_t(size) * 2);
        Put16(image, 1);
        Put16(image, 32);
        Put32(image, 0); // uncompressed
        Put32(image, uint32_t(size) * uint32_t(size) * 4);
        for (int i = 0; i < 4; ++i) Put32(image, 0);
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x) Put32(image, pixels[size_t(y) * size + x]);
        image.insert(image.end(), size_t(maskRow) * size, 0);
        images.push_back(std::move(image));
    }
    uint32_t at = 6 + 16 * count; // where the first image starts
    for (size_t i = 0; i < count; ++i) {
        ico.push_back(uint8_t(sizes[i] & 0xFF)); // 256 is written as 0
        ico.push_back(uint8_t(sizes[i] & 0xFF));
        ico.push_back(0); // no palette
        ico.push_back(0);
        Put16(ico, 1);  // planes
        Put16(ico, 32); // bits per pixel
        Put32(ico, uint32_t(images[i].size()));
        Put32(ico, at);
        at += uint32_t(images[i].size());
    }
    for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());

    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(ico.data(), 1, ico.size(), f) != ico.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "sirelle-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
