#include "platform/web/web_platform.h"

#include "platform/common/audio_levels.h"
#include "platform/common/help_view.h"
#include "platform/common/message_queue.h"
#include "platform/common/virtual_pointer.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The page's side (tools/web/site/page.js) keeps one object, SirellePage;
// these are the calls into it. The ones that wait are asynchronous for the
// browser: the game's blocking loops give the page its turn while they wait.

// clang-format off
EM_JS(int, web_page_ready, (), { return typeof SirellePage === "object" ? 1 : 0; });
EM_JS(void, web_show, (int show), { SirellePage.showPicture(show !== 0); });
EM_JS(void, web_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, web_present, (const uint8_t* rgba), { SirellePage.present(HEAPU8, rgba); });
EM_JS(void, web_set_scaling, (int mode, int filter), { SirellePage.setScaling(mode, filter); });
EM_JS(int, web_set_fullscreen, (int on), { return SirellePage.setFullscreen(on !== 0) ? 1 : 0; });
EM_JS(void, web_show_cursor, (int show), { SirellePage.showCursor(show !== 0); });
// Fills `out` with the view (window points, drawable pixels, full screen,
// the scale mode the page draws in),
// then the events since the last call, kEventInts each; returns their count.
EM_JS(int, web_poll, (int32_t* out, int maxEvents), { return SirellePage.poll(HEAP32, out >> 2, maxEvents); });
EM_JS(int, web_hidden, (), { return SirellePage.hidden() ? 1 : 0; });
EM_ASYNC_JS(void, web_wait_until_shown, (), { await SirellePage.untilShown(); });
// Whether the page has lost the focus (another window or tab has it), and a
// wait until it has it again and shows.
EM_JS(int, web_away, (), { return SirellePage.away() ? 1 : 0; });
EM_ASYNC_JS(void, web_wait_until_back, (), { await SirellePage.untilBack(); });
EM_ASYNC_JS(int, web_message_box, (const char* text, const char* title, int yesNo, int icon), {
    return await SirellePage.messageBox(UTF8ToString(text), UTF8ToString(title), yesNo !== 0, icon);
});
EM_ASYNC_JS(void, web_sleep, (int ms), { await SirellePage.sleep(ms); });
EM_JS(void, web_frame_done, (), { SirellePage.frameDone(); });
EM_JS(int, web_audio_open, (), { return SirellePage.audioOpen() ? 1 : 0; });
EM_JS(void, web_audio_close, (), { SirellePage.audioClose(); });
EM_JS(int, web_clip_load, (const int16_t* samples, int count), {
    return SirellePage.clipLoad(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(void, web_clip_play, (int clip), { SirellePage.clipPlay(clip); });
EM_JS(void, web_clip_stop, (int clip), { SirellePage.clipStop(clip); });
EM_JS(void, web_clip_release, (int clip), { SirellePage.clipRelease(clip); });
EM_ASYNC_JS(int, web_music_init, (), { return (await SirellePage.musicInit()) ? 1 : 0; });
EM_JS(void, web_music_shutdown, (), { SirellePage.musicShutdown(); });
EM_JS(int, web_piece_load, (const uint8_t* bytes, int size), {
    return SirellePage.pieceLoad(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, web_piece_play, (int piece, int repeat), { SirellePage.piecePlay(piece, repeat !== 0); });
EM_JS(void, web_piece_stop, (), { SirellePage.pieceStop(); });
EM_JS(void, web_piece_release, (int piece), { SirellePage.pieceRelease(piece); });
EM_JS(void, web_note_pointer, (int x, int y), { SirellePage.pointerAt = [x, y]; });
EM_JS(uint32_t, web_seed, (), { return (Math.random() * 4294967296) >>> 0; });
// The effects' and the music's gains (0..1), kept by the page for its sound.
EM_JS(void, web_set_gains, (double effects, double music), { SirellePage.setGains(effects, music); });
// Which help page shows (-1: none), for whoever watches the page.
EM_JS(void, web_help_shown, (int page, int pages), { SirellePage.helpPage = page; SirellePage.helpPages = pages; });
// clang-format on

namespace sirelle {

namespace {

// What the page reports, kEventInts numbers each: the kind, then its values.
enum WebEvent : int32_t {
    kWebMouseMove = 1, // x, y (window points), held buttons (1 left, 2 right)
    kWebMouseDown = 2, // x, y, button (0 left, 2 right), clicks
    kWebMouseUp = 3,   // x, y, button
    kWebLeave = 4,     // the pointer left the page
    kWebKey = 5,       // down, pointer key (or -1), accelerator command (or 0)
    kWebPadButton = 6, // button (PadButton), down
    kWebPadAxis = 7,   // axis (PadAxis), value -32768..32767
    kWebPadPresent = 8,
    kWebCommand = 9, // command: the browser left full screen by itself (Esc)
    kWebPaint = 10,  // the window's size or density changed
    kWebHelp = 11,   // F1
    kWebPress = 12,  // any key went down (not held): 1 for Escape, else 0
    kWebMute = 13,   // Ctrl+M
};
constexpr int kEventInts = 6;
constexpr int kViewInts = 6;
constexpr int kMaxEvents = 64;
// The longest the game runs without giving the browser a turn.
constexpr double kLongestWithoutYieldMs = 50;
// How often the help looks for the player's answer.
constexpr int kHelpLookMs = 16;

uint32_t MouseBit(int button) {
    return button == 0 ? kMkLButton : button == 2 ? kMkRButton : 0;
}

} // namespace

struct WebPlatform::Impl {
    bool videoUp = false;
    bool windowMade = false;
    bool shown = false;
    bool fullscreen = false;
    bool audioOpen = false;
    bool musicUp = false;
    bool repeatMusic = false;
    std::vector<uint32_t> rgba = std::vector<uint32_t>(size_t(kFrameWidth) * kFrameHeight);
    ViewGeometry view;
    ScaleMode scaleMode = ScaleMode::Fit;
    ScaleFilter scaleFilter = ScaleFilter::Auto;
    MessageQueue queue;
    VirtualPointer pointer;
    uint32_t held = 0;       // mouse buttons down on the picture
    bool offPicture = false; // a MouseLeave was given
    std::array<int32_t, kViewInts + kMaxEvents * kEventInts> events{};
    double lastYield = 0; // when the game last gave the browser its turn
    int notedX = -1, notedY = -1;
    // The help: its pages (with alpha, laid over the game's picture), drawn
    // when first shown, asked for by F1 or a controller's Back and shown
    // where the next frame begins, over the last frame presented.
    std::function<std::vector<uint32_t>()> helpSource;
    std::vector<uint32_t> helpPages;
    bool helpPending = false;
    const uint32_t* lastFrame = nullptr;
    AudioLevels levels;
    bool pauseWhenAway = false;

    void ApplyVolumes() {
        web_set_gains(LevelGain(levels.sound, levels.muted), LevelGain(levels.music, levels.muted));
    }

    uint32_t Place(const PointerPlace& p) const {
        int x = p.x, y = p.y;
        if (fullscreen) {
            x = std::clamp(x, 0, kFrameWidth - 1);
            y = std::clamp(y, 0, kFrameHeight - 1);
        }
        return MakeLParam(x, y);
    }

    void PushPointer(Message m) {
        pointer.SetMouseHeld(held);
        pointer.MouseAt(LowWordSigned(m.lParam), HighWordSigned(m.lParam));
        m.wParam |= pointer.Held();
        queue.Push(m);
    }

    void Leave() {
        if (offPicture) return;
        offPicture = true;
        queue.Push(Message{MsgKind::MouseLeave, 0, 0});
    }

    void MouseMove(int x, int y, uint32_t buttons) {
        held = buttons & held; // a press that began off the picture is not ours
        const PointerPlace place = MapPointer(x, y, view);
        if (!place.onPicture && held == 0) return Leave();
        offPicture = false;
        PushPointer(Message{MsgKind::MouseMove, held, Place(place)});
    }

    void MouseButton(int x, int y, int button, int clicks, bool down) {
        const uint32_t bit = MouseBit(button);
        if (!bit) return;
        const PointerPlace place = MapPointer(x, y, view);
        if (!place.onPicture && (down || !(held & bit))) return;
        if (place.onPicture) offPicture = false;
        held = down ? held | bit : held & ~bit;
        MsgKind kind;
        if (bit == kMkLButton) {
            kind = !down                              ? MsgKind::LeftUp
                   : (clicks >= 2 && clicks % 2 == 0) ? MsgKind::LeftDoubleClick
                                                      : MsgKind::LeftDown;
        } else {
            if (!down) return;
            kind = MsgKind::RightDown;
        }
        PushPointer(Message{kind, held, Place(place)});
    }

    void Handle(const int32_t* e) {
        switch (e[0]) {
        case kWebMouseMove:
            MouseMove(e[1], e[2], uint32_t(e[3]));
            break;
        case kWebMouseDown:
        case kWebMouseUp:
            MouseButton(e[1], e[2], e[3], e[4], e[0] == kWebMouseDown);
            break;
        case kWebLeave:
            if (held == 0) Leave();
            break;
        case kWebKey:
            if (e[3] != 0 && e[1]) queue.Push(Message{MsgKind::Command, uint32_t(e[3]), 0});
            if (e[2] >= 0 && e[2] < int(PointerKey::Count))
                pointer.Key(PointerKey(e[2]), e[1] != 0, queue);
            break;
        case kWebPadButton:
            if (e[1] == int(PadButton::Back) && e[2] != 0) helpPending = true;
            if (e[1] >= 0 && e[1] < int(PadButton::Count))
                pointer.Button(PadButton(e[1]), e[2] != 0, queue);
            break;
        case kWebPadAxis:
            if (e[1] >= 0 && e[1] < int(PadAxis::Count)) pointer.Axis(PadAxis(e[1]), e[2]);
            break;
        case kWebPadPresent:
            if (e[1])
                pointer.PadConnected("gamepad");
            else
                pointer.PadDisconnected(queue);
            break;
        case kWebCommand:
            queue.Push(Message{MsgKind::Command, uint32_t(e[1]), 0});
            break;
        case kWebPaint:
            queue.Push(Message{MsgKind::Paint, 0, 0});
            break;
        case kWebHelp:
            helpPending = true;
            break;
        case kWebMute: // the platform's own, never a game message
            levels.muted = !levels.muted;
            ApplyVolumes();
            break;
        default:
            break;
        }
    }

    // The page's view and its events since the last look; returns their
    // count.
    int TakeEvents() {
        const int n = std::clamp(web_poll(events.data(), kMaxEvents), 0, kMaxEvents);
        view.windowW = std::max(1, int(events[0]));
        view.windowH = std::max(1, int(events[1]));
        view.drawableW = std::max(1, int(events[2]));
        view.drawableH = std::max(1, int(events[3]));
        fullscreen = events[4] != 0;
        // The page's bar may have chosen another mode for this visit: the
        // pointer is mapped through the picture as the page draws it.
        const int32_t mode = events[5];
        view.mode = mode >= 0 && mode <= int(ScaleMode::Stretch) ? ScaleMode(mode) : scaleMode;
        return n;
    }
    const int32_t* Event(int i) const { return &events[size_t(kViewInts + i * kEventInts)]; }

    void Poll() {
        const int n = TakeEvents();
        for (int i = 0; i < n; ++i) Handle(Event(i));
    }

    // X8R8G8B8 words to the canvas's R, G, B, A bytes, shown.
    void Show(const uint32_t* pixels) {
        uint32_t* out = rgba.data();
        const size_t n = rgba.size();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t v = pixels[i];
            out[i] = 0xFF000000u | (v & 0x0000FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
        web_present(reinterpret_cast<const uint8_t*>(out));
    }

    // Shows help page `page` over the last frame.
    void ShowHelpPage(size_t page) {
        std::vector<uint32_t> shown(kHelpPagePixels);
        BlendHelpPage(helpPages.data() + page * kHelpPagePixels, lastFrame, shown.data());
        Show(shown.data());
    }

    // The help over the last frame, page by page, until a key, a click or a
    // button after the last (Escape: at once); the game's frame waits
    // meanwhile, giving the browser its turn. Releases, moves and the
    // page's other events go on as usual; the presses are the help's alone.
    void RunHelp() {
        helpPending = false;
        if (helpPages.empty() && helpSource) helpPages = helpSource();
        const size_t pages = helpPages.size() / kHelpPagePixels;
        HelpPager pager(pages);
        if (!pager.Showing() || !lastFrame) return;
        ShowHelpPage(pager.Page());
        web_help_shown(int(pager.Page()), int(pages));
        for (bool open = true; open;) {
            web_sleep(kHelpLookMs);
            const int n = TakeEvents();
            for (int i = 0; i < n && open; ++i) {
                const int32_t* e = Event(i);
                const bool press = e[0] == kWebPress || e[0] == kWebMouseDown ||
                                   (e[0] == kWebPadButton && e[2] != 0);
                if (press) {
                    pager.Press(e[0] == kWebPress && e[1] != 0); // Escape: at once
                    open = pager.Showing();
                    if (open) {
                        ShowHelpPage(pager.Page());
                        web_help_shown(int(pager.Page()), int(pages));
                    }
                } else if (!(e[0] == kWebKey && e[1] != 0) && e[0] != kWebHelp) {
                    Handle(e); // a key's own press is the help's
                }
            }
        }
        helpPending = false; // F1 or Back again while it showed
        web_help_shown(-1, int(pages));
        // The game's picture back until its next frame is presented.
        Show(lastFrame);
    }
};

WebPlatform::WebPlatform() : impl_(std::make_unique<Impl>()) {}
WebPlatform::~WebPlatform() = default;

bool WebPlatform::InitVideo() {
    impl_->videoUp = web_page_ready() != 0;
    return impl_->videoUp;
}

std::string WebPlatform::VideoError() {
    return impl_->videoUp ? "" : "the page has no picture to draw into";
}

bool WebPlatform::InitAudioBackend() {
    return true;
}

// The toolchain's version, as the desktop gives its graphics library's.
std::string WebPlatform::GraphicsVersionText() {
    return std::to_string(__EMSCRIPTEN_major__) + "." + std::to_string(__EMSCRIPTEN_minor__) + "." +
           std::to_string(__EMSCRIPTEN_tiny__);
}

uint32_t WebPlatform::SeedValue() {
    return web_seed();
}

void WebPlatform::Shutdown() {
    CloseAudio();
    web_show(0);
}

bool WebPlatform::CreateGameWindow(const char* title) {
    if (!impl_->videoUp) return false;
    web_set_title(title);
    impl_->windowMade = true;
    return true;
}

std::string WebPlatform::WindowError() {
    return impl_->windowMade ? "" : "the page has no picture to draw into";
}

void WebPlatform::SetWindowIcon(const uint32_t*, int, int) {} // the site's own icon

void WebPlatform::ShowGameWindow(bool show) {
    impl_->shown = show;
    web_show(show ? 1 : 0);
}

void WebPlatform::SetClientPosition(int, int) {} // the page places the picture

int WebPlatform::SetDisplayMode(bool fullscreen) {
    // The browser may refuse full screen (no recent gesture, a frame that
    // does not allow it): the picture then stays in the page, as a window.
    web_set_fullscreen(fullscreen ? 1 : 0);
    impl_->queue.Push(Message{MsgKind::Paint, 0, 0});
    return 0;
}

std::string WebPlatform::PresentError() {
    return "";
}

bool WebPlatform::Present(const uint32_t* pixels, bool) {
    impl_->Show(pixels);
    impl_->lastFrame = pixels;
    return true;
}

void WebPlatform::ShowCursor(bool show) {
    web_show_cursor(show ? 1 : 0);
}

void WebPlatform::FrameBegins() {
    web_frame_done();
    // A hidden tab takes no frames: the game waits here, where one frame
    // ends and the next begins, and goes on from the same frame.
    if (web_hidden()) {
        web_wait_until_shown();
        impl_->lastYield = emscripten_get_now();
    }
    // The player's way of stopping the game's clock: while the page has lost
    // the focus, the frame that follows simply comes late.
    if (impl_->pauseWhenAway && web_away()) {
        web_wait_until_back();
        impl_->lastYield = emscripten_get_now();
    }
    // A loop that never waits (a replay as fast as it goes) still gives the
    // browser its turn now and then, to show the picture and take input.
    const double now = emscripten_get_now();
    if (now - impl_->lastYield > kLongestWithoutYieldMs) {
        web_sleep(0);
        impl_->lastYield = emscripten_get_now();
    }
    // Asked for before anything was shown (the first start's help): once
    // the first picture is there.
    if (impl_->helpPending && impl_->lastFrame) {
        impl_->Poll(); // the messages that came before the help stay the game's
        impl_->RunHelp();
        impl_->lastYield = emscripten_get_now();
    }
}

void WebPlatform::SetVolumes(int sound, int music, bool muted) {
    impl_->levels = AudioLevels{sound, music, muted};
    impl_->ApplyVolumes();
}

bool WebPlatform::Muted() {
    return impl_->levels.muted;
}

void WebPlatform::SetPauseWhenAway(bool pause) {
    impl_->pauseWhenAway = pause;
}

void WebPlatform::SetBindings(const PointerBindings& bindings) {
    impl_->pointer.SetBindings(bindings, impl_->queue);
}

void WebPlatform::SetHelpSource(std::function<std::vector<uint32_t>()> draw) {
    impl_->helpSource = std::move(draw);
    impl_->helpPages.clear();
}

void WebPlatform::OpenHelp() {
    impl_->helpPending = true;
}

void WebPlatform::SetScaling(ScaleMode mode, ScaleFilter filter) {
    impl_->scaleMode = mode;
    impl_->scaleFilter = filter;
    impl_->view.mode = mode;
    web_set_scaling(int(mode), int(filter));
}

ScaleSize WebPlatform::WindowSize() {
    return {impl_->view.windowW, impl_->view.windowH};
}

ScaleSize WebPlatform::DesktopArea() {
    return {impl_->view.windowW, impl_->view.windowH};
}

bool WebPlatform::PeekMessage(Message& out) {
    Impl& s = *impl_;
    s.Poll();
    s.pointer.Step(Ticks(), s.queue);
    // Where the pointer is, for the page (and whoever watches it).
    if (s.pointer.X() != s.notedX || s.pointer.Y() != s.notedY) {
        s.notedX = s.pointer.X();
        s.notedY = s.pointer.Y();
        web_note_pointer(s.notedX, s.notedY);
    }
    return s.queue.Pop(out);
}

void WebPlatform::PostQuit() {
    impl_->queue.Push(Message{MsgKind::Quit, 0, 0});
}

void WebPlatform::SetPointerTuning(const PointerTuning& tuning) {
    impl_->pointer.SetTuning(tuning);
}

BoxAnswer WebPlatform::MessageBox(const std::string& text, const std::string& title,
                                  BoxButtons buttons, BoxIcon icon) {
    const bool yesNo = buttons == BoxButtons::YesNo;
    const int answer = web_message_box(text.c_str(), title.c_str(), yesNo ? 1 : 0, int(icon));
    if (!yesNo) return BoxAnswer::Ok;
    return answer ? BoxAnswer::Yes : BoxAnswer::No;
}

uint64_t WebPlatform::Ticks() {
    return uint64_t(emscripten_get_now());
}

void WebPlatform::Sleep(uint32_t ms) {
    web_sleep(int(ms));
    impl_->lastYield = emscripten_get_now();
}

// The browser's turn until the next millisecond.
void WebPlatform::Spin() {
    web_sleep(1);
    impl_->lastYield = emscripten_get_now();
}

bool WebPlatform::OpenAudio() {
    impl_->audioOpen = web_audio_open() != 0;
    return impl_->audioOpen;
}

void WebPlatform::CloseAudio() {
    if (!impl_->audioOpen) return;
    ShutdownMusic();
    web_audio_close();
    impl_->audioOpen = false;
}

bool WebPlatform::InitMusic() {
    impl_->musicUp = web_music_init() != 0;
    return impl_->musicUp;
}

void WebPlatform::ShutdownMusic() {
    if (!impl_->musicUp) return;
    web_music_shutdown();
    impl_->musicUp = false;
}

int WebPlatform::LoadClip(const int16_t* samples, size_t count) {
    if (!impl_->audioOpen || !samples || count == 0 || count > size_t(INT32_MAX)) return -1;
    return web_clip_load(samples, int(count));
}

void WebPlatform::PlayClip(int clip) {
    if (impl_->audioOpen) web_clip_play(clip);
}

void WebPlatform::StopClip(int clip) {
    if (impl_->audioOpen) web_clip_stop(clip);
}

void WebPlatform::ReleaseClip(int clip) {
    if (impl_->audioOpen) web_clip_release(clip);
}

int WebPlatform::LoadPiece(const uint8_t* bytes, size_t size) {
    if (!impl_->musicUp || !bytes || size == 0 || size > size_t(INT32_MAX)) return -1;
    return web_piece_load(bytes, int(size));
}

void WebPlatform::PlayPiece(int piece) {
    if (impl_->musicUp) web_piece_play(piece, impl_->repeatMusic ? 1 : 0);
}

void WebPlatform::StopPiece() {
    if (impl_->musicUp) web_piece_stop();
}

void WebPlatform::ReleasePiece(int piece) {
    if (impl_->musicUp) web_piece_release(piece);
}

void WebPlatform::SetMusicRepeat(bool repeat) {
    impl_->repeatMusic = repeat;
}

} // namespace sirelle

// The page draws the frame as the desktop does: it asks here, with the
// drawable's size in device pixels, the scale mode and the filter, for the
// shared plan (the destination, the whole multiple blown up to with nearest
// filtering first, and the last pass's filter), then reads it field by
// field: x, y, w, h, multiple, nearest.
namespace {
sirelle::ScalingPlan gPagePlan;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sirelle_plan_scaling(int drawableW, int drawableH, int mode,
                                                          int filter) {
    using sirelle::ScaleFilter;
    using sirelle::ScaleMode;
    const ScaleMode m =
        mode >= 0 && mode <= int(ScaleMode::Stretch) ? ScaleMode(mode) : ScaleMode::Fit;
    const ScaleFilter f =
        filter >= 0 && filter <= int(ScaleFilter::Linear) ? ScaleFilter(filter) : ScaleFilter::Auto;
    gPagePlan = sirelle::PlanScaling(drawableW, drawableH, m, f);
}

extern "C" EMSCRIPTEN_KEEPALIVE int sirelle_plan_field(int field) {
    const sirelle::ScalingPlan& p = gPagePlan;
    switch (field) {
    case 0:
        return p.dest.x;
    case 1:
        return p.dest.y;
    case 2:
        return p.dest.w;
    case 3:
        return p.dest.h;
    case 4:
        return p.multiple;
    case 5:
        return p.nearest ? 1 : 0;
    default:
        return 0;
    }
}
