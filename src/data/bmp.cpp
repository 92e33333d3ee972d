#include "data/bmp.h"

#include "core/bytes.h"
#include "core/process.h"
#include "data/pack.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace sirelle {

namespace {

void ReadHeaders(PictRecord& p, const uint8_t* b) {
    p.bfType = LoadLE16(b + 0);
    p.bfSize = LoadLE32(b + 2);
    p.bfReserved1 = LoadLE16(b + 6);
    p.bfReserved2 = LoadLE16(b + 8);
    p.bfOffBits = LoadLE32(b + 10);
    p.biSize = LoadLE32(b + 14);
    p.biWidth = int32_t(LoadLE32(b + 18));
    p.biHeight = int32_t(LoadLE32(b + 22));
    p.biPlanes = LoadLE16(b + 26);
    p.biBitCount = LoadLE16(b + 28);
    p.biCompression = LoadLE32(b + 30);
    p.biSizeImage = LoadLE32(b + 34);
    p.biXPelsPerMeter = LoadLE32(b + 38);
    p.biYPelsPerMeter = LoadLE32(b + 42);
    p.biClrUsed = LoadLE32(b + 46);
    p.biClrImportant = LoadLE32(b + 50);
}

} // namespace

PictResult ParsePict(PictRecord& picture, const uint8_t* bytes, size_t size, PictRows& rows) {
    if (size < 2 || LoadLE16(bytes) != kBmpSignature) {
        if (size >= 2) picture.bfType = LoadLE16(bytes);
        return PictResult::BadFileType;
    }
    if (size < size_t(kBmpHeaderBytes)) return PictResult::Unsupported;
    ReadHeaders(picture, bytes);

    // A negative height means the rows are stored top-down.
    bool topDown = false;
    if (picture.biHeight < 0) {
        if (picture.biHeight == INT32_MIN) return PictResult::Unsupported;
        picture.biHeight = -picture.biHeight;
        topDown = true;
    }
    const int32_t width = picture.biWidth;
    const int32_t height = picture.biHeight;
    const int bits = picture.biBitCount;
    // Only a record of the header: worked out in wrapping arithmetic, so that
    // a nonsense header gives a nonsense value rather than an overflow.
    if (picture.biSizeImage == 0)
        picture.biSizeImage =
            uint32_t(uint64_t(int64_t(height)) * uint64_t(int64_t(width)) * uint64_t(bits) / 8);
    if (bits != 16 && bits != 24) return PictResult::Unsupported;
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide)
        return PictResult::Unsupported;

    // In the file each row is padded to a multiple of four bytes; every
    // picture of the game has rows that need none, and other widths are read
    // with their padding skipped.
    const size_t rowBytes = size_t(width) * size_t(bits / 8);
    const size_t fileRowBytes = (rowBytes + 3) & ~size_t(3);
    const size_t available = size - size_t(kBmpHeaderBytes);
    const size_t imageBytes = rowBytes * size_t(height);
    // A header that claims more than the file holds is refused rather than read
    // past the end of the buffer.
    if (fileRowBytes * size_t(height - 1) + rowBytes > available) return PictResult::Unsupported;
    // A 16-bit picture keeps its stated image size; it must cover the rows.
    size_t bufferBytes = imageBytes;
    if (bits == 16) {
        if (picture.biSizeImage < imageBytes || picture.biSizeImage > available)
            return PictResult::Unsupported;
        bufferBytes = picture.biSizeImage;
    }
    const uint8_t* data = bytes + kBmpHeaderBytes;
    rows.top = topDown ? data : data + fileRowBytes * size_t(height - 1);
    rows.stride = topDown ? ptrdiff_t(fileRowBytes) : -ptrdiff_t(fileRowBytes);
    rows.rowBytes = rowBytes;
    rows.tail = data + imageBytes;
    rows.tailBytes = bufferBytes - imageBytes;
    return PictResult::Ok;
}

PictResult DecodePict(PictRecord& picture, const uint8_t* bytes, size_t size) {
    PictRows rows;
    PictRecord parsed = picture;
    parsed.pixels = nullptr;
    const PictResult parse = ParsePict(parsed, bytes, size, rows);
    parsed.pixels = picture.pixels;
    picture = parsed;
    if (parse != PictResult::Ok) return parse;

    // The rows are kept top-down without padding; what a 16-bit picture's
    // stated size holds beyond them comes along as it is.
    const size_t imageBytes = rows.rowBytes * size_t(picture.biHeight);
    auto* pixels = static_cast<uint8_t*>(std::malloc(imageBytes + rows.tailBytes));
    if (!pixels) return PictResult::OutOfMemory;
    if (rows.stride == ptrdiff_t(rows.rowBytes)) {
        std::memcpy(pixels, rows.top, imageBytes);
    } else {
        for (int32_t y = 0; y < picture.biHeight; ++y)
            std::memcpy(pixels + size_t(y) * rows.rowBytes, rows.Row(y), rows.rowBytes);
    }
    if (rows.tailBytes > 0) std::memcpy(pixels + imageBytes, rows.tail, rows.tailBytes);
    FreePictPixels(picture);
    picture.pixels = pixels;
    return PictResult::Ok;
}

int LoadPict(PictRecord& picture, const char* name) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &bytes, &size)) return ReportPict(name, false, PictResult::Ok);
    // Nothing reads the file's bytes once they are decoded, so they go at once.
    const PictResult result = DecodePict(picture, bytes, size);
    std::free(bytes);
    return ReportPict(name, true, result);
}

int ReportPict(const char* name, bool read, PictResult result) {
    if (!read) {
        Trace("Failed to load %s\n", name);
        return -1;
    }
    const char* reason = nullptr;
    switch (result) {
    case PictResult::Ok:
        return 1;
    case PictResult::BadFileType:
        reason = "Bad file type.\n";
        break;
    case PictResult::Unsupported:
        reason = "Unsupported format.\n";
        break;
    case PictResult::OutOfMemory:
        reason = "Out of memory.\n";
        break;
    case PictResult::OutOfMemoryFlip:
        reason = "Out of memory: 2\n";
        break;
    }
    FatalError(std::string("Failed to load ") + name + ".\n" + reason);
}

void FreePictPixels(PictRecord& picture) {
    std::free(picture.pixels);
    picture.pixels = nullptr;
}

int FlipRows(uint8_t* pixels, size_t rowBytes, size_t rows) {
    if (rows < 2 || rowBytes == 0) return 1;
    auto* copy = static_cast<uint8_t*>(std::malloc(rowBytes * rows));
    if (!copy) return 0;
    std::memcpy(copy, pixels, rowBytes * rows);
    for (size_t i = 0; i < rows; ++i)
        std::memcpy(pixels + (rows - 1 - i) * rowBytes, copy + i * rowBytes, rowBytes);
    std::free(copy);
    return 1;
}

} // namespace sirelle
