#include "platform/win32/win32_platform.h"

#include "platform/common/message_queue.h"
#include "platform/common/virtual_pointer.h"
#include "platform/win32/win32_audio.h"

#include <windows.h>
// After windows.h, which they build on.
#include <mmsystem.h>
#include <windowsx.h>
// The contract has its own PeekMessage and MessageBox.
#undef PeekMessage
#undef MessageBox

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace sirelle {

namespace {

constexpr const char* kWindowClass = "SirelleWindow";
constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP;
constexpr UINT kTimerPeriodMs = 1;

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

// The key of the pointer a virtual key stands for, if any. A press with Alt,
// the left Ctrl or a Windows key held belongs to a shortcut; a release
// always counts.
bool PointerKeyOfVk(WPARAM vk, LPARAM lParam, bool down, PointerKey& out) {
    if (down && (GetKeyState(VK_MENU) < 0 || GetKeyState(VK_LCONTROL) < 0 ||
                 GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0))
        return false;
    switch (vk) {
    case VK_UP:
        out = PointerKey::Up;
        return true;
    case VK_DOWN:
        out = PointerKey::Down;
        return true;
    case VK_LEFT:
        out = PointerKey::Left;
        return true;
    case VK_RIGHT:
        out = PointerKey::Right;
        return true;
    case 'W':
        out = PointerKey::W;
        return true;
    case 'A':
        out = PointerKey::A;
        return true;
    case 'S':
        out = PointerKey::S;
        return true;
    case 'D':
        out = PointerKey::D;
        return true;
    case VK_SPACE:
        out = PointerKey::Space;
        return true;
    case VK_RETURN:
        out = PointerKey::Enter;
        return true;
    case VK_CONTROL: // the right one is the extended key
        if ((lParam & (LPARAM(1) << 24)) == 0) return false;
        out = PointerKey::RightCtrl;
        return true;
    case VK_RCONTROL:
        out = PointerKey::RightCtrl;
        return true;
    case 'X':
        out = PointerKey::X;
        return true;
    default:
        return false;
    }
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
    bool displayReady = false;
    bool destroyed = false;
    bool minimized = false;
    bool cursorShown = true;
    bool trackingLeave = false;
    uint32_t held = 0;
    // The letterboxed picture in full screen: where the frame lands in the
    // client area (the whole client area in a window).
    RECT dest{0, 0, kFrameWidth, kFrameHeight};
    std::vector<uint32_t> frameCopy; // the last frame, repainted on WM_PAINT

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

    // What the frame wait sleeps on: a high-resolution waitable timer where
    // Windows has one, else a plain one, which the 1 ms timer period keeps
    // about as fine. Made at the first wait; null if neither could be.
    HANDLE waitTimer = nullptr;
    bool waitTimerTried = false;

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

    uint32_t FramePosition(LPARAM lParam) const {
        int x = GET_X_LPARAM(lParam);
        int y = GET_Y_LPARAM(lParam);
        if (fullscreen) {
            const int w = std::max<LONG>(1, dest.right - dest.left);
            const int h = std::max<LONG>(1, dest.bottom - dest.top);
            x = int((int64_t(x - dest.left) * kFrameWidth) / w);
            y = int((int64_t(y - dest.top) * kFrameHeight) / h);
            x = std::clamp(x, 0, kFrameWidth - 1);
            y = std::clamp(y, 0, kFrameHeight - 1);
        }
        return MakeLParam(x, y);
    }

    // A mouse message: the mouse takes over the pointer, and the buttons the
    // keyboard holds are held for it too.
    Message FromMouse(MsgKind kind, LPARAM lParam) {
        pointer.SetMouseHeld(held);
        const uint32_t at = FramePosition(lParam);
        pointer.MouseAt(LowWordSigned(at), HighWordSigned(at));
        return Message{kind, held | pointer.Held(), at};
    }

    // The system pointer follows the keyboard's while the window is in front.
    void WarpPointer() {
        if (!window || GetForegroundWindow() != window) return;
        POINT p{pointer.X(), pointer.Y()};
        if (fullscreen) {
            const int w = std::max<LONG>(1, dest.right - dest.left);
            const int h = std::max<LONG>(1, dest.bottom - dest.top);
            p.x = dest.left + int((int64_t(2 * p.x + 1) * w) / (2 * kFrameWidth));
            p.y = dest.top + int((int64_t(2 * p.y + 1) * h) / (2 * kFrameHeight));
        }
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
                              kFrameHeight, frameCopy.data(), &info, DIB_RGB_COLORS);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchDIBits(dc, dest.left, dest.top, w, h, 0, 0, kFrameWidth, kFrameHeight,
                          frameCopy.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        }
    }

    void UpdateDestination() {
        RECT client{};
        GetClientRect(window, &client);
        const int cw = client.right, ch = client.bottom;
        if (!fullscreen || cw <= 0 || ch <= 0) {
            dest = RECT{0, 0, kFrameWidth, kFrameHeight};
            return;
        }
        // The largest 4:3 picture that fits, centred.
        int w = cw, h = int(int64_t(cw) * kFrameHeight / kFrameWidth);
        if (h > ch) {
            h = ch;
            w = int(int64_t(ch) * kFrameWidth / kFrameHeight);
        }
        dest.left = (cw - w) / 2;
        dest.top = (ch - h) / 2;
        dest.right = dest.left + w;
        dest.bottom = dest.top + h;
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
            Push(FromMouse(MsgKind::MouseMove, lParam));
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave = false;
            Push(Message{MsgKind::MouseLeave, 0, 0});
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            // The pointer stays ours while a button is held, also outside.
            SetCapture(hwnd);
            held = HeldButtons(wParam);
            Push(FromMouse(msg == WM_LBUTTONDOWN     ? MsgKind::LeftDown
                           : msg == WM_LBUTTONDBLCLK ? MsgKind::LeftDoubleClick
                                                     : MsgKind::RightDown,
                           lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            held = HeldButtons(wParam);
            if (held == 0) ReleaseCapture();
            if (msg == WM_LBUTTONUP) Push(FromMouse(MsgKind::LeftUp, lParam));
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const bool down = msg == WM_KEYDOWN;
            PointerKey key{};
            // A held key's repeats are not presses.
            if (!destroyed && !(down && (lParam & (LPARAM(1) << 30))) &&
                PointerKeyOfVk(wParam, lParam, down, key))
                pointer.Key(key, down, queue);
            return 0;
        }
        case WM_KILLFOCUS:
            // The keys held go up elsewhere, unseen: let go of them now.
            if (!destroyed)
                for (size_t k = 0; k < size_t(PointerKey::Count); ++k)
                    pointer.Key(PointerKey(k), false, queue);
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
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                minimized = true;
                Push(Message{MsgKind::Size, kSizeMinimized, 0});
            } else if (minimized) {
                minimized = false;
                Push(Message{MsgKind::Size, kSizeRestored, 0});
            }
            if (wParam != SIZE_MINIMIZED) UpdateDestination();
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
            if (HIWORD(wParam) == 1) { // from an accelerator
                Push(Message{MsgKind::Command, LOWORD(wParam), 0});
                return 0;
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

    // The outer rectangle of a window whose client area is 800x600 at (x, y).
    static RECT WindowedRect(int x, int y) {
        RECT r{x, y, x + kFrameWidth, y + kFrameHeight};
        AdjustWindowRectEx(&r, kWindowedStyle, FALSE, 0);
        return r;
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
    const RECT r = Impl::WindowedRect(CW_USEDEFAULT, CW_USEDEFAULT);
    s.window = CreateWindowExA(0, kWindowClass, title ? title : "", kWindowedStyle, CW_USEDEFAULT,
                               CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               s.instance, &s);
    if (!s.window) {
        s.windowError = LastErrorText("could not create the game window");
        return false;
    }
    // Alt+Enter switches the display, Ctrl+Alt+V shows the version box.
    ACCEL keys[] = {
        {FALT | FVIRTKEY, VK_RETURN, WORD(kCmdSwitchMode)},
        {FCONTROL | FALT | FVIRTKEY, 'V', WORD(kCmdVersionBox)},
    };
    s.accelerators = CreateAcceleratorTableA(keys, int(sizeof keys / sizeof keys[0]));
    s.destroyed = false;
    s.minimized = false;
    s.fullscreen = false;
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
    const RECT r = Impl::WindowedRect(x, y);
    SetWindowPos(s.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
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
    s.fullscreen = fullscreen;
    if (fullscreen) {
        // A borderless window over the whole monitor the window is on.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoA(MonitorFromWindow(s.window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            s.presentError = LastErrorText("could not find the monitor");
            s.fullscreen = false;
            return kDisplayModeFailed;
        }
        const RECT& m = monitor.rcMonitor;
        SetWindowLongPtrA(s.window, GWL_STYLE, LONG_PTR(kFullScreenStyle));
        SetWindowPos(s.window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE);
    } else {
        RECT now{};
        GetWindowRect(s.window, &now);
        const RECT r = Impl::WindowedRect(now.left, now.top);
        SetWindowLongPtrA(s.window, GWL_STYLE, LONG_PTR(kWindowedStyle));
        SetWindowPos(s.window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
    s.UpdateDestination();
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
    if (!s.destroyed && s.pointer.Step(Ticks(), s.queue)) s.WarpPointer();
    return s.queue.Pop(out);
}

void Win32Platform::SetPointerTuning(const PointerTuning& tuning) {
    impl_->pointer.SetTuning(tuning);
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
    const int answer = MessageBoxA(parent, text.c_str(), title.c_str(), type);
    s.cursorShown = cursorWas;
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return answer == IDNO ? BoxAnswer::No : BoxAnswer::Yes;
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
    return impl_->mixer.Open();
}
void Win32Platform::CloseAudio() {
    impl_->mixer.Close();
}
bool Win32Platform::InitMusic() {
    return impl_->midi.Open();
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
