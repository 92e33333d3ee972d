// Costs of the drawing the frame skeleton does on every frame.
#include "gfx/surface.h"
#include "platform/common/message_queue.h"

#include <benchmark/benchmark.h>

namespace sirelle {
namespace {

// A frame's worth of one-row fills over the whole back buffer.
void BM_RowFills(benchmark::State& state) {
    Surface* s = CreateOffscreenSurface(800, 600, 0);
    AttachRectClipper(s, Rect{0, 0, 800, 600});
    for (auto _ : state) {
        for (int y = 0; y < 600; ++y) FillRect(0, y, 800, y + 1, MakeColour(0, y / 3, 120), s);
        benchmark::DoNotOptimize(s->pixels.data());
    }
    ReleaseSurface(s);
}
BENCHMARK(BM_RowFills);

// Small fills, about the size of HUD pips and particles, some clipped.
void BM_SmallFills(benchmark::State& state) {
    Surface* s = CreateOffscreenSurface(800, 600, 0);
    AttachRectClipper(s, Rect{0, 0, 800, 600});
    for (auto _ : state) {
        for (int i = 0; i < 1200; ++i) {
            const int x = (i * 37) % 820 - 10, y = (i * 53) % 620 - 10;
            FillRect(x, y, x + 4, y + 4, MakeColour(255, 255, i & 255), s);
        }
        benchmark::DoNotOptimize(s->pixels.data());
    }
    ReleaseSurface(s);
}
BENCHMARK(BM_SmallFills);

// A burst from a fast mouse: a thousand moves and a few clicks, drained.
void BM_MessageBurst(benchmark::State& state) {
    MessageQueue q;
    Message m;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            q.Push({MsgKind::MouseMove, 0, MakeLParam(i % 800, i % 600)});
            if (i % 100 == 0) q.Push({MsgKind::LeftDown, kMkLButton, MakeLParam(i % 800, 0)});
        }
        while (q.Pop(m)) benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MessageBurst);

} // namespace
} // namespace sirelle
