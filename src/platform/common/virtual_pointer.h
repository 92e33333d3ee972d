// The pointer a controller or the keyboard moves: the left stick, the D-pad
// and the arrow keys (or W A S D) steer it over the 800x600 picture, the
// right stick nudges it at a quarter of the speed, and a few buttons and keys
// stand for the mouse buttons. It speaks only in the game's own messages
// (moves, presses, releases), so nothing above the platform can tell it from
// the mouse; touching the mouse takes over from wherever the pointer is.
//
// Plain arithmetic on a millisecond clock, no window system: the SDL and the
// headless platforms both drive it, and the tests check it as tables.
#pragma once

#include "platform/common/message_queue.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>

namespace sirelle {

enum class PadButton : uint8_t {
    A, // south: the left mouse button
    B, // east: the right mouse button
    X,
    Y,
    Start, // also the left mouse button
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder,
    Count,
};

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, Count };

// The keys the pointer listens to.
enum class PointerKey : uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,     // the left mouse button
    Enter,     // the left mouse button
    RightCtrl, // the right mouse button
    X,         // the right mouse button
    Count,
};

// The fraction of full speed (0..1) a stick deflected by `deflection` (0..1
// of its travel) gives: nothing inside the dead zone, then a square curve,
// slow near the centre for aiming, full speed at the rim.
double StickResponse(double deflection, int deadzonePercent);

// The pointer's velocity, in points per second, from one stick's two axes
// (-32768..32767; down and right positive). The dead zone is round, so a
// stick resting slightly off centre never drifts along one axis.
void StickVelocity(int x, int y, const PointerTuning& tuning, double& vx, double& vy);

// The speed, in points per second, of a direction held for `heldMs`: an
// eighth of `topSpeed` at once, so a tap moves a point or two, growing
// evenly to the full speed after kRampMs.
constexpr uint32_t kRampMs = 700;
double HeldSpeed(uint32_t heldMs, int topSpeed);

// Pad button and axis names as the runner writes them ("a", "dpup", "leftx").
const char* PadButtonName(PadButton b);
const char* PadAxisName(PadAxis a);
bool PadButtonFromName(const std::string& name, PadButton& out);
bool PadAxisFromName(const std::string& name, PadAxis& out);

// Key names as SDL writes them ("Up", "Return", "Right Ctrl", "F11"), for
// the runner. PointerKeyFromName takes any case and also "enter"; KeyNames
// lists every name the runner knows, the pointer's keys among them.
bool PointerKeyFromName(const std::string& name, PointerKey& out);
bool IsKeyName(const std::string& name);
size_t KeyNameCount();
const char* KeyName(size_t i);

class VirtualPointer {
  public:
    void SetTuning(const PointerTuning& t) { tuning_ = t; }
    const PointerTuning& Tuning() const { return tuning_; }

    // The mouse moved to (x, y) of the picture: the pointer is there now.
    void MouseAt(int x, int y);
    // The mouse buttons held (kMkLButton | kMkRButton), for the held flags
    // of the messages the pointer sends.
    void SetMouseHeld(uint32_t held) { mouseHeld_ = held; }

    // A key or pad button went down or up. A button standing for a mouse
    // button sends its press (and, for the left one, its release) at the
    // pointer's place; several held together count as one.
    void Key(PointerKey key, bool down, MessageQueue& queue);
    void Button(PadButton button, bool down, MessageQueue& queue);
    void Axis(PadAxis axis, int value);

    // A controller came or went. Going, it lets go of everything it held.
    void PadConnected(const std::string& name);
    void PadDisconnected(MessageQueue& queue);
    bool PadPresent() const { return padPresent_; }
    const std::string& PadName() const { return padName_; }

    // Moves the pointer by what is held for the time since the last step
    // (at most a tenth of a second: a stall does not fling it) and queues a
    // move when it reaches another point. True when it moved.
    bool Step(uint64_t nowMs, MessageQueue& queue);

    int X() const { return x_; }
    int Y() const { return y_; }
    // kMkLButton | kMkRButton held by the pad and the keys.
    uint32_t Held() const;

  private:
    uint32_t Sources(bool left) const;
    void Press(uint32_t before, MessageQueue& queue);
    uint32_t Place() const { return MakeLParam(x_, y_); }

    PointerTuning tuning_;
    double fx_ = kFrameWidth / 2, fy_ = kFrameHeight / 2; // where it is, in fractions
    int x_ = kFrameWidth / 2, y_ = kFrameHeight / 2;      // the point it is on
    uint32_t mouseHeld_ = 0;
    bool keys_[size_t(PointerKey::Count)] = {};
    bool buttons_[size_t(PadButton::Count)] = {};
    int axes_[size_t(PadAxis::Count)] = {};
    bool padPresent_ = false;
    std::string padName_;
    bool stepped_ = false;
    uint64_t lastStepMs_ = 0;
    uint32_t keyHeldMs_ = 0; // how long arrow keys have been held, without a break
    uint32_t padHeldMs_ = 0; // the same for the D-pad
};

} // namespace sirelle
