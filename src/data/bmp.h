// The game's pictures: 24-bit (or 16-bit) BMP files from the resource archive,
// decoded into pixel buffers with the rows top-down.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sirelle {

// The two BMP headers as read, then the decoded pixels.
struct PictRecord {
    // File header.
    uint16_t bfType = 0; // "BM"
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
    // Info header.
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // made positive by the loader
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0; // 16 or 24 after a successful load
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0; // computed when the file gives 0
    uint32_t biXPelsPerMeter = 0;
    uint32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
    // Rows top-down, biWidth * bytes per pixel each, no padding: blue, green,
    // red for 24-bit pictures, the file's 2-byte pixels for 16-bit ones.
    uint8_t* pixels = nullptr;
};

constexpr uint16_t kBmpSignature = 0x4D42; // "BM"
constexpr int kBmpHeaderBytes = 54;
// No picture of the game comes near this; beyond it a header is damage.
constexpr int32_t kBmpMaxSide = 16384;

enum class PictResult {
    Ok,
    BadFileType,     // not "BM"
    Unsupported,     // a bit depth other than 16 or 24, or a size the data can't hold
    OutOfMemory,     // the pixel buffer
    OutOfMemoryFlip, // the copy for turning the rows over
};

// Where the rows of a BMP file held in memory lie, top row first.
struct PictRows {
    const uint8_t* top = nullptr;  // the top row
    ptrdiff_t stride = 0;          // from one row to the next one down
    size_t rowBytes = 0;           // biWidth * bytes per pixel
    const uint8_t* tail = nullptr; // a 16-bit picture's stated size beyond its rows
    size_t tailBytes = 0;
    const uint8_t* Row(int32_t y) const { return top + ptrdiff_t(y) * stride; }
};

// Reads and checks the headers of a whole BMP file held in memory, exactly as
// DecodePict does, and finds its rows without copying them. The record's
// pixels are not touched.
PictResult ParsePict(PictRecord& picture, const uint8_t* bytes, size_t size, PictRows& rows);

// Decodes a whole BMP file held in memory into the record. Pure: no archive,
// no messages; on failure the record's pixels are left as they were.
PictResult DecodePict(PictRecord& picture, const uint8_t* bytes, size_t size);

// Reads the picture `name` from the archive and decodes it. 1 on success, -1
// when the archive has no such entry (traced; the record is left as it was).
// A picture that can't be decoded ends the game with a fatal error naming it.
int LoadPict(PictRecord& picture, const char* name);

// What LoadPict makes of a read and its decoding: -1 (traced) when the entry
// was not read, 1 when the picture decoded, otherwise the fatal error that
// names the picture.
int ReportPict(const char* name, bool read, PictResult result);

void FreePictPixels(PictRecord& picture);

// Reverses the order of the rows in place. 0 when the temporary copy can't be
// allocated.
int FlipRows(uint8_t* pixels, size_t rowBytes, size_t rows);

} // namespace sirelle
