#include "gfx/pictures.h"

#include "core/process.h"
#include "data/bmp.h"
#include "data/preload.h"
#include "gfx/display.h"

#include <algorithm>
#include <string>

namespace sirelle {

namespace {

// One row of picture pixels into surface pixels (top byte 0).
void WriteRow24(uint32_t* to, const uint8_t* from, int count) {
    for (int j = 0; j < count; ++j, from += 3)
        to[j] = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16;
}

// 16-bit pictures are 5-5-5: each channel widened to eight bits.
void WriteRow16(uint32_t* to, const uint8_t* from, int count) {
    for (int j = 0; j < count; ++j, from += 2) {
        const uint32_t v = uint32_t(from[0]) | uint32_t(from[1]) << 8;
        const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        to[j] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
}

} // namespace

int WinDrawPict(const char* name, int x, int y, int /*width*/, int /*height*/, Surface* surface) {
    Trace("WinDrawPict: drawing %s at (%d, %d)\n", name, x, y);
    if (!surface || surface->pixels.empty())
        FatalError(std::string("Failed to load ") + name + ".\nUnexpected error.\n");

    PictRecord own;
    const PictRecord* source = &own;
    PictRows rows;
    Trace("Loading...\n");
    // A picture the start-up read ahead is drawn from there, decoded once
    // however many sheet loads of the start-up draw it.
    const PreloadedPicture lent = PreloadBorrowPicture(name);
    if (!lent.held) {
        LoadPict(own, name);
        rows.top = own.pixels;
        rows.stride = ptrdiff_t(own.biWidth) * (own.biBitCount / 8);
    } else if (ReportPict(name, lent.read, lent.result) == 1) {
        source = lent.record;
        rows = lent.rows;
    }
    Trace("Loaded...\n");

    if (const PictRecord& picture = *source; rows.top) {
        const int bytesPerPixel = picture.biBitCount / 8;
        // Only the part that lies on the surface is written.
        const int firstColumn = std::max(0, -x);
        const int lastColumn = std::min(picture.biWidth, surface->width - x);
        const int firstRow = std::max(0, -y);
        const int lastRow = std::min(picture.biHeight, surface->height - y);
        for (int i = firstRow; i < lastRow && firstColumn < lastColumn; ++i) {
            const uint8_t* from = rows.Row(i) + size_t(firstColumn) * bytesPerPixel;
            uint32_t* to = surface->Row(y + i) + x + firstColumn;
            if (bytesPerPixel == 3)
                WriteRow24(to, from, lastColumn - firstColumn);
            else
                WriteRow16(to, from, lastColumn - firstColumn);
        }
    }
    FreePictPixels(own);
    if (lent.held) PreloadReturnPicture(name);
    Trace("WinDrawPict: done drawing\n");
    return 1;
}

int LoadSheets(int restore) {
    // In-memory sheets are never lost, so there is nothing to restore first.
    (void)restore;
    const bool title = OnTitleScreen != 0;
    WinDrawPict(title ? "B001" : "B002", 0, 0, 800, 600, SheetB1);
    WinDrawPict(title ? "B003" : "B004", 0, 0, 800, 600, SheetB3);
    WinDrawPict("B005", 0, 0, 800, 600, SheetB5);
    WinDrawPict(title ? "B006" : "B007", 0, 0, title ? 800 : 816, 600, SheetB6);
    WinDrawPict("B008", 0, 0, 1000, 776, SheetB8);
    return WinDrawPict("B009", 0, 0, 1000, 700, SheetB9);
}

} // namespace sirelle
