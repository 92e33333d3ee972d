// The drawing engine's costs: a whole game frame's composition, single blits
// by size, and reloading every picture into the sheets.
#include "core/process.h"
#include "data/pack.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/surface.h"
#include "pack_writer.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace sirelle {
namespace {

// Key of the sea and font sheets. ArtSheet paints its blobs with blue 90, so no painted pixel
// equals this key or the sprite sheet's pure red.
constexpr uint32_t kWhite = 0xFFFFFF;

// A sheet with art in it: blobs of colour on the key, like sprite cells.
Surface* ArtSheet(int w, int h, uint32_t key) {
    Surface* s = CreateOffscreenSurface(w, h, key);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets from the centre of a 40-pixel cell run from -20 to 19. A squared distance
            // under 300 gives a disc of radius about 17, so the cell's corners and outer edge stay
            // key: at x = 0, y = 20 the sum is 400.
            const int cx = x % 40 - 20, cy = y % 40 - 20;
            s->Row(y)[x] = cx * cx + cy * cy < 300 ? MakeColour(x & 255, y & 255, 90) : key;
        }
    return s;
}

// Owns its four surfaces and releases each in the destructor, so a copy would release them twice.
struct FrameSurfaces {
    Surface* back = CreateOffscreenSurface(800, 600, 0);
    Surface* sea = ArtSheet(816, 600, kWhite);
    Surface* sprites = ArtSheet(1000, 776, MakeColour(255, 0, 0));
    Surface* font = ArtSheet(1000, 700, kWhite);
    FrameSurfaces() { AttachRectClipper(back, {0, 0, 800, 600}); }
    ~FrameSurfaces() {
        ReleaseSurface(back);
        ReleaseSurface(sea);
        ReleaseSurface(sprites);
        ReleaseSurface(font);
    }
};

// What a busy game frame draws: the plasma's 1200 cells, the 311 rows of the
// water band, 300 sprites (some across the frame's edges), 1000 one-pixel
// particles and a few lines of text.
void BM_GameFrame(benchmark::State& state) {
    FrameSurfaces f;
    // TextDraw takes no surface argument, so the target and the font sheet reach it through these
    // globals.
    BackBuffer = f.back;
    SheetB9 = f.font;
    double clock = 0;
    for (auto _ : state) {
        for (int r = 0; r < 30; ++r)
            for (int k = 0; k < 40; ++k)
                FillRect(20 * k, 20 * r, 20 * k + 20, 20 * r + 20, MakeColour(0, 60, 100 + k + r),
                         f.back);
        for (int y = 289; y < 600; ++y) {
            // The shift stays within -3 to 3, so the source spans columns 2 to 808 at the most,
            // inside the 816-wide sea sheet.
            const int w = int(3 * std::cos(y / 15.0 + clock / 3));
            BltKeyed(f.back, {0, y, 800, y + 1}, f.sea, {w + 5, y, w + 805, y + 1});
        }
        for (int i = 0; i < 300; ++i) {
            // x runs from -40 to 819 and y from -40 to 619, so some sprites are cut at an edge and
            // some miss the frame: i = 0 lands at (-40, -40), wholly outside.
            const int x = (i * 97) % 860 - 40, y = (i * 61) % 660 - 40;
            // Both offsets are multiples of 40, so each source square is one whole cell of
            // ArtSheet. The furthest ends at 960 by 640, within the 1000 by 776 sheet.
            const int sx = (i * 40) % 960, sy = (i * 120) % 720;
            BltKeyed(f.back, {x, y, x + 40, y + 40}, f.sprites, {sx, sy, sx + 40, sy + 40});
        }
        for (int i = 0; i < 1000; ++i) {
            const int x = (i * 13) % 800, y = (i * 7) % 600;
            FillRect(x, y, x + 1, y + 1, MakeColour(30, 75 + i % 50, 125 + i % 100), f.back);
        }
        TextDraw(10, 10, "Score 00012345", kFontSmall, 50, nullptr);
        // A hex escape swallows every hex digit after it; the dash ends this one.
        TextDraw(300, 250, "Level \x04-3", kFontLarge, 60, nullptr);
        clock += 0.1;
        benchmark::DoNotOptimize(f.back->pixels.data());
    }
    // Cleared before f is destroyed, so the globals never point at released surfaces.
    BackBuffer = nullptr;
    SheetB9 = nullptr;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// One keyed sprite of the given side, as most of a frame's blits are.
void BM_KeyedSprite(benchmark::State& state) {
    FrameSurfaces f;
    const int side = int(state.range(0));
    for (auto _ : state) {
        BltKeyed(f.back, {100, 100, 100 + side, 100 + side}, f.sprites, {0, 0, side, side});
        benchmark::DoNotOptimize(f.back->pixels.data());
    }
    // Items are pixels, keyed ones included, so rates compare across sizes: side 16 counts 256 a
    // blit, side 256 counts 65536.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_KeyedSprite)->Arg(16)->Arg(64)->Arg(256);

void BM_PlainCopy(benchmark::State& state) {
    FrameSurfaces f;
    for (auto _ : state) {
        BltCopy(f.back, {0, 0, 800, 600}, f.sea, {0, 0, 800, 600});
        benchmark::DoNotOptimize(f.back->pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

void BM_ScaledSprite(benchmark::State& state) {
    FrameSurfaces f;
    for (auto _ : state) {
        BltKeyed(f.back, {100, 100, 190, 190}, f.sprites, {0, 0, 60, 60});
        benchmark::DoNotOptimize(f.back->pixels.data());
    }
    // Counts the 90 by 90 pixels of the target, not the 60 by 60 of the source that is stretched
    // 1.5 times.
    state.SetItemsProcessed(state.iterations() * 90 * 90);
}
BENCHMARK(BM_ScaledSprite);

// All six pictures decoded and written into their sheets, from an archive
// of pictures of the real sizes.
void BM_LoadSheets(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("sirelle-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "D001").string();
    struct Picture {
        const char* name;
        int w, h;
    };
    const Picture pictures[] = {{"B001", 800, 600}, {"B002", 800, 600},  {"B003", 800, 600},
                                {"B004", 800, 600}, {"B005", 960, 500},  {"B006", 800, 600},
                                {"B007", 816, 600}, {"B008", 1000, 776}, {"B009", 1000, 700}};
    std::vector<pack::Source> entries;
    for (const Picture& p : pictures) {
        // 14 bytes of file header, 40 of info header, then 24-bit rows. BMP rows are padded to 4
        // bytes, but these widths are all multiples of 4, so w * 3 needs no padding; another width
        // would.
        std::vector<uint8_t> bmp(54 + size_t(p.w) * p.h * 3);
        const uint8_t header[] = {'B', 'M'};
        std::copy(header, header + 2, bmp.begin());
        // Stores a value low byte first, as BMP fields are: 800 becomes 0x20, 0x03, 0, 0.
        auto put = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = uint8_t(v >> (8 * i));
        };
        put(14, 40);
        put(18, uint32_t(p.w));
        put(22, uint32_t(p.h));
        bmp[28] = 24;
        // The low byte of i * 7 repeats every 256 bytes; the shifted term changes every 512, which
        // varies the pattern along the picture.
        for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = uint8_t((i * 7) ^ (i >> 9));
        entries.push_back({p.name, std::move(bmp), true});
    }
    pack::Write(path, entries);

    HeadlessPlatform platform;
    platform.quiet = true;
    SetPlatform(&platform);
    PackOpen(path.c_str());
    CreateSheets();
    for (auto _ : state) {
        // Flipped on each pass, so the reported time averages loads with the flag on and off.
        OnTitleScreen = !OnTitleScreen;
        benchmark::DoNotOptimize(LoadSheets(0));
    }
    ReleaseSheets();
    PackClose();
    // The platform is a local object, so the global pointer must be dropped before it goes out of
    // scope.
    SetPlatform(nullptr);
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadSheets)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sirelle
