// The SDL platform: event translation rules on hand-built events, and the
// real platform on SDL's dummy video and audio drivers.
#include "data/pack.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_platform.h"

#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace sirelle {
namespace {

// --- Hand-built events -------------------------------------------------------------

SDL_Event Motion(int x, int y, Uint32 state) {
    // The union is zeroed first, so fields a test does not set, the window id among them, hold 0.
    // The state is SDL's mask of the buttons held during the move, not the one that changed.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// SDL counts quick presses in a row in clicks: 1 for a single press, 2 for the second of a double
// click, and so on upward.
SDL_Event Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// What data1 and data2 mean depends on the id; for a move they are the new x and y.
SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// The modifier mask is given separately from the key, so a test can combine sides and lock keys
// freely, such as right Alt with Num Lock on.
SDL_Event Key(SDL_Keycode key, Uint16 mod, bool repeat = false, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// Builds an expected message that has no pointer position, such as a command or a size change.
Message Msg(MsgKind kind, uint32_t wParam = 0, uint32_t lParam = 0) {
    return Message{kind, wParam, lParam};
}
// Builds an expected pointer message: the held buttons go in wParam, the position in lParam with x
// in the low half and y in the high half.
Message Mouse(MsgKind kind, uint32_t held, int x, int y) {
    return Message{kind, held, MakeLParam(x, y)};
}

struct Step {
    SDL_Event event;
    std::optional<Message> expect; // nullopt: the event means nothing
};

// A script's steps share one translation context, so their order is part of the test. The default
// view maps pointer positions one to one.
struct Script {
    const char* name;
    bool fullscreen;
    std::vector<Step> steps;
    ViewGeometry view{};
};

const std::optional<Message> kNothing;
// SDL's button masks are for the events fed in, while the kMk masks are for the messages expected
// out. The two sets are kept apart on purpose, as the translation has to convert between them.
constexpr Uint32 kL = SDL_BUTTON_LMASK;
constexpr Uint32 kR = SDL_BUTTON_RMASK;
constexpr uint32_t kLR = kMkLButton | kMkRButton;

// Each script runs on a fresh context, in order, so the rules that depend
// on earlier events (held buttons, minimised state) are seen at work.
std::vector<Script> TranslationScripts() {
    // In the last script a 2000 by 1000 window fits the 800 by 600 picture at a height of 1000 and
    // a width of 1333, with 333 columns of bar on the left. Window x 999 is column 666 of the
    // picture, and its centre gives 666.5 * 800 / 1333 = 400. While a button pressed on the
    // picture is held, positions run on past the edge: x 1900 gives 940. Full screen clamps the
    // same drag to 0..799 and 0..599. With no button held, leaving the picture is reported once
    // and then stays silent.
    return {
        {"motion reports the held buttons",
         false,
         {
             {Motion(10, 20, kL | kR), Mouse(MsgKind::MouseMove, kLR, 10, 20)},
             {Motion(11, 21, kR | SDL_BUTTON_MMASK), Mouse(MsgKind::MouseMove, kMkRButton, 11, 21)},
             {Motion(5, 6, 0), Mouse(MsgKind::MouseMove, 0, 5, 6)},
         }},
        {"even click counts are double clicks",
         false,
         {
             {Button(true, SDL_BUTTON_LEFT, 100, 50, 1),
              Mouse(MsgKind::LeftDown, kMkLButton, 100, 50)},
             {Button(false, SDL_BUTTON_LEFT, 100, 50, 1), Mouse(MsgKind::LeftUp, 0, 100, 50)},
             {Button(true, SDL_BUTTON_LEFT, 101, 50, 2),
              Mouse(MsgKind::LeftDoubleClick, kMkLButton, 101, 50)},
             {Button(false, SDL_BUTTON_LEFT, 101, 50, 2), Mouse(MsgKind::LeftUp, 0, 101, 50)},
             {Button(true, SDL_BUTTON_LEFT, 101, 51, 3),
              Mouse(MsgKind::LeftDown, kMkLButton, 101, 51)},
             {Button(false, SDL_BUTTON_LEFT, 101, 51, 3), Mouse(MsgKind::LeftUp, 0, 101, 51)},
             {Button(true, SDL_BUTTON_LEFT, 102, 51, 4),
              Mouse(MsgKind::LeftDoubleClick, kMkLButton, 102, 51)},
         }},
        {"right press counts as held, its release is silent",
         false,
         {
             {Button(true, SDL_BUTTON_RIGHT, 7, 8, 2), Mouse(MsgKind::RightDown, kMkRButton, 7, 8)},
             {Button(true, SDL_BUTTON_LEFT, 9, 8), Mouse(MsgKind::LeftDown, kLR, 9, 8)},
             {Button(false, SDL_BUTTON_RIGHT, 9, 8), kNothing},
             {Button(false, SDL_BUTTON_LEFT, 9, 9), Mouse(MsgKind::LeftUp, 0, 9, 9)},
             {Button(true, SDL_BUTTON_MIDDLE, 9, 9), kNothing},
         }},
        {"window moves keep negative positions",
         false,
         {
             {Window(SDL_WINDOWEVENT_MOVED, -8, -30), Msg(MsgKind::Moved, 0, MakeLParam(-8, -30))},
             {Window(SDL_WINDOWEVENT_MOVED, 1920, 40),
              Msg(MsgKind::Moved, 0, MakeLParam(1920, 40))},
         }},
        {"restore is reported only after a minimise",
         false,
         {
             {Window(SDL_WINDOWEVENT_SHOWN), kNothing},
             {Window(SDL_WINDOWEVENT_RESTORED), kNothing},
             {Window(SDL_WINDOWEVENT_MINIMIZED), Msg(MsgKind::Size, kSizeMinimized)},
             {Window(SDL_WINDOWEVENT_RESTORED), Msg(MsgKind::Size, kSizeRestored)},
             {Window(SDL_WINDOWEVENT_RESTORED), kNothing},
             {Window(SDL_WINDOWEVENT_MINIMIZED), Msg(MsgKind::Size, kSizeMinimized)},
             {Window(SDL_WINDOWEVENT_SHOWN), Msg(MsgKind::Size, kSizeRestored)},
             {Window(SDL_WINDOWEVENT_MINIMIZED), Msg(MsgKind::Size, kSizeMinimized)},
             {Window(SDL_WINDOWEVENT_MAXIMIZED), Msg(MsgKind::Size, kSizeRestored)},
         }},
        {"leave, expose and close",
         false,
         {
             {Window(SDL_WINDOWEVENT_LEAVE), Msg(MsgKind::MouseLeave)},
             {Window(SDL_WINDOWEVENT_EXPOSED), Msg(MsgKind::Paint)},
             {Window(SDL_WINDOWEVENT_FOCUS_LOST), kNothing},
             {Window(SDL_WINDOWEVENT_CLOSE), Msg(MsgKind::Destroy)},
         }},
        {"accelerators need their exact modifiers",
         false,
         {
             {Key(SDLK_RETURN, KMOD_LALT), Msg(MsgKind::Command, kCmdSwitchMode)},
             {Key(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM), Msg(MsgKind::Command, kCmdSwitchMode)},
             {Key(SDLK_RETURN, KMOD_LALT, /*repeat=*/true), kNothing},
             {Key(SDLK_RETURN, KMOD_NONE), kNothing},
             {Key(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL), kNothing},
             {Key(SDLK_v, KMOD_LCTRL | KMOD_RALT), Msg(MsgKind::Command, kCmdVersionBox)},
             {Key(SDLK_v, KMOD_RCTRL | KMOD_LALT | KMOD_CAPS),
              Msg(MsgKind::Command, kCmdVersionBox)},
             {Key(SDLK_v, KMOD_NONE), kNothing},
             {Key(SDLK_v, KMOD_LALT), kNothing},
             {Key(SDLK_v, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT), kNothing},
             {Key(SDLK_v, KMOD_LCTRL | KMOD_LALT, false, /*down=*/false), kNothing},
             {Key(SDLK_F11, KMOD_NONE), Msg(MsgKind::Command, kCmdSwitchMode)},
             {Key(SDLK_F11, KMOD_NUM), Msg(MsgKind::Command, kCmdSwitchMode)},
             {Key(SDLK_F11, KMOD_LALT), kNothing},
         }},
        {"off the picture is outside the window; a drag goes on, clamped in full screen",
         true,
         {
             {Motion(-50, 700, 0), Msg(MsgKind::MouseLeave)},
             {Motion(-40, 700, 0), kNothing},
             {Button(true, SDL_BUTTON_LEFT, 900, -3), kNothing},
             {Motion(400, 300, 0), Mouse(MsgKind::MouseMove, 0, 400, 300)},
             {Button(true, SDL_BUTTON_LEFT, 400, 300),
              Mouse(MsgKind::LeftDown, kMkLButton, 400, 300)},
             {Motion(-50, 700, kL), Mouse(MsgKind::MouseMove, kMkLButton, 0, 599)},
             {Button(false, SDL_BUTTON_LEFT, 800, 600), Mouse(MsgKind::LeftUp, 0, 799, 599)},
             {Button(false, SDL_BUTTON_LEFT, 800, 600), kNothing},
             {Motion(900, 10, 0), Msg(MsgKind::MouseLeave)},
         }},
        {"a window passes pointer positions outside the frame through",
         false,
         {
             {Motion(-5, 650, kL), Mouse(MsgKind::MouseMove, kMkLButton, -5, 650)},
         }},
        {"a wide window maps the pointer into the picture; its bars are outside",
         false,
         {
             {Motion(999, 500, 0), Mouse(MsgKind::MouseMove, 0, 400, 300)},
             {Motion(100, 500, 0), Msg(MsgKind::MouseLeave)},
             {Button(true, SDL_BUTTON_RIGHT, 100, 500), kNothing},
             {Motion(334, 0, 0), Mouse(MsgKind::MouseMove, 0, 0, 0)},
             {Button(true, SDL_BUTTON_LEFT, 1665, 999),
              Mouse(MsgKind::LeftDown, kMkLButton, 799, 599)},
             {Motion(1900, 999, kL), Mouse(MsgKind::MouseMove, kMkLButton, 940, 599)},
             {Button(false, SDL_BUTTON_LEFT, 1900, 999), Mouse(MsgKind::LeftUp, 0, 940, 599)},
             {Window(SDL_WINDOWEVENT_LEAVE), Msg(MsgKind::MouseLeave)},
         },
         ViewGeometry{2000, 1000, 2000, 1000, ScaleMode::Fit}},
    };
}

TEST(SdlEventTranslation, Scripts) {
    for (const Script& script : TranslationScripts()) {
        SCOPED_TRACE(script.name);
        // A new context per script keeps a button or a minimise left over from one script out of
        // the next.
        SdlEventContext ctx;
        ctx.fullscreen = script.fullscreen;
        ctx.view = script.view;
        for (size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = script.steps[i];
            // No script expects these values, so a translation that returns true but forgets to
            // fill a field is caught.
            Message out{MsgKind::Quit, 0xDEAD, 0xBEEF};
            const bool produced = TranslateSdlEvent(step.event, ctx, out);
            // A mismatch here ends the test, since later steps rely on the state this step should
            // have left in the context.
            ASSERT_EQ(produced, step.expect.has_value());
            if (!produced) continue;
            EXPECT_EQ(out.kind, step.expect->kind);
            EXPECT_EQ(out.wParam, step.expect->wParam);
            // On failure the packed position is printed as two signed halves, so that -8 reads as
            // -8 and not as 65528.
            EXPECT_EQ(out.lParam, step.expect->lParam)
                << "x " << LowWordSigned(out.lParam) << " y " << HighWordSigned(out.lParam);
        }
    }
}

// --- The platform on the dummy drivers ---------------------------------------------

class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Never a real window or sound card, however the binary is started.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // PeekMessage takes one message off and returns false when none is left. It is also where the
    // platform handles SDL's events, so draining both empties the queue and lets the platform act
    // on what has arrived, such as a controller being plugged in.
    static void Drain(Platform& p) {
        Message m;
        while (p.PeekMessage(m)) {}
    }
};

// The frame wait's step sleeps rather than spins; it must still end only
// once the millisecond clock reads a later value, or the wait would end
// early or go round without the clock moving.
TEST_F(SdlPlatformTest, AWaitStepEndsOnceTheClockHasMoved) {
    SdlPlatform p;
    for (int i = 0; i < 20; ++i) {
        const uint64_t before = p.Ticks();
        p.Spin();
        EXPECT_GT(p.Ticks(), before) << "step " << i;
    }
}

// The parts of this test build on one another: the window must exist before a frame can be shown,
// and the queue must be empty before events are pushed, or a message of the window's own would be
// taken for the one under test.
TEST_F(SdlPlatformTest, WindowFrameAndMessagesOnTheDummyDriver) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    EXPECT_EQ(p.DesktopBytesPerPixel(), 4);

    // The top byte of a frame pixel is padding, not transparency.
    std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight, 0x00204080u);
    EXPECT_TRUE(p.Present(frame.data(), false)) << p.PresentError();
    // The platform owns the window and does not hand it out, so the test finds it by SDL's id; the
    // first window created gets id 1.
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(1)); // the dummy's framebuffer
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    Uint8 r = 0, g = 0, b = 0;
    // The pitch is in bytes, so dividing by 4 gives pixels per row. The pixel read is (400, 300),
    // the middle of the frame.
    SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[300 * shown->pitch / 4 + 400],
               shown->format, &r, &g, &b);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x204080);

    // The second argument is tried with both values in the window, and the frame is shown again
    // after each change of mode, because a switch may replace the surface drawn on.
    EXPECT_TRUE(p.Present(frame.data(), true)) << p.PresentError();
    ASSERT_EQ(p.SetDisplayMode(true), 0) << p.PresentError();
    EXPECT_TRUE(p.Present(frame.data(), true)) << p.PresentError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    EXPECT_TRUE(p.Present(frame.data(), false)) << p.PresentError();
    Drain(p); // whatever the window itself produced

    // Nobody moves a hidden window: what is reported then is the window
    // manager taking the frame off, not a position to remember.
    SDL_Event moved = Window(SDL_WINDOWEVENT_MOVED, -8, -30);
    Message m;
    // SDL_PushEvent copies the event, so the same one can be pushed again later. It returns 1 when
    // the event was queued and 0 when a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    EXPECT_FALSE(p.PeekMessage(m));
    // Nor is a move right after the window was shown or placed: that is the
    // window manager echoing our own placing, often with the frame's corner.
    p.ShowGameWindow(true);
    // Showing the window may produce events of its own; they are cleared away so that the next
    // PeekMessage can answer for the pushed move alone.
    Drain(p);
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    EXPECT_FALSE(p.PeekMessage(m));
    // Once things have settled, a move is the player's.
    SDL_Delay(SdlPlatform::kMoveSettleMs + 20);
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::Moved);
    EXPECT_EQ(m.lParam, MakeLParam(-8, -30));

    // Two moves, a press, then two more moves, which the platform should bring down to two
    // messages.
    SDL_Event events[] = {Motion(10, 10, 0), Motion(20, 20, 0),
                          Button(true, SDL_BUTTON_LEFT, 20, 20), Motion(30, 30, kL),
                          Motion(40, 45, kL)};
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    // The moves before the press give no message, as newer input was already waiting behind them;
    // the press carries its own position, (20, 20).
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::LeftDown);
    EXPECT_EQ(m.lParam, MakeLParam(20, 20));
    // The two moves after the press become one at the last position. Moves may be merged with each
    // other but not across a button press, or a click could land in the wrong place.
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::MouseMove);
    EXPECT_EQ(m.lParam, MakeLParam(40, 45));
    EXPECT_EQ(m.wParam, kMkLButton);
    EXPECT_FALSE(p.PeekMessage(m));

    // The quit request comes back through the same queue as the other messages, so a message loop
    // needs no second way to stop.
    p.PostQuit();
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::Quit);

    // Closing the window and the quit SDL sends after it are one Destroy,
    // and the closed window, hidden at once, has nothing more to say.
    SDL_Event close = Window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The order matters: the close comes first, and the three events behind it must be swallowed
    // because of it.
    SDL_Event after[] = {close, quit, moved, Motion(1, 2, 0)};
    for (SDL_Event& e : after) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::Destroy);
    EXPECT_FALSE(p.PeekMessage(m));
    // The window still exists at this point but is no longer shown; destroying it is left to
    // Shutdown.
    EXPECT_EQ(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_SHOWN, 0u);

    p.Shutdown();
    p.Shutdown(); // idempotent, and the destructor runs it once more
    // After Shutdown there is no window to draw on, and Present reports that with false.
    EXPECT_FALSE(p.Present(frame.data(), false));
}

// A window of another size on the dummy driver: the frame drawn where the
// scaling puts it with black bars, the pointer over the bars outside, the
// zoom keys handled by the window itself.
TEST_F(SdlPlatformTest, AnyWindowSizeIsLetterboxedAndZoomed) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    // The scaling is chosen before the window is created. In Integer mode the picture grows in
    // whole steps: 1000 / 800 and 1000 / 600 both round down to 1, so it stays 800 by 600.
    p.SetScaling(ScaleMode::Integer, ScaleFilter::Auto);
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    p.SetWindowSize({1000, 1000});
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    EXPECT_EQ(p.WindowSize(), (ScaleSize{1000, 1000}));
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    // The player must be able to drag the window to another size, which SDL permits just for
    // windows with this flag.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);

    std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight, 0x00204080u);
    ASSERT_TRUE(p.Present(frame.data(), false)) << p.PresentError();
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->w, 1000);
    // Reads one window pixel as 0xRRGGBB. Going through the surface's own format keeps the
    // comparison independent of the channel order in memory.
    auto pixel = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x],
                   shown->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    // 1x, centred: 100 columns of bar each side, 200 rows above and below.
    EXPECT_EQ(pixel(99, 500), 0);
    EXPECT_EQ(pixel(100, 500), 0x204080);
    // The last picture pixel is at 100 + 800 - 1 and 200 + 600 - 1; one row further down the bar
    // begins.
    EXPECT_EQ(pixel(899, 799), 0x204080);
    EXPECT_EQ(pixel(500, 199), 0);
    EXPECT_EQ(pixel(500, 800), 0);
    Drain(p);

    Message m;
    SDL_Event onPicture = Motion(500, 500, 0), onBar = Motion(50, 500, 0);
    ASSERT_EQ(SDL_PushEvent(&onPicture), 1);
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::MouseMove);
    // The bars are taken off the window position: 500 - 100 = 400 and 500 - 200 = 300.
    EXPECT_EQ(m.lParam, MakeLParam(400, 300));
    ASSERT_EQ(SDL_PushEvent(&onBar), 1);
    ASSERT_TRUE(p.PeekMessage(m));
    // The pointer was on the picture a moment ago, so moving onto the bar counts as leaving the
    // window.
    EXPECT_EQ(m.kind, MsgKind::MouseLeave);

    // The zoom keys change the window, and the game hears nothing of them.
    SDL_Event smaller = Key(SDLK_MINUS, KMOD_LCTRL);
    ASSERT_EQ(SDL_PushEvent(&smaller), 1);
    // PeekMessage handles the zoom key itself and finds nothing to return, yet by then the window
    // has already been resized: from 1000 by 1000, one step down is the picture at 1x.
    EXPECT_FALSE(p.PeekMessage(m));
    EXPECT_EQ(p.WindowSize(), (ScaleSize{800, 600}));
    SDL_Event back = Key(SDLK_EQUALS, KMOD_LCTRL);
    ASSERT_EQ(SDL_PushEvent(&back), 1);
    Drain(p);
    const ScaleSize area = p.DesktopArea();
    // One step up from 1x is 2x, 1600 by 1200. It is taken when the desktop has room for it;
    // otherwise the window keeps its 800 by 600. The test accepts whichever fits the desktop it
    // runs on.
    EXPECT_EQ(p.WindowSize(),
              area.w >= 1600 && area.h >= 1200 ? (ScaleSize{1600, 1200}) : (ScaleSize{800, 600}))
        << "desktop " << area.w << "x" << area.h;
    p.Shutdown();
}

TEST_F(SdlPlatformTest, VideoFailureExplainsItself) {
    // This replaces the dummy driver chosen in SetUp, which sets it again before the next test of
    // the fixture.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    SdlPlatform p;
    EXPECT_FALSE(p.InitVideo());
    // rfind with a start of 0 can match at the very beginning alone, so this checks the first
    // words and leaves the rest of the text free.
    EXPECT_EQ(p.VideoError().rfind("Sirelle needs a graphical display", 0), 0u) << p.VideoError();
    // The later calls must fail in an orderly way after a failed InitVideo: no window but an
    // explanation, and a negative result from the mode switch.
    EXPECT_FALSE(p.CreateGameWindow("Sirelle test"));
    EXPECT_FALSE(p.WindowError().empty());
    EXPECT_LT(p.SetDisplayMode(false), 0);
}

TEST_F(SdlPlatformTest, MessageBoxesWithoutADisplayPrintAndFollowThePolicy) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    struct Case {
        std::optional<BoxAnswer> policy;
        BoxButtons buttons;
        BoxAnswer expected;
    };
    // The platform remembers the answer set with SetHeadlessAnswer, so the two rows without a
    // policy must come first to see the built-in answers. A policy of No does not reach a box that
    // has just an Ok button; that one still answers Ok.
    const Case cases[] = {
        {std::nullopt, BoxButtons::YesNo, BoxAnswer::Yes},
        {std::nullopt, BoxButtons::Ok, BoxAnswer::Ok},
        {BoxAnswer::No, BoxButtons::YesNo, BoxAnswer::No},
        {BoxAnswer::No, BoxButtons::Ok, BoxAnswer::Ok},
        {BoxAnswer::Yes, BoxButtons::YesNo, BoxAnswer::Yes},
    };
    for (const Case& c : cases) {
        if (c.policy) p.SetHeadlessAnswer(*c.policy);
        // With no display to show a box on, the text goes to the error output, which is captured
        // around this one call so that it can be compared.
        testing::internal::CaptureStderr();
        const BoxAnswer a = p.MessageBox("Play again?", "Sirelle", c.buttons, BoxIcon::Warning);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(printed, "Sirelle: Play again?\n");
    }
}

// A Standard MIDI File of one note.
const uint8_t kOneNoteMidi[] = {
    'M',  'T',  'h', 'd', 0,    0,    0,  6,  0,    0,    0,    1,    0, 96, // format 0, 96 ppq
    'M',  'T',  'r', 'k', 0,    0,    0,  12,                                //
    0x00, 0x90, 60,  100, 0x60, 0x80, 60, 0,  0x00, 0xFF, 0x2F, 0x00,        // on, off, end
};

TEST_F(SdlPlatformTest, AudioOnTheDummyDevice) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitAudioBackend());
    EXPECT_EQ(p.LoadClip(nullptr, 0), -1) << "no device open yet";
    // Clips can be loaded from here on; the same LoadClip call is refused before OpenAudio and
    // again after CloseAudio.
    ASSERT_TRUE(p.OpenAudio());

    // Garbage, a truncated header and nothing at all are refused cleanly.
    const uint8_t garbage[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(p.LoadPiece(garbage, sizeof garbage), -1);
    // Ten bytes end in the middle of the 14-byte file header.
    EXPECT_EQ(p.LoadPiece(kOneNoteMidi, 10), -1);
    EXPECT_EQ(p.LoadPiece(kOneNoteMidi, 0), -1);

    std::vector<int16_t> ping(2205);
    // A sawtooth of 25 samples rising from -12000 to 12000 in steps of 1000, which stays well
    // inside an int16_t.
    for (size_t i = 0; i < ping.size(); ++i) ping[i] = int16_t((i % 25) * 1000 - 12000);
    const int a = p.LoadClip(ping.data(), ping.size());
    // The same samples loaded again make a clip of their own, with its own id and a shorter
    // length.
    const int b = p.LoadClip(ping.data(), 100);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    p.PlayClip(a);
    p.PlayClip(b);
    p.PlayClip(a); // restarts on its own channel
    // Stopping comes before releasing here, but b is left playing, so CloseAudio below also has to
    // cope with a clip that may still sound.
    p.StopClip(a);
    p.ReleaseClip(a);
    p.PlayClip(a); // released: ignored
    EXPECT_EQ(p.LoadClip(ping.data(), ping.size()), a) << "a released slot is reused";
    // An empty clip is accepted here and gets an id, unlike in ClipMixer, where a load of 0
    // samples returns -1. Playing it must do no harm.
    const int silent = p.LoadClip(ping.data(), 0);
    ASSERT_GE(silent, 0);
    p.PlayClip(silent);

    // Music may be unavailable on the machine that runs the tests, so this part runs just where
    // InitMusic succeeds; the clips work either way.
    if (p.InitMusic()) {
        const int piece = p.LoadPiece(kOneNoteMidi, sizeof kOneNoteMidi);
        ASSERT_GE(piece, 0);
        p.PlayPiece(piece);
        // Starting a piece that is already playing is allowed.
        p.PlayPiece(piece);
        // The piece is stopped, then released, then the music is shut down, so nothing is freed
        // while it is still in use.
        p.StopPiece();
        p.ReleasePiece(piece);
        p.ShutdownMusic();
    }
    p.CloseAudio();
    p.CloseAudio(); // nothing left to close
    EXPECT_EQ(p.LoadClip(ping.data(), ping.size()), -1);
}

TEST(SdlEventTranslation, ZoomKeys) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        int step;
    };
    // Ctrl on either side is required, Shift is tolerated because many keyboards need it to type a
    // plus, lock keys do not matter, and Alt rules the zoom out. A step of 0 is a real answer, the
    // one for Ctrl+0, so a key that does not zoom needs the separate value kNoZoom.
    const Case cases[] = {
        {SDLK_EQUALS, KMOD_LCTRL, 1},
        {SDLK_PLUS, KMOD_RCTRL | KMOD_LSHIFT, 1},
        {SDLK_KP_PLUS, KMOD_LCTRL, 1},
        {SDLK_MINUS, KMOD_LCTRL, -1},
        {SDLK_KP_MINUS, KMOD_LCTRL, -1},
        {SDLK_0, KMOD_LCTRL, 0},
        {SDLK_KP_0, KMOD_RCTRL | KMOD_NUM, 0},
        {SDLK_EQUALS, KMOD_NONE, kNoZoom},
        {SDLK_MINUS, KMOD_LCTRL | KMOD_LALT, kNoZoom},
        {SDLK_1, KMOD_LCTRL, kNoZoom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomKeyStep(c.key, c.mod), c.step) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        // The zoom keys are the window's business, not the game's.
        EXPECT_EQ(AcceleratorCommand(c.key, c.mod), 0u);
    }
}

TEST(SdlEventTranslation, PointerKeys) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        bool down;
        const char* name; // the key the pointer is told of; nullptr: none
    };
    const Case cases[] = {
        {SDLK_UP, KMOD_NONE, true, "Up"},
        {SDLK_w, KMOD_NUM, true, "W"},
        {SDLK_d, KMOD_LSHIFT, true, "D"},
        {SDLK_SPACE, KMOD_NONE, true, "Space"},
        {SDLK_KP_ENTER, KMOD_NONE, true, "Keypad Enter"},
        {SDLK_RCTRL, KMOD_RCTRL, true, "Right Ctrl"},
        {SDLK_LEFT, KMOD_RCTRL, true, "Left"},   // right button held, steering
        {SDLK_q, KMOD_NONE, true, "Q"},          // any key: the player may have bound it
        {SDLK_RETURN, KMOD_LALT, true, nullptr}, // Alt+Enter switches the screen
        {SDLK_x, KMOD_LCTRL, true, nullptr},     // a shortcut, not the right button
        {SDLK_m, KMOD_LCTRL, true, nullptr},     // Ctrl+M mutes
        {SDLK_s, KMOD_RGUI, true, nullptr},
        {SDLK_RETURN, KMOD_LALT, false, "Return"}, // a release always counts
        {SDLK_LCTRL, KMOD_LCTRL, true, nullptr},   // the shortcuts' own keys
        {SDLK_F1, KMOD_NONE, true, nullptr},
        {SDLK_F11, KMOD_NONE, true, nullptr},
        {SDLK_LALT, KMOD_LALT, false, nullptr},
        {SDLK_AUDIONEXT, KMOD_NONE, true, nullptr}, // not in the table
    };
    for (const Case& c : cases) {
        KeyCode k = kNoKey;
        EXPECT_EQ(PointerKeyOf(c.key, c.mod, c.down, k), c.name != nullptr)
            << SDL_GetKeyName(c.key) << " mod " << c.mod;
        if (c.name) {
            EXPECT_STREQ(KeyName(k), c.name);
        }
    }
    // Every name of the table is SDL's, and SDL's key maps back to it.
    for (size_t i = 0; i < KeyNameCount(); ++i) {
        const SDL_Keycode key = SDL_GetKeyFromName(KeyName(i));
        ASSERT_NE(key, SDLK_UNKNOWN) << KeyName(i);
        EXPECT_EQ(KeyCodeOfSdl(key), KeyCode(i)) << KeyName(i);
    }
}

TEST(SdlEventTranslation, MuteAndHelpKeys) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        WindowKey want;
    };
    const Case cases[] = {
        {SDLK_m, KMOD_LCTRL, WindowKey::Mute},
        {SDLK_m, KMOD_RCTRL, WindowKey::Mute},
        {SDLK_m, KMOD_NONE, WindowKey::None},
        {SDLK_m, KMOD_LCTRL | KMOD_LALT, WindowKey::None},
        {SDLK_m, KMOD_LCTRL | KMOD_LSHIFT, WindowKey::None},
        {SDLK_F1, KMOD_NONE, WindowKey::Help},
        {SDLK_F1, KMOD_NUM, WindowKey::Help},
        {SDLK_F1, KMOD_LALT, WindowKey::None},
        {SDLK_F2, KMOD_NONE, WindowKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowKeyOf(c.key, c.mod), c.want) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

TEST_F(SdlPlatformTest, TheKeyboardSteersAndClicksBesideTheShortcuts) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    Drain(p);
    // Queues a key event as if it came from the keyboard. Unlike the Key helper above, it also
    // pushes the event and checks that SDL took it.
    auto key = [](SDL_EventType type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    Message m;
    // Alt+Enter is the screen switch, and nothing else.
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::Command);
    EXPECT_EQ(m.wParam, kCmdSwitchMode);
    // The release of Enter is passed to the pointer keys too, but its press was not taken as a
    // click, so there is no button to let go and no LeftUp follows.
    EXPECT_FALSE(p.PeekMessage(m));

    // Space presses at the pointer, which starts in the middle.
    key(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::LeftDown);
    // The middle of the 800 by 600 picture.
    EXPECT_EQ(m.lParam, MakeLParam(400, 300));
    // A held arrow key moves it, the button still held.
    key(SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE);
    // The pointer moves with the time that passes, so no fixed number of calls will do. The loop
    // polls for up to 50 rounds of 10 ms and stops as soon as a move has been seen.
    bool moved = false;
    for (int i = 0; i < 50 && !moved; ++i) {
        SDL_Delay(10);
        while (p.PeekMessage(m))
            if (m.kind == MsgKind::MouseMove) {
                moved = true;
                EXPECT_GT(LowWordSigned(m.lParam), 400);
                // The right arrow changes x alone.
                EXPECT_EQ(HighWordSigned(m.lParam), 300);
                EXPECT_EQ(m.wParam, kMkLButton);
            }
    }
    EXPECT_TRUE(moved);
    key(SDL_KEYUP, SDLK_RIGHT, KMOD_NONE);
    key(SDL_KEYUP, SDLK_SPACE, KMOD_NONE);
    // The loop above emptied the queue, so the arrow's release has to pass without a message for
    // LeftUp to come first.
    ASSERT_TRUE(p.PeekMessage(m));
    EXPECT_EQ(m.kind, MsgKind::LeftUp);
    // wParam tells which buttons are held after the change, and the one just released is no longer
    // among them.
    EXPECT_EQ(m.wParam, 0u);
    p.Shutdown();
}

// The player's volumes on the mixer, and Ctrl+M over them.
TEST_F(SdlPlatformTest, VolumesAndCtrlMOnTheMixer) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    p.SetVolumes(50, 25, false); // before the device: kept for it
    ASSERT_TRUE(p.InitAudioBackend());
    ASSERT_TRUE(p.OpenAudio());
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_Volume(255, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    Drain(p);
    auto press = [](SDL_Keycode sym, Uint16 mod) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    };
    Message m;
    press(SDLK_m, KMOD_LCTRL);
    EXPECT_FALSE(p.PeekMessage(m)) << "Ctrl+M is no message for the game";
    EXPECT_TRUE(p.Muted());
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    press(SDLK_m, KMOD_RCTRL);
    Drain(p);
    EXPECT_FALSE(p.Muted());
    EXPECT_EQ(Mix_Volume(7, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    p.SetVolumes(100, 0, false);
    EXPECT_EQ(Mix_Volume(7, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    p.Shutdown();
}

// Headphones pulled out: the output goes, and the effects and the music go
// on on the next default output, the clips and pieces still loaded.
TEST_F(SdlPlatformTest, TheSoundMovesOnWhenItsOutputGoes) {
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_TRUE(p.InitAudioBackend());
    ASSERT_TRUE(p.OpenAudio());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    std::vector<int16_t> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 25) * 1000 - 12000);
    const int clip = p.LoadClip(tone.data(), tone.size());
    ASSERT_GE(clip, 0);
    // The game's own suite, when there is a synthesiser to play it.
    std::vector<uint8_t> suite;
    if (p.InitMusic() && PackOpen(SIRELLE_DATA_DIR "/Data/D001")) {
        uint8_t* data = nullptr;
        size_t size = 0;
        if (PackReadEntry("D002", &data, &size)) suite.assign(data, data + size);
        std::free(data);
        PackClose();
    }
    const int piece = suite.empty() ? -1 : p.LoadPiece(suite.data(), suite.size());
    p.SetVolumes(50, 50, false);
    p.PlayClip(clip);
    if (piece >= 0) p.PlayPiece(piece);
    SDL_Delay(200);
    if (piece >= 0) {
        ASSERT_TRUE(p.MusicPlaying());
    }

    SDL_Event gone{};
    gone.type = SDL_AUDIODEVICEREMOVED;
    gone.adevice.which = 2;
    gone.adevice.iscapture = 0;
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    Drain(p);
    // The old output is let go of on a thread of its own; the next is taken
    // up once that is done.
    for (int i = 0; i < 100 && !p.AudioOutputOpen(); ++i) {
        SDL_Delay(10);
        Drain(p);
    }
    ASSERT_TRUE(p.AudioOutputOpen());
    // Open again, as it was: the same format, the volumes kept.
    int rate2 = 0, channels2 = 0;
    Uint16 format2 = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate2, &format2, &channels2), 1);
    EXPECT_EQ(rate2, rate);
    EXPECT_EQ(format2, format);
    EXPECT_EQ(channels2, channels);
    EXPECT_EQ(Mix_Volume(clip, -1), 64);
    if (piece >= 0) {
        EXPECT_TRUE(p.MusicPlaying()) << "the piece plays on";
    }
    p.PlayClip(clip);
    EXPECT_TRUE(Mix_Playing(clip)) << "and the effects";
    // A capture device coming or going is none of the game's business.
    gone.adevice.iscapture = 1;
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    Drain(p);
    EXPECT_TRUE(Mix_Playing(clip));
    p.Shutdown();
}

// SDL's own virtual controller, plugged in while the game runs.
TEST_F(SdlPlatformTest, AVirtualControllerPlugsInSteersClicksAndLeaves) {
    // The dummy driver's window never has the keyboard, and a controller
    // speaks only to a window that has it, unless told otherwise.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    p.SetPointerTuning(PointerTuning{2000, 20, 900});
    Drain(p);

    // The result is a device index, or a negative number on failure. The pad gets the full set of
    // controller axes and buttons, so that SDL's constants can be used directly as positions on
    // it.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps its virtual pad as a controller";
    // The test opens its own handle to press buttons and push the stick; the platform opens the
    // controller separately when it hears that one was added.
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr) << SDL_GetError();
    Drain(p); // the platform takes it up

    // Waits up to half a second for a message of `kind`, skipping the others.
    auto await = [&](MsgKind kind, Message& out) {
        for (int i = 0; i < 50; ++i) {
            // On a match the message stays in out for the caller to check, and those behind it
            // stay in the queue for the next wait.
            while (p.PeekMessage(out))
                if (out.kind == kind) return true;
            SDL_Delay(10);
        }
        return false;
    };
    Message m;
    // Setting a virtual button changes just the pad's state; SDL turns it into an event at its
    // next joystick update, which is why the test waits and does not expect the message at once.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1), 0);
    ASSERT_TRUE(await(MsgKind::LeftDown, m)) << "A is the left button";
    // The controller presses where the pointer is, and nothing has moved it from the middle yet.
    EXPECT_EQ(m.lParam, MakeLParam(400, 300));
    EXPECT_EQ(m.wParam, kMkLButton);

    // The stick pushed left: the pointer goes left, the button held.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768), 0);
    ASSERT_TRUE(await(MsgKind::MouseMove, m));
    // -32768 is the far left end of SDL's axis range. How far the pointer gets depends on the time
    // passed, so the direction is checked, not the distance.
    EXPECT_LT(LowWordSigned(m.lParam), 400);
    EXPECT_EQ(m.wParam, kMkLButton);
    // The stick goes back to the middle before A is let go, so that the pointer comes to rest.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0), 0);
    ASSERT_TRUE(await(MsgKind::LeftUp, m));
    EXPECT_EQ(m.wParam, 0u);

    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 1), 0);
    ASSERT_TRUE(await(MsgKind::RightDown, m)) << "B is the right button";
    EXPECT_EQ(m.wParam, kMkRButton);
    // B is let go before Start is pressed, so that no right button is still held in what follows.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1), 0);
    ASSERT_TRUE(await(MsgKind::LeftDown, m)) << "Start is the left button too";

    // Pulled out with Start held: the press is let go.
    SDL_JoystickClose(joy);
    // The handle is closed before the device is taken away, as it would refer to nothing
    // afterwards.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // No release of Start was sent. The platform has to make this LeftUp itself when the
    // controller goes, or the game would see the button held down for ever.
    ASSERT_TRUE(await(MsgKind::LeftUp, m));
    EXPECT_EQ(m.wParam, 0u);
    p.Shutdown();
    // The setting belongs to the whole process, so it is removed again for the tests that run
    // later.
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
}

// Two controllers: the first plugged in steers; the second takes over only
// once the first is pulled out.
TEST_F(SdlPlatformTest, TheFirstControllerPlaysUntilItLeaves) {
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    SdlPlatform p;
    ASSERT_TRUE(p.InitVideo()) << p.VideoError();
    ASSERT_TRUE(p.CreateGameWindow("Sirelle test")) << p.WindowError();
    ASSERT_EQ(p.SetDisplayMode(false), 0) << p.PresentError();
    Drain(p);
    auto attach = [] {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    };
    // The first pad is attached and drained before the second one exists, so the platform
    // certainly meets them in this order.
    const int first = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    SDL_Joystick* one = SDL_JoystickOpen(first);
    Drain(p);
    const int second = attach();
    ASSERT_GE(second, 0) << SDL_GetError();
    SDL_Joystick* two = SDL_JoystickOpen(second);
    Drain(p);
    ASSERT_TRUE(one && two) << SDL_GetError();
    // The instance id stays with a controller as long as it is attached, while its device index
    // shifts when another one leaves. The second pad is found again by this id below.
    const SDL_JoystickID secondId = SDL_JoystickInstanceID(two);

    // Sees every message for a while; true if one of `kind` came.
    auto came = [&](MsgKind kind) {
        // Unlike a wait that stops at the first match, this runs its full 20 rounds of 10 ms, so a
        // false result means the message stayed away that long. It also leaves the queue empty for
        // the next check.
        bool seen = false;
        Message m;
        for (int i = 0; i < 20; ++i) {
            while (p.PeekMessage(m)) seen = seen || m.kind == kind;
            SDL_Delay(10);
        }
        return seen;
    };
    ASSERT_EQ(SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_A, 1), 0);
    EXPECT_FALSE(came(MsgKind::LeftDown)) << "the second controller waits its turn";
    // The second pad's button is let go first, so that the LeftDown seen next can come from the
    // first pad alone.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_A, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 1), 0);
    EXPECT_TRUE(came(MsgKind::LeftDown));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 0), 0);
    EXPECT_TRUE(came(MsgKind::LeftUp));

    SDL_JoystickClose(one);
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    // The platform learns here that its controller has gone and takes up the one still attached.
    Drain(p);
    // The second one's device index moved down; it is the same controller.
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == secondId) index = i;
    ASSERT_GE(index, 0);
    // This is a new press made after the change of controller, so the result does not hang on a
    // button that was held across it.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_A, 1), 0);
    EXPECT_TRUE(came(MsgKind::LeftDown)) << "the second controller took over";
    SDL_JoystickClose(two);
    // Detaching goes by the current device index, so the one just looked up is used and not the
    // value of second, which is out of date.
    SDL_JoystickDetachVirtual(index);
    p.Shutdown();
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
}

} // namespace
} // namespace sirelle
