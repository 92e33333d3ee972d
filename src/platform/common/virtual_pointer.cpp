/*
 * Turns held keys, pad buttons and stick positions into mouse messages. Key and Button record a
 * change and queue a press or release at once, while Axis only stores a value that the next Step
 * reads. Step adds up the speeds of keys, D-pad and both sticks, multiplies by the time passed and
 * queues a move when the rounded position changes. The position is kept twice, in fractions and as
 * a whole point, and MouseAt sets both. The name tables at the top serve the lookups between text
 * and enum values.
 */
#include "platform/common/virtual_pointer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace sirelle {

namespace {

constexpr double kRightStickShare = 0.25; // the right stick: fine placement
constexpr uint32_t kLongestStepMs = 100;

constexpr const char* kButtonNames[] = {
    "a",    "b",      "x",      "y",       "start",        "back",
    "dpup", "dpdown", "dpleft", "dpright", "leftshoulder", "rightshoulder"};
// The table is indexed by the enum's value. This catches a missing or extra name but not a wrong
// order, so a new button needs its name at the same place in the list.
static_assert(std::size(kButtonNames) == size_t(PadButton::Count));
constexpr const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty"};
static_assert(std::size(kAxisNames) == size_t(PadAxis::Count));

// Every key the runner can name: SDL's names, which the keyboard test checks
// against SDL itself.
constexpr const char* kKeyNames[] = {"Up",
                                     "Down",
                                     "Left",
                                     "Right",
                                     "Space",
                                     "Return",
                                     "Keypad Enter",
                                     "Right Ctrl",
                                     "Left Ctrl",
                                     "Left Shift",
                                     "Right Shift",
                                     "Left Alt",
                                     "Right Alt",
                                     "Left GUI",
                                     "Right GUI",
                                     "Escape",
                                     "Backspace",
                                     "Tab",
                                     "CapsLock",
                                     "Insert",
                                     "Delete",
                                     "Home",
                                     "End",
                                     "PageUp",
                                     "PageDown",
                                     "PrintScreen",
                                     "ScrollLock",
                                     "Pause",
                                     "Menu",
                                     "Numlock",
                                     "A",
                                     "B",
                                     "C",
                                     "D",
                                     "E",
                                     "F",
                                     "G",
                                     "H",
                                     "I",
                                     "J",
                                     "K",
                                     "L",
                                     "M",
                                     "N",
                                     "O",
                                     "P",
                                     "Q",
                                     "R",
                                     "S",
                                     "T",
                                     "U",
                                     "V",
                                     "W",
                                     "X",
                                     "Y",
                                     "Z",
                                     "0",
                                     "1",
                                     "2",
                                     "3",
                                     "4",
                                     "5",
                                     "6",
                                     "7",
                                     "8",
                                     "9",
                                     "F1",
                                     "F2",
                                     "F3",
                                     "F4",
                                     "F5",
                                     "F6",
                                     "F7",
                                     "F8",
                                     "F9",
                                     "F10",
                                     "F11",
                                     "F12",
                                     "-",
                                     "=",
                                     "[",
                                     "]",
                                     "\\",
                                     ";",
                                     "'",
                                     "`",
                                     ",",
                                     ".",
                                     "/",
                                     "Keypad 0",
                                     "Keypad 1",
                                     "Keypad 2",
                                     "Keypad 3",
                                     "Keypad 4",
                                     "Keypad 5",
                                     "Keypad 6",
                                     "Keypad 7",
                                     "Keypad 8",
                                     "Keypad 9",
                                     "Keypad +",
                                     "Keypad -",
                                     "Keypad *",
                                     "Keypad /",
                                     "Keypad ."};

struct PointerKeyName {
    const char* name;
    PointerKey key;
};
// The names here must be in lower case, because PointerKeyFromName lowers only the name it is
// given before comparing. Several names may lead to one key, as the three for Enter do.
constexpr PointerKeyName kPointerKeyNames[] = {
    {"up", PointerKey::Up},
    {"down", PointerKey::Down},
    {"left", PointerKey::Left},
    {"right", PointerKey::Right},
    {"w", PointerKey::W},
    {"a", PointerKey::A},
    {"s", PointerKey::S},
    {"d", PointerKey::D},
    {"space", PointerKey::Space},
    {"return", PointerKey::Enter},
    {"enter", PointerKey::Enter},
    {"keypad enter", PointerKey::Enter},
    {"right ctrl", PointerKey::RightCtrl},
    {"x", PointerKey::X},
};

std::string Lower(const std::string& text) {
    std::string out = text;
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char above 0x7F can be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

double AxisFraction(int v) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    return std::clamp(double(v) / 32767.0, -1.0, 1.0);
}

// -1, 0 or +1 from two opposite directions held.
int Direction(bool negative, bool positive) {
    return int(positive) - int(negative);
}

} // namespace

double StickResponse(double deflection, int deadzonePercent) {
    // The cap of 95 keeps the divisor below at 0.05 or more, so a setting of 100 cannot divide by
    // zero.
    const double dz = std::clamp(deadzonePercent, 0, 95) / 100.0;
    const double d = std::clamp(deflection, 0.0, 1.0);
    if (d <= dz) return 0.0;
    // Rescales what lies beyond the dead zone to 0..1, so the speed starts from zero at its edge
    // without a jump. With a dead zone of 20 and a deflection of 0.6, n is 0.4 / 0.8 = 0.5 and the
    // result 0.25.
    const double n = (d - dz) / (1.0 - dz);
    return n * n;
}

void StickVelocity(int x, int y, const PointerTuning& tuning, double& vx, double& vy) {
    const double fx = AxisFraction(x), fy = AxisFraction(y);
    // The length of both axes together goes through the response curve, and the direction is put
    // back afterwards. A stick reporting 32767 on both axes has length 1.41, is cut to 1 and moves
    // at about 0.71 of padSpeed along each axis, so corners are no faster than the rim.
    const double length = std::sqrt(fx * fx + fy * fy);
    vx = vy = 0;
    // A centred stick has no direction, and dividing by its length would give NaN; the outputs are
    // already zero.
    if (length <= 0) return;
    const double speed = StickResponse(std::min(length, 1.0), tuning.padDeadzone) * tuning.padSpeed;
    vx = fx / length * speed;
    vy = fy / length * speed;
}

double HeldSpeed(uint32_t heldMs, int topSpeed) {
    // With a top speed of 400 this gives 50 at 0 ms, 225 at 350 ms and 400 from 700 ms on.
    const double share = 0.125 + 0.875 * std::min(1.0, double(heldMs) / kRampMs);
    return share * topSpeed;
}

const char* PadButtonName(PadButton b) {
    return size_t(b) < size_t(PadButton::Count) ? kButtonNames[size_t(b)] : "?";
}

const char* PadAxisName(PadAxis a) {
    return size_t(a) < size_t(PadAxis::Count) ? kAxisNames[size_t(a)] : "?";
}

bool PadButtonFromName(const std::string& name, PadButton& out) {
    // Pad names must match exactly, case included, unlike key names. When nothing matches, out
    // keeps its old value.
    for (size_t i = 0; i < size_t(PadButton::Count); ++i)
        if (name == kButtonNames[i]) {
            out = PadButton(i);
            return true;
        }
    return false;
}

bool PadAxisFromName(const std::string& name, PadAxis& out) {
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i)
        if (name == kAxisNames[i]) {
            out = PadAxis(i);
            return true;
        }
    return false;
}

bool PointerKeyFromName(const std::string& name, PointerKey& out) {
    const std::string lower = Lower(name);
    for (const auto& k : kPointerKeyNames)
        if (lower == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

bool IsKeyName(const std::string& name) {
    const std::string lower = Lower(name);
    // The key table has "Return" and "Keypad Enter" but no plain "Enter", which PointerKeyFromName
    // accepts, so it is let through here.
    if (lower == "enter") return true;
    for (const char* k : kKeyNames)
        if (lower == Lower(k)) return true;
    return false;
}

size_t KeyNameCount() {
    return std::size(kKeyNames);
}

const char* KeyName(size_t i) {
    // An index past the end gives an empty string rather than null.
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

// Sets the fractions along with the point; otherwise the next Step would carry on from the old
// place and pull the pointer back. A place outside the picture goes to its nearest edge. No
// message is queued here, as the caller has the mouse's own.
void VirtualPointer::MouseAt(int x, int y) {
    x_ = std::clamp(x, 0, kFrameWidth - 1);
    y_ = std::clamp(y, 0, kFrameHeight - 1);
    fx_ = x_;
    fy_ = y_;
}

// Answers 1 or 0 for whether anything standing for that mouse button is down. Held is worked out
// from this afresh each time, so there is no count of presses to keep in step.
uint32_t VirtualPointer::Sources(bool left) const {
    auto key = [&](PointerKey k) { return keys_[size_t(k)]; };
    auto button = [&](PadButton b) { return buttons_[size_t(b)]; };
    if (left)
        return key(PointerKey::Space) || key(PointerKey::Enter) || button(PadButton::A) ||
               button(PadButton::Start);
    return key(PointerKey::RightCtrl) || key(PointerKey::X) || button(PadButton::B);
}

uint32_t VirtualPointer::Held() const {
    return (Sources(true) ? kMkLButton : 0) | (Sources(false) ? kMkRButton : 0);
}

// What changed between the buttons held `before` and now, as the mouse
// would say it. The game has no use for the right button's release.
void VirtualPointer::Press(uint32_t before, MessageQueue& queue) {
    // Presses and releases are judged from keys and pad alone, while the flags sent also include
    // the real mouse's buttons. With Space held, pressing pad A changes nothing in Held and sends
    // nothing; LeftUp comes only when the last of the two is let go.
    const uint32_t now = Held();
    const uint32_t all = now | mouseHeld_;
    if ((now & kMkLButton) && !(before & kMkLButton))
        queue.Push(Message{MsgKind::LeftDown, all, Place()});
    if (!(now & kMkLButton) && (before & kMkLButton))
        queue.Push(Message{MsgKind::LeftUp, all, Place()});
    if ((now & kMkRButton) && !(before & kMkRButton))
        queue.Push(Message{MsgKind::RightDown, all, Place()});
}

void VirtualPointer::Key(PointerKey key, bool down, MessageQueue& queue) {
    if (size_t(key) >= size_t(PointerKey::Count)) return;
    // Held must be read before the key changes, since Press compares the two states. A repeated
    // down for a key already held therefore sends no second press.
    const uint32_t before = Held();
    keys_[size_t(key)] = down;
    Press(before, queue);
}

void VirtualPointer::Button(PadButton button, bool down, MessageQueue& queue) {
    if (size_t(button) >= size_t(PadButton::Count)) return;
    const uint32_t before = Held();
    buttons_[size_t(button)] = down;
    Press(before, queue);
}

void VirtualPointer::Axis(PadAxis axis, int value) {
    if (size_t(axis) >= size_t(PadAxis::Count)) return;
    // The value stays in force until the next one arrives, so a stick held still keeps moving the
    // pointer at every Step.
    axes_[size_t(axis)] = std::clamp(value, -32768, 32767);
}

void VirtualPointer::PadConnected(const std::string& name) {
    padPresent_ = true;
    padName_ = name;
}

void VirtualPointer::PadDisconnected(MessageQueue& queue) {
    // Taken before the buttons are cleared, so that a pad pulled out with A held still sends
    // LeftUp, unless Space or Enter holds the left button too. Clearing the axes stops a stick
    // that was tilted from steering on.
    const uint32_t before = Held();
    for (bool& b : buttons_) b = false;
    for (int& a : axes_) a = 0;
    padHeldMs_ = 0;
    padPresent_ = false;
    padName_.clear();
    Press(before, queue);
}

bool VirtualPointer::Step(uint64_t nowMs, MessageQueue& queue) {
    uint32_t dt = 0;
    // The first call only starts the clock. A clock that stands still or runs backwards gives 0,
    // and a gap of 250 ms counts as 100.
    if (stepped_ && nowMs > lastStepMs_)
        dt = uint32_t(std::min<uint64_t>(nowMs - lastStepMs_, kLongestStepMs));
    stepped_ = true;
    // The whole gap is marked as used, so time beyond the limit is dropped and not made up later;
    // taking the larger value stops a backward clock from counting the same time twice.
    lastStepMs_ = std::max(lastStepMs_, nowMs);
    // Leaves before the hold times are touched, so calls within one millisecond do not disturb the
    // ramp.
    if (dt == 0) return false;

    auto key = [&](PointerKey k) { return keys_[size_t(k)]; };
    auto button = [&](PadButton b) { return buttons_[size_t(b)]; };
    double vx = 0, vy = 0;

    // Arrow keys and the D-pad: a direction, faster the longer it is held;
    // diagonals no faster than straight lines.
    auto digital = [&](int dx, int dy, uint32_t& heldMs, int topSpeed) {
        // Only a neutral direction restarts the ramp. Opposite keys held together cancel out and
        // count as neutral, while going from left straight to up keeps the speed gained.
        if (dx == 0 && dy == 0) {
            heldMs = 0;
            return;
        }
        // Captured by reference, the count lives on in keyHeldMs_ or padHeldMs_ between steps.
        // Stopping at kRampMs also keeps it from overflowing.
        heldMs = std::min(heldMs + dt, kRampMs);
        // On a diagonal each axis gets the speed divided by 1.41, so 200 becomes about 141 each
        // way and 200 along the line.
        const double speed = HeldSpeed(heldMs, topSpeed) / ((dx && dy) ? std::sqrt(2.0) : 1.0);
        vx += dx * speed;
        vy += dy * speed;
    };
    digital(Direction(key(PointerKey::Left) || key(PointerKey::A),
                      key(PointerKey::Right) || key(PointerKey::D)),
            Direction(key(PointerKey::Up) || key(PointerKey::W),
                      key(PointerKey::Down) || key(PointerKey::S)),
            keyHeldMs_, tuning_.keySpeed);
    digital(Direction(button(PadButton::DpadLeft), button(PadButton::DpadRight)),
            Direction(button(PadButton::DpadUp), button(PadButton::DpadDown)), padHeldMs_,
            tuning_.padSpeed);

    double sx = 0, sy = 0;
    StickVelocity(axes_[size_t(PadAxis::LeftX)], axes_[size_t(PadAxis::LeftY)], tuning_, sx, sy);
    vx += sx;
    vy += sy;
    StickVelocity(axes_[size_t(PadAxis::RightX)], axes_[size_t(PadAxis::RightY)], tuning_, sx, sy);
    vx += sx * kRightStickShare;
    vy += sy * kRightStickShare;

    if (vx == 0 && vy == 0) return false;
    // Speeds are per second and dt is in milliseconds: 300 points a second over 16 ms is 4.8
    // points. Clamping the fraction itself means that pushing against an edge stores up no
    // distance to undo later.
    fx_ = std::clamp(fx_ + vx * dt / 1000.0, 0.0, double(kFrameWidth - 1));
    fy_ = std::clamp(fy_ + vy * dt / 1000.0, 0.0, double(kFrameHeight - 1));
    const int x = int(std::lround(fx_)), y = int(std::lround(fy_));
    // The fractions keep what was gained even when no move is sent. At 20 points a second and 16
    // ms steps, 100 becomes 100.32, still point 100, then 100.64, which rounds to 101.
    if (x == x_ && y == y_) return false;
    x_ = x;
    y_ = y;
    // Place reads x_ and y_, so they must be set before the message is built.
    queue.Push(Message{MsgKind::MouseMove, Held() | mouseHeld_, Place()});
    return true;
}

} // namespace sirelle
