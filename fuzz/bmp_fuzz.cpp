// The BMP decoder on any bytes, then the way the game uses a picture it
// accepted: read from the archive and written into a sprite sheet, cut off
// at each edge of the sheet.
#include "fuzz_support.h"

#include "data/bmp.h"
#include "data/pack.h"
#include "gfx/pictures.h"
#include "pack_writer.h"

#include <cstdlib>
#include <vector>

using namespace sirelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read past its end is seen.
    std::vector<uint8_t> bytes(data, data + size);
    PictRecord picture;
    const PictResult result = DecodePict(picture, bytes.data(), bytes.size());
    if (result != PictResult::Ok) {
        if (picture.pixels) std::abort(); // left as it was
        return 0;
    }
    // What a decoded picture promises its users.
    if (!picture.pixels || (picture.biBitCount != 16 && picture.biBitCount != 24) ||
        picture.biWidth <= 0 || picture.biHeight <= 0 || picture.biWidth > kBmpMaxSide ||
        picture.biHeight > kBmpMaxSide)
        std::abort();
    // Every byte of the rows is there to be read.
    const size_t rowBytes = size_t(picture.biWidth) * size_t(picture.biBitCount / 8);
    const size_t pixelBytes = rowBytes * size_t(picture.biHeight);
    volatile uint8_t touch = 0;
    for (size_t i = 0; i < pixelBytes; i += 61) touch = picture.pixels[i];
    touch = picture.pixels[pixelBytes - 1];
    (void)touch;
    FreePictPixels(picture);

    // The same bytes as an archive entry drawn into a small sheet, at its
    // corner, hanging over its top-left and over its bottom-right.
    static const std::string path = fuzz::ScratchFolder() + "/D001";
    static Surface sheet{40, 24, decltype(Surface::pixels)(40 * 24), 0, false, {}};
    if (!pack::Write(path, {{"B001", bytes, false}}) || !PackOpen(path.c_str())) std::abort();
    WinDrawPict("B001", 0, 0, 0, 0, &sheet);
    WinDrawPict("B001", -7, -5, 0, 0, &sheet);
    WinDrawPict("B001", sheet.width - 3, sheet.height - 2, 0, 0, &sheet);
    PackClose();
    return 0;
}
