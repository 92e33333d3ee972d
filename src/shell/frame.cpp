/*
 * Plugs the window, the display and the overlays into the screen loops through two interface
 * objects. A frame takes its message in TakeMessage, which may report a rebuilt display instead,
 * and ends in Finish, which presents before it waits.
 */
#include "shell/frame.h"

#include "core/frame.h"
#include "core/process.h"
#include "core/tick_clock.h"
#include "data/settings.h"
#include "frontend/overlays.h"
#include "game/game_loop.h"
#include "gfx/display.h"
#include "gfx/mode_switch.h"
#include "shell/window.h"

namespace sirelle {

namespace {

class ShellFrame final : public FrameSkeleton {
  public:
    FrameInput TakeMessage(Message& m) override {
        // The qualifier picks the free function; unqualified, the name would find this member.
        if (!sirelle::TakeMessage(m)) return FrameInput::None;
        if (m.kind == MsgKind::Quit) QuitRequested = 1;
        if (ScreenModePeculiars({Settings.windowLeft, Settings.windowTop})) {
            Settings.windowed = WindowedDisplay;
            return FrameInput::Rebuilt;
        }
        return FrameInput::Message;
    }
    void Finish(uint64_t frameStart, uint32_t frameLength) override {
        // The vertical-sync option rides on the present itself.
        Present(Settings.optVsync != 0);
        FrameWait(frameStart, frameLength);
    }
};

class FrontendOverlays final : public GameOverlays {
  public:
    void Draw(World& w) override { DrawOverlays(w); }
};

} // namespace

void InstallScreenServices() {
    // Static, so the pointers handed over stay valid after this returns.
    static ShellFrame frame;
    static FrontendOverlays overlays;
    SetFrameSkeleton(&frame);
    SetGameOverlays(&overlays);
}

} // namespace sirelle
