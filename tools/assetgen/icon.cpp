#include "icon.h"

#include "shell/window.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace assetgen {

namespace {

constexpr int kLargestIcon = 1024;

// Premultiplied red, green, blue and alpha, 0..255.
using Pixel = std::array<double, 4>;
using Picture = std::vector<Pixel>; // rows of `side` pixels

Picture GameIcon() {
    std::uint32_t argb[sirelle::kIconSize * sirelle::kIconSize];
    sirelle::DrawGameIcon(argb);
    Picture picture;
    for (const std::uint32_t p : argb) {
        const double a = p >> 24;
        picture.push_back(
            {((p >> 16) & 0xFF) * a / 255, ((p >> 8) & 0xFF) * a / 255, (p & 0xFF) * a / 255, a});
    }
    return picture;
}

// The Catmull-Rom cubic: smooth, and it keeps the coin's rim crisp where a
// straight blend of neighbours would leave steps and blur.
double Cubic(double x) {
    x = std::fabs(x);
    if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

// Resamples one direction: `along` steps through a row (1) or a column
// (width), `across` from one row or column to the next.
Picture ResampleLines(const Picture& in, int from, int to, int lines, bool rows) {
    Picture out(std::size_t(to) * std::size_t(lines));
    const double ratio = double(from) / to;
    const double widen = std::max(1.0, ratio); // widened when shrinking
    for (int o = 0; o < to; ++o) {
        const double centre = (o + 0.5) * ratio - 0.5;
        const int first = int(std::floor(centre - 2 * widen)) + 1;
        const int last = int(std::ceil(centre + 2 * widen)) - 1;
        std::vector<std::pair<int, double>> taps;
        double total = 0;
        for (int i = first; i <= last; ++i) {
            const double w = Cubic((i - centre) / widen);
            if (w == 0) continue;
            taps.emplace_back(std::clamp(i, 0, from - 1), w); // the edge continues outwards
            total += w;
        }
        for (int line = 0; line < lines; ++line) {
            Pixel sum{};
            for (const auto& [i, w] : taps) {
                const Pixel& p =
                    rows ? in[std::size_t(line) * from + i] : in[std::size_t(i) * lines + line];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * w / total;
            }
            (rows ? out[std::size_t(line) * to + o] : out[std::size_t(o) * lines + line]) = sum;
        }
    }
    return out;
}

bool WriteIcon(const Picture& icon, int size, const std::filesystem::path& path) {
    constexpr int n = sirelle::kIconSize;
    const Picture wide = ResampleLines(icon, n, size, n, true);       // n rows of `size`
    const Picture scaled = ResampleLines(wide, n, size, size, false); // `size` rows
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < size; ++x) {
            const Pixel& p = scaled[std::size_t(y) * size + x];
            // The cubic overshoots a little at edges: back into range, and
            // never more colour than coverage.
            const long a = std::clamp(std::lround(p[3]), 0L, 255L);
            auto channel = [a](double v) {
                return std::uint32_t(std::clamp(std::lround(v), 0L, a));
            };
            row[x] = (std::uint32_t(a) << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) |
                     channel(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    // Through a temporary file and a rename: an interrupted build never
    // leaves half an icon behind.
    const std::filesystem::path temporary = path.string() + ".part";
    bool ok = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    return ok && !error;
}

} // namespace

bool WriteIcons(const std::string& dir, const std::vector<int>& sizes, std::string& problem) {
    const Picture icon = GameIcon();
    for (const int size : sizes) {
        if (size < 1 || size > kLargestIcon) {
            problem = "icon size " + std::to_string(size) + " is out of range";
            return false;
        }
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(dir) / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !WriteIcon(icon, size, folder / "sirelle.png")) {
            problem = "cannot write " + (folder / "sirelle.png").string();
            return false;
        }
    }
    return true;
}

} // namespace assetgen
