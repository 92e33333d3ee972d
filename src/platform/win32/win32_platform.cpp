#include "platform/win32/win32_platform.h"

#include "platform/common/audio_levels.h"
#include "platform/common/help_view.h"
#include "platform/common/key_names.h"
#include "platform/common/message_queue.h"
#include "platform/common/pad_state.h"
#include "platform/common/scaling.h"
#include "platform/common/utf16.h"
#include "platform/common/virtual_pointer.h"
#include "platform/win32/win32_audio.h"

#include <windows.h>
// After windows.h, which they build on.
#include <mmsystem.h>
#include <windowsx.h>
#include <xinput.h> // its types only: the library is loaded at run time
// The contract has its own PeekMessage and MessageBox.
#undef PeekMessage
#undef MessageBox

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace sirelle {

namespace {

constexpr const char* kWindowClass = "SirelleWindow";
// A window the player can size and maximise.
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullScreenStyle = WS_POPUP;
constexpr UINT kTimerPeriodMs = 1;
// The smallest client area the player can drag the window to, in points.
constexpr int kMinWindowWidth = 200;
constexpr int kMinWindowHeight = 150;
// The zoom keys' commands; the window procedure takes them itself.
constexpr WORD kCmdZoomIn = 41001;
constexpr WORD kCmdZoomOut = 41002;
constexpr WORD kCmdZoomReset = 41003;
// Ctrl+M, muting and unmuting; also the window's own.
constexpr WORD kCmdMute = 41004;

// The per-monitor DPI calls of Windows 10, looked up at run time so the game
// still starts on older systems (which then count as 96 dpi).
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SetAwarenessContextFn = BOOL(WINAPI*)(HANDLE);

template <typename Fn> Fn User32Call(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

ScaleRect ToScale(const RECT& r) {
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

std::string LastErrorText(const char* what) {
    const DWORD code = GetLastError();
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text, nullptr);
    std::string s = std::string(what) + ": " + text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    char number[32];
    std::snprintf(number, sizeof number, " (error %lu)", static_cast<unsigned long>(code));
    return s + number;
}

// The game's code of a virtual key (kNoKey for one outside the table). The
// extended-key flag tells the right Ctrl and Alt and the keypad's Enter from
// their twins, the scan code the right Shift from the left.
KeyCode KeyCodeOfVk(WPARAM vk, LPARAM lParam) {
    struct VkName {
        WPARAM vk;
        const char* name;
    };
    static constexpr VkName kVkNames[] = {
        {VK_UP, "Up"},
        {VK_DOWN, "Down"},
        {VK_LEFT, "Left"},
        {VK_RIGHT, "Right"},
        {VK_SPACE, "Space"},
        {VK_ESCAPE, "Escape"},
        {VK_BACK, "Backspace"},
        {VK_TAB, "Tab"},
        {VK_CAPITAL, "CapsLock"},
        {VK_INSERT, "Insert"},
        {VK_DELETE, "Delete"},
        {VK_HOME, "Home"},
        {VK_END, "End"},
        {VK_PRIOR, "PageUp"},
        {VK_NEXT, "PageDown"},
        {VK_SNAPSHOT, "PrintScreen"},
        {VK_SCROLL, "ScrollLock"},
        {VK_PAUSE, "Pause"},
        {VK_APPS, "Menu"},
        {VK_NUMLOCK, "Numlock"},
        {VK_LCONTROL, "Left Ctrl"},
        {VK_RCONTROL, "Right Ctrl"},
        {VK_LSHIFT, "Left Shift"},
        {VK_RSHIFT, "Right Shift"},
        {VK_LMENU, "Left Alt"},
        {VK_RMENU, "Right Alt"},
        {VK_LWIN, "Left GUI"},
        {VK_RWIN, "Right GUI"},
        {VK_OEM_MINUS, "-"},
        {VK_OEM_PLUS, "="},
        {VK_OEM_4, "["},
        {VK_OEM_6, "]"},
        {VK_OEM_5, "\\"},
        {VK_OEM_1, ";"},
        {VK_OEM_7, "'"},
        {VK_OEM_3, "`"},
        {VK_OEM_COMMA, ","},
        {VK_OEM_PERIOD, "."},
        {VK_OEM_2, "/"},
        {VK_ADD, "Keypad +"},
        {VK_SUBTRACT, "Keypad -"},
        {VK_MULTIPLY, "Keypad *"},
        {VK_DIVIDE, "Keypad /"},
        {VK_DECIMAL, "Keypad ."},
    };
    const bool extended = (lParam & (LPARAM(1) << 24)) != 0;
    std::string name;
    if (vk == VK_RETURN) {
        name = extended ? "Keypad Enter" : "Return";
    } else if (vk == VK_CONTROL) {
        name = extended ? "Right Ctrl" : "Left Ctrl";
    } else if (vk == VK_MENU) {
        name = extended ? "Right Alt" : "Left Alt";
    } else if (vk == VK_SHIFT) {
        const UINT scan = UINT(lParam >> 16) & 0xFF;
        name = MapVirtualKeyA(scan, MAPVK_VSC_TO_VK_EX) == VK_RSHIFT ? "Right Shift" : "Left Shift";
    } else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        name = std::string(1, char(vk));
    } else if (vk >= VK_F1 && vk <= VK_F12) {
        name = "F" + std::to_string(vk - VK_F1 + 1);
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        name = "Keypad " + std::to_string(vk - VK_NUMPAD0);
    } else {
        for (const VkName& k : kVkNames)
            if (k.vk == vk) name = k.name;
    }
    KeyCode code = kNoKey;
    if (name.empty() || !KeyFromName(name, code)) return kNoKey;
    return code;
}

// The key of the pointer a virtual key stands for, if any. A press with Alt,
// the left Ctrl or a Windows key held belongs to a shortcut, and so do the
// shortcuts' own keys; a release always counts.
bool PointerKeyOfVk(WPARAM vk, LPARAM lParam, bool down, KeyCode& out) {
    if (down && (GetKeyState(VK_MENU) < 0 || GetKeyState(VK_LCONTROL) < 0 ||
                 GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0))
        return false;
    const KeyCode code = KeyCodeOfVk(vk, lParam);
    if (code == kNoKey || IsShortcutKey(code)) return false;
    out = code;
    return true;
}

} // namespace

struct Win32Platform::Impl {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    bool classRegistered = false;
    bool timerPeriodSet = false;
    std::string videoError, windowError, presentError;

    HWND window = nullptr;
    HACCEL accelerators = nullptr;
    HICON icon = nullptr;
    bool fullscreen = false;
    // The window's place and state before full screen, to come back to.
    WINDOWPLACEMENT windowedPlace{};
    bool haveWindowedPlace = false;
    // How the frame meets the window, and the windowed client size in
    // points (pixels at 96 dpi).
    ScaleMode scaleMode = ScaleMode::Fit;
    ScaleFilter scaleFilter = ScaleFilter::Auto;
    ScaleSize windowSize{kFrameWidth, kFrameHeight};
    bool offPicture = false; // a MouseLeave was given for the bars
    GetDpiForWindowFn getDpiForWindow = User32Call<GetDpiForWindowFn>("GetDpiForWindow");
    AdjustForDpiFn adjustForDpi = User32Call<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    bool displayReady = false;
    bool destroyed = false;
    bool minimized = false;
    bool cursorShown = true;
    bool trackingLeave = false;
    uint32_t held = 0;
    uint32_t pressed = 0; // the buttons pressed on the picture, not yet released
    // Where the frame lands in the client area, bars around it.
    RECT dest{0, 0, kFrameWidth, kFrameHeight};
    std::vector<uint32_t> frameCopy; // the last frame, repainted on WM_PAINT
    // The help: its pages (with alpha, laid over the game's frame), asked for
    // by F1 or Back and shown where the next frame begins; while one shows,
    // the picture painted is `helpShown`, the page over the frame.
    std::function<std::vector<uint32_t>()> helpSource;
    std::vector<uint32_t> helpPages; // drawn at the first showing
    std::vector<uint32_t> helpShown;
    bool helpPending = false;
    // The controller's buttons pressed while the help showed: the help's,
    // so the pointer sees neither them nor their releases.
    uint16_t padHelpButtons = 0;

    MessageQueue queue;
    // The pointer the keyboard moves, and where the system pointer was last
    // put to follow it (client point): its echo is not the mouse.
    VirtualPointer pointer;
    bool warped = false;
    POINT warpedTo{};
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};

    using DwmFlushFn = HRESULT(WINAPI*)();
    DwmFlushFn dwmFlush = nullptr;
    bool dwmLooked = false;

    WaveMixer mixer;
    MidiPlayer midi;
    AudioLevels levels;

    // Away: minimised or without the keyboard, when the player asked the
    // game to wait for the window to come back.
    bool pauseWhenAway = false;
    bool focused = true;

    // What the frame wait sleeps on: a high-resolution waitable timer where
    // Windows has one, else a plain one, which the 1 ms timer period keeps
    // about as fine. Made at the first wait; null if neither could be.
    HANDLE waitTimer = nullptr;
    bool waitTimerTried = false;

    std::function<std::string()> boxNotes;
    bool errorBoxShown = false;

    // A controller through XInput, loaded when first needed so the game
    // needs no library beside Windows' own. One controller steers: the
    // first found; the empty slots are looked at again every second, so a
    // controller plugged in later is found.
    using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
    XInputGetStateFn xinputGetState = nullptr;
    bool xinputLooked = false;
    int padSlot = -1;
    PolledPad padBefore;
    uint64_t nextPadSearch = 0;
    static constexpr uint64_t kPadSearchMs = 1000;

    static PolledPad Polled(const XINPUT_STATE& state) {
        PolledPad p;
        p.connected = true;
        p.buttons = state.Gamepad.wButtons;
        p.leftX = state.Gamepad.sThumbLX;
        p.leftY = state.Gamepad.sThumbLY;
        p.rightX = state.Gamepad.sThumbRX;
        p.rightY = state.Gamepad.sThumbRY;
        return p;
    }

    void PollPad(uint64_t now) {
        if (!xinputLooked) {
            xinputLooked = true;
            for (const char* dll : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
                if (HMODULE lib = LoadLibraryA(dll)) {
                    xinputGetState = reinterpret_cast<XInputGetStateFn>(
                        reinterpret_cast<void*>(GetProcAddress(lib, "XInputGetState")));
                    if (xinputGetState) break;
                    FreeLibrary(lib);
                }
            }
        }
        if (!xinputGetState) return;
        XINPUT_STATE state{};
        if (padSlot >= 0) {
            PolledPad now = xinputGetState(DWORD(padSlot), &state) == ERROR_SUCCESS ? Polled(state)
                                                                                    : PolledPad{};
            padHelpButtons &= now.buttons;
            now.buttons &= uint16_t(~padHelpButtons);
            if ((now.buttons & kPadBitBack) && !(padBefore.buttons & kPadBitBack))
                helpPending = true;
            ApplyPolledPad(padBefore, now, PadName().c_str(), pointer, queue);
            padBefore = now;
            if (!now.connected) padSlot = -1; // look for another at once
            return;
        }
        if (now < nextPadSearch) return;
        nextPadSearch = now + kPadSearchMs;
        for (int slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            if (xinputGetState(DWORD(slot), &state) != ERROR_SUCCESS) continue;
            padSlot = slot;
            const PolledPad found = Polled(state);
            ApplyPolledPad(PolledPad{}, found, PadName().c_str(), pointer, queue);
            padBefore = found;
            return;
        }
    }

    std::string PadName() const { return "controller " + std::to_string(padSlot + 1); }

    Impl() {
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
    }
    ~Impl() {
        if (waitTimer) CloseHandle(waitTimer);
    }

    void Push(const Message& m) {
        if (!destroyed || m.kind == MsgKind::Quit) queue.Push(m);
    }

    // The client area as the pointer mapping needs it; the pointer speaks in
    // the client's own pixels, so points and pixels are one here.
    ViewGeometry View() const {
        RECT client{};
        if (window) GetClientRect(window, &client);
        ViewGeometry v;
        v.windowW = v.drawableW = int(client.right);
        v.windowH = v.drawableH = int(client.bottom);
        v.mode = scaleMode;
        return v;
    }

    PointerPlace FramePlace(LPARAM lParam) const {
        return MapPointer(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), View());
    }

    // A mouse message: the mouse takes over the pointer, and the buttons the
    // keyboard holds are held for it too. In full screen a drag over the
    // bars stays on the frame's edge.
    Message FromMouse(MsgKind kind, const PointerPlace& place) {
        int x = place.x, y = place.y;
        if (fullscreen) {
            x = std::clamp(x, 0, kFrameWidth - 1);
            y = std::clamp(y, 0, kFrameHeight - 1);
        }
        pointer.SetMouseHeld(held);
        pointer.MouseAt(x, y);
        return Message{kind, held | pointer.Held(), MakeLParam(x, y)};
    }

    // A move over the bars with no button held is a move outside the
    // window, said once.
    void LeavePicture() {
        if (offPicture) return;
        offPicture = true;
        Push(Message{MsgKind::MouseLeave, 0, 0});
    }

    // The system pointer follows the keyboard's while the window is in front.
    void WarpPointer() {
        if (!window || GetForegroundWindow() != window) return;
        const WindowPoint at = FramePointInWindow(pointer.X(), pointer.Y(), View());
        POINT p{at.x, at.y};
        warpedTo = p;
        warped = true;
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
    }

    static uint32_t HeldButtons(WPARAM wParam) {
        uint32_t h = 0;
        if (wParam & MK_LBUTTON) h |= kMkLButton;
        if (wParam & MK_RBUTTON) h |= kMkRButton;
        return h;
    }

    // What the window shows: the help's page while it is open, else the frame.
    const uint32_t* Shown() const {
        return helpShown.empty() ? frameCopy.data() : helpShown.data();
    }

    void PaintFrame(HDC dc) {
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        // The bars around a letterboxed frame.
        if (dest.left > 0) {
            RECT r{0, 0, dest.left, client.bottom};
            FillRect(dc, &r, black);
        }
        if (dest.right < client.right) {
            RECT r{dest.right, 0, client.right, client.bottom};
            FillRect(dc, &r, black);
        }
        if (dest.top > 0) {
            RECT r{dest.left, 0, dest.right, dest.top};
            FillRect(dc, &r, black);
        }
        if (dest.bottom < client.bottom) {
            RECT r{dest.left, dest.bottom, dest.right, client.bottom};
            FillRect(dc, &r, black);
        }
        if (frameCopy.empty()) {
            FillRect(dc, &dest, black);
            return;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kFrameWidth;
        info.bmiHeader.biHeight = -kFrameHeight; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const int w = dest.right - dest.left, h = dest.bottom - dest.top;
        if (w == kFrameWidth && h == kFrameHeight) {
            SetDIBitsToDevice(dc, dest.left, dest.top, kFrameWidth, kFrameHeight, 0, 0, 0,
                              kFrameHeight, Shown(), &info, DIB_RGB_COLORS);
        } else {
            // The shared plan: blown up by a whole multiple with nearest
            // into a picture of its own, then into the destination, nearest
            // or smoothed by the system's halftone filter.
            RECT client{};
            GetClientRect(window, &client);
            const ScalingPlan plan =
                PlanScaling(client.right, client.bottom, scaleMode, scaleFilter);
            auto filter = [dc](bool nearest) {
                if (nearest) {
                    SetStretchBltMode(dc, COLORONCOLOR);
                } else {
                    SetStretchBltMode(dc, HALFTONE);
                    SetBrushOrgEx(dc, 0, 0, nullptr);
                }
            };
            HDC big = plan.multiple > 1 ? BlownUp(dc, plan.multiple, info) : nullptr;
            filter(plan.nearest);
            if (big) {
                StretchBlt(dc, dest.left, dest.top, w, h, big, 0, 0, kFrameWidth * plan.multiple,
                           kFrameHeight * plan.multiple, SRCCOPY);
            } else {
                StretchDIBits(dc, dest.left, dest.top, w, h, 0, 0, kFrameWidth, kFrameHeight,
                              Shown(), &info, DIB_RGB_COLORS, SRCCOPY);
            }
        }
    }

    // The frame blown up by `multiple` with nearest filtering, in a picture
    // kept for the next frames of the same multiple; null when it cannot be
    // made (the frame is then drawn in one pass).
    HDC bigDc = nullptr;
    HBITMAP bigBitmap = nullptr;
    HGDIOBJ bigOld = nullptr;
    int bigMultiple = 0;
    HDC BlownUp(HDC dc, int multiple, const BITMAPINFO& info) {
        if (multiple != bigMultiple) {
            ReleaseBlownUp();
            bigDc = CreateCompatibleDC(dc);
            bigBitmap =
                bigDc ? CreateCompatibleBitmap(dc, kFrameWidth * multiple, kFrameHeight * multiple)
                      : nullptr;
            if (!bigBitmap) {
                ReleaseBlownUp();
                return nullptr;
            }
            bigOld = SelectObject(bigDc, bigBitmap);
            bigMultiple = multiple;
        }
        SetStretchBltMode(bigDc, COLORONCOLOR);
        StretchDIBits(bigDc, 0, 0, kFrameWidth * multiple, kFrameHeight * multiple, 0, 0,
                      kFrameWidth, kFrameHeight, Shown(), &info, DIB_RGB_COLORS, SRCCOPY);
        return bigDc;
    }
    void ReleaseBlownUp() {
        if (bigDc && bigOld) SelectObject(bigDc, bigOld);
        if (bigBitmap) DeleteObject(bigBitmap);
        if (bigDc) DeleteDC(bigDc);
        bigDc = nullptr;
        bigBitmap = nullptr;
        bigOld = nullptr;
        bigMultiple = 0;
    }

    void UpdateDestination() {
        RECT client{};
        GetClientRect(window, &client);
        const ScaleRect r = FrameDestination(client.right, client.bottom, scaleMode);
        dest = r.w > 0 ? RECT{r.x, r.y, r.x + r.w, r.y + r.h} : RECT{0, 0, 0, 0};
    }

    int Dpi() const {
        if (window && getDpiForWindow) {
            const UINT dpi = getDpiForWindow(window);
            if (dpi > 0) return int(dpi);
        }
        return kBaseDpi;
    }

    // The outer rectangle of a window whose client area of `size` pixels is
    // at (x, y).
    RECT OuterRect(int x, int y, ScaleSize size) const {
        RECT r{x, y, x + size.w, y + size.h};
        if (adjustForDpi)
            adjustForDpi(&r, kWindowedStyle, FALSE, 0, UINT(Dpi()));
        else
            AdjustWindowRectEx(&r, kWindowedStyle, FALSE, 0);
        return r;
    }

    ScaleSize ClientPixels(ScaleSize points) const {
        const int dpi = Dpi();
        return {PointsToPixels(points.w, dpi), PointsToPixels(points.h, dpi)};
    }

    ScaleSize ClientPoints() const {
        RECT client{};
        GetClientRect(window, &client);
        const int dpi = Dpi();
        return {PixelsToPoints(client.right, dpi), PixelsToPoints(client.bottom, dpi)};
    }

    bool Windowed() const { return window && !fullscreen; }

    // Sizes the windowed client area to `size` points, keeping its place.
    void ResizeWindow(ScaleSize size) {
        windowSize = size;
        if (!Windowed()) return;
        if (IsZoomed(window) && IsWindowVisible(window)) ShowWindow(window, SW_RESTORE);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        const RECT r = OuterRect(origin.x, origin.y, ClientPixels(size));
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The work area of the window's monitor, in points, less the frame.
    ScaleSize DesktopArea() const {
        if (!window) return {};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
            return {};
        const RECT frame = OuterRect(0, 0, {0, 0});
        const int dpi = Dpi();
        const RECT& work = monitor.rcWork;
        return {std::max(1, PixelsToPoints(int(work.right - work.left - (frame.right - frame.left)),
                                           dpi)),
                std::max(1, PixelsToPoints(int(work.bottom - work.top - (frame.bottom - frame.top)),
                                           dpi))};
    }

    // Ctrl+= / Ctrl+- / Ctrl+0: whole multiples of the frame, in a window.
    void Zoom(int step) {
        if (!Windowed()) return;
        const ScaleSize now = ClientPoints();
        const ScaleSize next = ZoomWindowSize(now, step, DesktopArea());
        if (next != now || IsZoomed(window)) ResizeWindow(next);
    }

    static BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM list) {
        reinterpret_cast<std::vector<ScaleRect>*>(list)->push_back(ToScale(*r));
        return TRUE;
    }

    LRESULT Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
        case WM_MOUSEMOVE:
            if (!trackingLeave) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
                trackingLeave = TrackMouseEvent(&track) != 0;
            }
            // The system pointer arriving where we put it.
            if (warped && GET_X_LPARAM(lParam) == warpedTo.x && GET_Y_LPARAM(lParam) == warpedTo.y)
                return 0;
            warped = false;
            held = HeldButtons(wParam);
            if (const PointerPlace place = FramePlace(lParam); place.onPicture || held) {
                if (place.onPicture) offPicture = false;
                Push(FromMouse(MsgKind::MouseMove, place));
            } else {
                LeavePicture();
            }
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave = false;
            offPicture = true;
            Push(Message{MsgKind::MouseLeave, 0, 0});
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: {
            // A press on the bars is a press outside the window.
            const PointerPlace place = FramePlace(lParam);
            if (!place.onPicture) return 0;
            offPicture = false;
            // The pointer stays ours while a button is held, also outside.
            SetCapture(hwnd);
            held = HeldButtons(wParam);
            pressed |= msg == WM_RBUTTONDOWN ? kMkRButton : kMkLButton;
            Push(FromMouse(msg == WM_LBUTTONDOWN     ? MsgKind::LeftDown
                           : msg == WM_LBUTTONDBLCLK ? MsgKind::LeftDoubleClick
                                                     : MsgKind::RightDown,
                           place));
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            // Only a press the picture had is released.
            const uint32_t bit = msg == WM_LBUTTONUP ? kMkLButton : kMkRButton;
            if (!(pressed & bit)) return 0;
            pressed &= ~bit;
            held = HeldButtons(wParam);
            if (held == 0) ReleaseCapture();
            if (msg == WM_LBUTTONUP) Push(FromMouse(MsgKind::LeftUp, FramePlace(lParam)));
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const bool down = msg == WM_KEYDOWN;
            if (down && wParam == VK_F1 && !(lParam & (LPARAM(1) << 30)) && !destroyed &&
                GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 &&
                GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_LWIN) >= 0 &&
                GetKeyState(VK_RWIN) >= 0) {
                helpPending = true;
                return 0;
            }
            KeyCode key = kNoKey;
            // A held key's repeats are not presses.
            if (!destroyed && !(down && (lParam & (LPARAM(1) << 30))) &&
                PointerKeyOfVk(wParam, lParam, down, key))
                pointer.Key(key, down, queue);
            return 0;
        }
        case WM_KILLFOCUS:
            // The keys held go up elsewhere, unseen: let go of them now.
            focused = false;
            if (!destroyed) pointer.ReleaseKeys(queue);
            break;
        case WM_SETFOCUS:
            focused = true;
            break;
        case WM_DEVICECHANGE:
            // A device came or went: sound without an output looks for one now.
            mixer.DevicesChanged();
            midi.DevicesChanged();
            break;
        case WM_CAPTURECHANGED:
            held = 0;
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(cursorShown ? LoadCursor(nullptr, IDC_ARROW) : nullptr);
                return TRUE;
            }
            break;
        case WM_MOVE:
            // Only the window's own place counts: not a hidden or minimised
            // window's, and not the full-screen one.
            if (IsWindowVisible(hwnd) && !IsIconic(hwnd) && !fullscreen)
                Push(Message{MsgKind::Moved, 0,
                             MakeLParam(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))});
            return 0;
        case WM_SIZE: {
            // The game hears when the window goes out of sight (minimised, or
            // hidden behind another one maximised) and when it is back.
            const bool hidden = wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE;
            if (hidden != minimized) {
                minimized = hidden;
                Push(Message{MsgKind::Size, uint32_t(wParam), 0});
            }
            if (!hidden) {
                UpdateDestination();
                if (Windowed() && !IsZoomed(hwnd) && wParam == SIZE_RESTORED)
                    windowSize = ClientPoints();
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        }
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const RECT r = OuterRect(0, 0, ClientPixels({kMinWindowWidth, kMinWindowHeight}));
            info->ptMinTrackSize = POINT{r.right - r.left, r.bottom - r.top};
            return 0;
        }
        case WM_DPICHANGED:
            // Moved onto a monitor of another scale: the size the system
            // suggests keeps the window's size in points.
            if (Windowed()) {
                const RECT* r = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Full screen cannot be moved, sized or maximised.
            switch (wParam & 0xFFF0) {
            case SC_MOVE:
            case SC_SIZE:
            case SC_MAXIMIZE:
                if (fullscreen) return 0;
                break;
            case SC_KEYMENU:
                // Alt alone must not open the system menu and freeze the game.
                if (lParam == 0) return 0;
                break;
            default:
                break;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            PaintFrame(dc);
            EndPaint(hwnd, &ps);
            Push(Message{MsgKind::Paint, 0, 0});
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case kCmdZoomIn:
                Zoom(1);
                return 0;
            case kCmdZoomOut:
                Zoom(-1);
                return 0;
            case kCmdZoomReset:
                Zoom(0);
                return 0;
            case kCmdMute:
                levels.muted = !levels.muted;
                ApplyVolumes();
                return 0;
            default:
                // As it came: the game reads the command from the low word.
                Push(Message{MsgKind::Command, uint32_t(wParam), 0});
                break;
            }
            break;
        case WM_CLOSE:
            // The game saves and ends on Destroy; the window itself goes at
            // shutdown, so nothing draws into a window that is gone.
            if (!destroyed) {
                Push(Message{MsgKind::Destroy, 0, 0});
                destroyed = true;
                ShowWindow(hwnd, SW_HIDE);
            }
            return 0;
        default:
            break;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
        return self->Procedure(hwnd, msg, wParam, lParam);
    }

    // The player's volumes on the effects' mixer and the synthesizer.
    void ApplyVolumes() {
        mixer.SetGain(LevelGain(levels.sound, levels.muted));
        midi.SetGain(LevelGain(levels.music, levels.muted));
    }

    bool Away() const {
        return window && !destroyed && IsWindowVisible(window) && (minimized || !focused);
    }

    // Until the window is back (or closed), only the window's messages are
    // handled: repaints, the focus, a restore.
    void WaitWhileAway() {
        while (Away()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            PumpWindowsMessages();
        }
    }

    // Shows help page `page` over the last frame, now and at every repaint.
    void ShowHelpPage(size_t page) {
        helpShown.resize(kHelpPagePixels);
        BlendHelpPage(helpPages.data() + page * kHelpPagePixels, frameCopy.data(),
                      helpShown.data());
        if (HDC dc = GetDC(window)) {
            PaintFrame(dc);
            ReleaseDC(window, dc);
        }
    }

    // A button newly down on the controller while the help shows; the
    // rest of its state (the sticks, a release) goes to the pointer.
    bool PadPressedForHelp() {
        if (padSlot < 0 || !xinputGetState) return false;
        XINPUT_STATE state{};
        PolledPad now =
            xinputGetState(DWORD(padSlot), &state) == ERROR_SUCCESS ? Polled(state) : PolledPad{};
        padHelpButtons &= now.buttons;
        const uint16_t fresh = uint16_t(now.buttons & ~padBefore.buttons & ~padHelpButtons);
        padHelpButtons |= fresh;
        now.buttons &= uint16_t(~padHelpButtons);
        ApplyPolledPad(padBefore, now, PadName().c_str(), pointer, queue);
        padBefore = now;
        if (!now.connected) padSlot = -1;
        return fresh != 0;
    }

    // The help over the last frame, page by page, until a key, a click or a
    // button after the last (Escape: at once); the game's frame waits
    // meanwhile, as it does for a message box. Releases, moves and the
    // window's own messages go on as usual; the presses are the help's alone.
    void RunHelp() {
        helpPending = false;
        if (helpPages.empty() && helpSource) helpPages = helpSource();
        HelpPager pager(helpPages.size() / kHelpPagePixels);
        if (!pager.Showing() || frameCopy.empty() || !window || destroyed) return;
        ShowHelpPage(pager.Page());
        bool quit = false;
        while (pager.Showing() && !destroyed && !quit) {
            // The controller is read as often as a frame would read it.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, padSlot >= 0 ? 16 : 100, QS_ALLINPUT);
            bool pressed = PadPressedForHelp();
            bool escape = false;
            MSG msg;
            while (!pressed && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    Push(Message{MsgKind::Quit, 0, 0});
                    quit = true; // the game ends: no more waiting on the player
                    break;
                }
                const bool key = (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
                                 !(msg.lParam & (LPARAM(1) << 30));
                const bool click = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                                   msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
                if (msg.hwnd == window && (key || click)) {
                    pressed = true;
                    escape = key && msg.wParam == VK_ESCAPE;
                    break;
                }
                if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) continue; // repeats
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (!pressed) continue;
            pager.Press(escape);
            if (pager.Showing()) ShowHelpPage(pager.Page());
        }
        helpPending = false; // F1 or Back again while it showed
        // The game's picture back until its next frame is presented.
        helpShown.clear();
        if (window && !destroyed) {
            if (HDC dc = GetDC(window)) {
                PaintFrame(dc);
                ReleaseDC(window, dc);
            }
        }
    }

    void PumpWindowsMessages() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Push(Message{MsgKind::Quit, 0, 0});
                continue;
            }
            if (window && accelerators && TranslateAcceleratorA(window, accelerators, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

Win32Platform::Win32Platform() : impl_(std::make_unique<Impl>()) {}

Win32Platform::~Win32Platform() {
    Shutdown();
}

// --- Back ends ---------------------------------------------------------------

bool Win32Platform::InitVideo() {
    Impl& s = *impl_;
    if (!s.timerPeriodSet) s.timerPeriodSet = timeBeginPeriod(kTimerPeriodMs) == TIMERR_NOERROR;
    if (s.classRegistered) return true;
    // The manifest asks for per-monitor awareness; this is for a copy of the
    // executable that lost it. Refused (and harmless) when already set.
    if (auto setAwareness = User32Call<SetAwarenessContextFn>("SetProcessDpiAwarenessContext"))
        setAwareness(HANDLE(-4)); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = Impl::WindowProcedure;
    wc.hInstance = s.instance;
    wc.hIcon = LoadIconA(s.instance, MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExA(&wc)) {
        s.videoError = LastErrorText("Sirelle cannot register its window class");
        return false;
    }
    s.classRegistered = true;
    return true;
}

std::string Win32Platform::VideoError() {
    return impl_->videoError;
}

bool Win32Platform::InitAudioBackend() {
    return true; // winmm is part of every Windows; the devices are asked for later
}

std::string Win32Platform::GraphicsVersionText() {
    // The Windows version, as the system reports it.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (HMODULE ntdll = GetModuleHandleA("ntdll.dll")) {
        auto get = reinterpret_cast<RtlGetVersionFn>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (get && get(&info) == 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%lu.%lu.%lu", info.dwMajorVersion,
                          info.dwMinorVersion, info.dwBuildNumber);
            return text;
        }
    }
    return "Win32";
}

uint32_t Win32Platform::SeedValue() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return uint32_t(now.QuadPart) ^ uint32_t(uint64_t(now.QuadPart) >> 32) ^
           uint32_t(std::time(nullptr)) ^ (uint32_t(GetCurrentProcessId()) << 16);
}

void Win32Platform::Shutdown() {
    Impl& s = *impl_;
    ShutdownMusic();
    CloseAudio();
    s.ReleaseBlownUp();
    if (s.window) DestroyWindow(s.window);
    s.window = nullptr;
    if (s.accelerators) DestroyAcceleratorTable(s.accelerators);
    s.accelerators = nullptr;
    if (s.icon) DestroyIcon(s.icon);
    s.icon = nullptr;
    s.displayReady = false;
    if (s.classRegistered) UnregisterClassA(kWindowClass, s.instance);
    s.classRegistered = false;
    if (s.timerPeriodSet) timeEndPeriod(kTimerPeriodMs);
    s.timerPeriodSet = false;
}

// --- Window ------------------------------------------------------------------

bool Win32Platform::CreateGameWindow(const char* title) {
    Impl& s = *impl_;
    if (s.window) return true;
    RECT r{0, 0, kFrameWidth, kFrameHeight};
    AdjustWindowRectEx(&r, kWindowedStyle, FALSE, 0);
    s.window = CreateWindowExA(0, kWindowClass, title ? title : "", kWindowedStyle, CW_USEDEFAULT,
                               CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               s.instance, &s);
    if (!s.window) {
        s.windowError = LastErrorText("could not create the game window");
        return false;
    }
    // Alt+Enter and F11 switch the display, Ctrl+Alt+V shows the version
    // box; Ctrl+= (or +), Ctrl+- and Ctrl+0 size the window.
    ACCEL keys[] = {
        {FALT | FVIRTKEY, VK_RETURN, WORD(kCmdSwitchMode)},
        {FCONTROL | FALT | FVIRTKEY, 'V', WORD(kCmdVersionBox)},
        {FVIRTKEY, VK_F11, WORD(kCmdSwitchMode)},
        {FCONTROL | FVIRTKEY, VK_OEM_PLUS, kCmdZoomIn},
        {FCONTROL | FSHIFT | FVIRTKEY, VK_OEM_PLUS, kCmdZoomIn},
        {FCONTROL | FVIRTKEY, VK_ADD, kCmdZoomIn},
        {FCONTROL | FVIRTKEY, VK_OEM_MINUS, kCmdZoomOut},
        {FCONTROL | FVIRTKEY, VK_SUBTRACT, kCmdZoomOut},
        {FCONTROL | FVIRTKEY, '0', kCmdZoomReset},
        {FCONTROL | FVIRTKEY, VK_NUMPAD0, kCmdZoomReset},
        {FCONTROL | FVIRTKEY, 'M', kCmdMute},
    };
    s.accelerators = CreateAcceleratorTableA(keys, int(sizeof keys / sizeof keys[0]));
    s.destroyed = false;
    s.minimized = false;
    s.fullscreen = false;
    s.haveWindowedPlace = false;
    s.ResizeWindow(s.windowSize);
    return true;
}

std::string Win32Platform::WindowError() {
    return impl_->windowError;
}

void Win32Platform::SetWindowIcon(const uint32_t* argb, int width, int height) {
    Impl& s = *impl_;
    if (!s.window || !argb || width <= 0 || height <= 0) return;
    std::vector<uint8_t> mask(size_t((width + 15) / 16 * 2) * size_t(height), 0);
    HBITMAP colour = CreateBitmap(width, height, 1, 32, argb);
    HBITMAP maskBits = CreateBitmap(width, height, 1, 1, mask.data());
    if (colour && maskBits) {
        ICONINFO info{TRUE, 0, 0, maskBits, colour};
        if (HICON icon = CreateIconIndirect(&info)) {
            SendMessageA(s.window, WM_SETICON, ICON_SMALL, LPARAM(icon));
            SendMessageA(s.window, WM_SETICON, ICON_BIG, LPARAM(icon));
            if (s.icon) DestroyIcon(s.icon);
            s.icon = icon;
        }
    }
    if (colour) DeleteObject(colour);
    if (maskBits) DeleteObject(maskBits);
}

void Win32Platform::ShowGameWindow(bool show) {
    Impl& s = *impl_;
    if (!s.window || s.destroyed) return;
    if (show) {
        ShowWindow(s.window, SW_SHOW);
        SetForegroundWindow(s.window);
        UpdateWindow(s.window);
    } else {
        ShowWindow(s.window, SW_HIDE);
    }
}

void Win32Platform::SetClientPosition(int x, int y) {
    Impl& s = *impl_;
    if (!s.window || s.fullscreen) return;
    if (IsZoomed(s.window)) return; // a maximised window stays where the system put it
    RECT client{};
    GetClientRect(s.window, &client);
    RECT r = s.OuterRect(x, y, {int(client.right), int(client.bottom)});
    // A place where no part of the title bar shows on any monitor (one
    // unplugged, a laptop undocked) is out of the player's reach: the
    // window opens centred on the nearest monitor instead.
    std::vector<ScaleRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &Impl::AddMonitor, LPARAM(&monitors));
    const bool outOfReach =
        !TitleBarShows({int(r.left), int(r.top), int(r.right - r.left), int(y - r.top)}, monitors);
    if (outOfReach) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            const ScaleRect at =
                CentredOn({int(r.right - r.left), int(r.bottom - r.top)}, ToScale(monitor.rcWork));
            r = RECT{at.x, at.y, at.x + at.w, at.y + at.h};
        }
    }
    SetWindowPos(s.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The place the window was moved to is the one kept from now on, as if
    // the player had moved it there (a window not shown yet says nothing
    // of its moves), so the next start opens there straight away.
    if (outOfReach) {
        POINT origin{0, 0};
        ClientToScreen(s.window, &origin);
        s.Push(Message{MsgKind::Moved, 0, MakeLParam(int(origin.x), int(origin.y))});
    }
}

int Win32Platform::DesktopBytesPerPixel() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 4;
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits >= 24 ? 4 : bits >= 15 ? 2 : 1;
}

int Win32Platform::SetDisplayMode(bool fullscreen) {
    Impl& s = *impl_;
    if (!s.window) {
        s.presentError = "there is no game window to switch";
        return kDisplayModeFailed;
    }
    // Whoever asked for the switch, the window stays as visible as it was:
    // a new style must not drop WS_VISIBLE.
    const LONG_PTR visible = GetWindowLongPtrA(s.window, GWL_STYLE) & WS_VISIBLE;
    if (fullscreen) {
        // A borderless window over the whole monitor the window is on.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoA(MonitorFromWindow(s.window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            s.presentError = LastErrorText("could not find the monitor");
            return kDisplayModeFailed;
        }
        if (!s.fullscreen) {
            s.windowedPlace.length = sizeof s.windowedPlace;
            s.haveWindowedPlace = GetWindowPlacement(s.window, &s.windowedPlace) != 0;
        }
        s.fullscreen = true;
        const RECT& m = monitor.rcMonitor;
        SetWindowLongPtrA(s.window, GWL_STYLE, LONG_PTR(kFullScreenStyle) | visible);
        SetWindowPos(s.window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE);
    } else {
        const bool wasFullscreen = s.fullscreen;
        s.fullscreen = false;
        SetWindowLongPtrA(s.window, GWL_STYLE, LONG_PTR(kWindowedStyle) | visible);
        if (wasFullscreen && s.haveWindowedPlace) {
            // Back to the place, size and state the window had.
            WINDOWPLACEMENT place = s.windowedPlace;
            if (!visible)
                place.showCmd = SW_HIDE;
            else if (place.showCmd != SW_SHOWMAXIMIZED)
                place.showCmd = SW_SHOWNORMAL;
            SetWindowPlacement(s.window, &place);
        }
        SetWindowPos(s.window, HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }
    s.UpdateDestination();
    InvalidateRect(s.window, nullptr, FALSE);
    s.displayReady = true;
    return 0;
}

std::string Win32Platform::PresentError() {
    return impl_->presentError;
}

bool Win32Platform::Present(const uint32_t* pixels, bool vsync) {
    Impl& s = *impl_;
    if (!pixels || !s.window || !s.displayReady) return false;
    if (s.destroyed) return true;
    s.frameCopy.assign(pixels, pixels + size_t(kFrameWidth) * kFrameHeight);
    if (vsync) {
        // GDI has no vertical sync of its own; the compositor's does, where
        // there is one.
        if (!s.dwmLooked) {
            s.dwmLooked = true;
            if (HMODULE dwm = LoadLibraryA("dwmapi.dll"))
                s.dwmFlush = reinterpret_cast<Impl::DwmFlushFn>(
                    reinterpret_cast<void*>(GetProcAddress(dwm, "DwmFlush")));
        }
        if (s.dwmFlush) s.dwmFlush();
    }
    HDC dc = GetDC(s.window);
    if (!dc) {
        s.presentError = LastErrorText("could not draw into the window");
        return false;
    }
    s.PaintFrame(dc);
    ReleaseDC(s.window, dc);
    return true;
}

void Win32Platform::SetScaling(ScaleMode mode, ScaleFilter filter) {
    Impl& s = *impl_;
    s.scaleMode = mode;
    s.scaleFilter = filter;
    if (s.window) {
        s.UpdateDestination();
        InvalidateRect(s.window, nullptr, FALSE);
    }
}

void Win32Platform::SetWindowSize(ScaleSize size) {
    size.w = std::max(size.w, kMinWindowWidth);
    size.h = std::max(size.h, kMinWindowHeight);
    impl_->ResizeWindow(size);
}

ScaleSize Win32Platform::WindowSize() {
    Impl& s = *impl_;
    if (s.Windowed() && !IsIconic(s.window)) s.windowSize = s.ClientPoints();
    return s.windowSize;
}

ScaleSize Win32Platform::DesktopArea() {
    return impl_->DesktopArea();
}

void Win32Platform::ShowCursor(bool show) {
    Impl& s = *impl_;
    s.cursorShown = show;
    // Takes effect at once when the pointer is over the window.
    POINT p{};
    if (s.window && GetCursorPos(&p) && WindowFromPoint(p) == s.window)
        SetCursor(show ? LoadCursor(nullptr, IDC_ARROW) : nullptr);
}

// --- Messages ----------------------------------------------------------------

bool Win32Platform::PeekMessage(Message& out) {
    Impl& s = *impl_;
    s.PumpWindowsMessages();
    const uint64_t now = Ticks();
    if (!s.destroyed) s.PollPad(now);
    if (!s.destroyed && s.pointer.Step(now, s.queue)) s.WarpPointer();
    return s.queue.Pop(out);
}

void Win32Platform::SetPointerTuning(const PointerTuning& tuning) {
    impl_->pointer.SetTuning(tuning);
}

void Win32Platform::FrameBegins() {
    Impl& s = *impl_;
    // The player's way of stopping the game's clock: the frame that
    // follows simply comes late.
    if (s.pauseWhenAway) {
        s.PumpWindowsMessages(); // the focus may have gone since the last message
        s.WaitWhileAway();
    }
    // Asked for before anything was shown (the first start's help): once
    // the first picture is there.
    if (s.helpPending && !s.frameCopy.empty()) s.RunHelp();
}

void Win32Platform::SetBindings(const PointerBindings& bindings) {
    impl_->pointer.SetBindings(bindings, impl_->queue);
}

void Win32Platform::SetPauseWhenAway(bool pause) {
    impl_->pauseWhenAway = pause;
}

void Win32Platform::SetHelpSource(std::function<std::vector<uint32_t>()> draw) {
    Impl& s = *impl_;
    s.helpSource = std::move(draw);
    s.helpPages.clear();
}

void Win32Platform::OpenHelp() {
    impl_->helpPending = true;
}

void Win32Platform::PostQuit() {
    impl_->queue.Push(Message{MsgKind::Quit, 0, 0});
}

// --- Message boxes -----------------------------------------------------------

BoxAnswer Win32Platform::MessageBox(const std::string& text, const std::string& title,
                                    BoxButtons buttons, BoxIcon icon) {
    Impl& s = *impl_;
    UINT type = buttons == BoxButtons::YesNo ? MB_YESNO : MB_OK;
    type |= icon == BoxIcon::Error     ? MB_ICONERROR
            : icon == BoxIcon::Warning ? MB_ICONWARNING
                                       : MB_ICONINFORMATION;
    type |= MB_SETFOREGROUND;
    HWND parent = (s.window && !s.destroyed && IsWindowVisible(s.window)) ? s.window : nullptr;
    if (!parent) type |= MB_TASKMODAL;
    ReleaseCapture();
    const bool cursorWas = s.cursorShown;
    s.cursorShown = true;
    // An error box also says what the run noted, which names the file and
    // the reason (a windowed program's stderr is read by nobody).
    std::string shown = text;
    if (icon == BoxIcon::Error) {
        s.errorBoxShown = true;
        const std::string notes = s.boxNotes ? s.boxNotes() : "";
        if (!notes.empty()) shown += "\n\n" + notes;
    }
    std::u16string wideText, wideTitle;
    if (!Utf8ToUtf16(shown, wideText)) wideText.assign(shown.begin(), shown.end());
    if (!Utf8ToUtf16(title, wideTitle)) wideTitle.assign(title.begin(), title.end());
    const std::wstring boxText(wideText.begin(), wideText.end());
    const std::wstring boxTitle(wideTitle.begin(), wideTitle.end());
    const int answer = MessageBoxW(parent, boxText.c_str(), boxTitle.c_str(), type);
    s.cursorShown = cursorWas;
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return answer == IDNO ? BoxAnswer::No : BoxAnswer::Yes;
}

void Win32Platform::SetBoxNotes(std::function<std::string()> notes) {
    impl_->boxNotes = std::move(notes);
}

bool Win32Platform::ErrorBoxShown() const {
    return impl_->errorBoxShown;
}

// --- Clock -------------------------------------------------------------------

uint64_t Win32Platform::Ticks() {
    Impl& s = *impl_;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return uint64_t(now.QuadPart - s.start.QuadPart) * 1000 / uint64_t(s.frequency.QuadPart);
}

void Win32Platform::Sleep(uint32_t ms) {
    ::Sleep(ms);
}

// One step of a busy wait: asleep until the clock's next millisecond begins.
void Win32Platform::Spin() {
    Impl& s = *impl_;
    if (!s.waitTimerTried) {
        s.waitTimerTried = true;
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
        constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif
        s.waitTimer = CreateWaitableTimerExW(
            nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!s.waitTimer)
            s.waitTimer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const uint64_t f = uint64_t(s.frequency.QuadPart);
    const uint64_t elapsed = uint64_t(now.QuadPart - s.start.QuadPart);
    // Counts of the performance counter to the next whole millisecond, as
    // Ticks reads it, in the timer's 100 ns units (rounded up).
    const uint64_t nextMs = elapsed * 1000 / f + 1;
    const uint64_t left = (nextMs * f + 999) / 1000 - elapsed;
    LARGE_INTEGER due{};
    due.QuadPart = -LONGLONG((left * 10000000 + f - 1) / f); // negative: relative to now
    if (s.waitTimer && SetWaitableTimer(s.waitTimer, &due, 0, nullptr, nullptr, FALSE) &&
        WaitForSingleObject(s.waitTimer, INFINITE) == WAIT_OBJECT_0)
        return;
    YieldProcessor();
}

int Win32Platform::TimerMinPeriod() {
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return -1;
    // With the 1 ms period in force, the timer is as fine as the game needs.
    return impl_->timerPeriodSet ? int(kTimerPeriodMs) : int(caps.wPeriodMin);
}

// --- Audio -------------------------------------------------------------------

bool Win32Platform::OpenAudio() {
    Impl& s = *impl_;
    if (!s.mixer.Open()) return false;
    s.ApplyVolumes();
    return true;
}

void Win32Platform::SetVolumes(int sound, int music, bool muted) {
    Impl& s = *impl_;
    s.levels = AudioLevels{std::clamp(sound, 0, 100), std::clamp(music, 0, 100), muted};
    s.ApplyVolumes();
}

bool Win32Platform::Muted() {
    return impl_->levels.muted;
}
void Win32Platform::CloseAudio() {
    impl_->mixer.Close();
}
bool Win32Platform::InitMusic() {
    Impl& s = *impl_;
    if (!s.midi.Open()) return false;
    s.ApplyVolumes();
    return true;
}
void Win32Platform::ShutdownMusic() {
    impl_->midi.Close();
}
int Win32Platform::LoadClip(const int16_t* samples, size_t count) {
    return impl_->mixer.Load(samples, count);
}
void Win32Platform::PlayClip(int clip) {
    impl_->mixer.Play(clip);
}
void Win32Platform::StopClip(int clip) {
    impl_->mixer.Stop(clip);
}
void Win32Platform::ReleaseClip(int clip) {
    impl_->mixer.Release(clip);
}
int Win32Platform::LoadPiece(const uint8_t* bytes, size_t size) {
    return impl_->midi.Load(bytes, size);
}
void Win32Platform::PlayPiece(int piece) {
    impl_->midi.Play(piece);
}
void Win32Platform::StopPiece() {
    impl_->midi.Stop();
}
void Win32Platform::ReleasePiece(int piece) {
    impl_->midi.Release(piece);
}

} // namespace sirelle
