// The runner's scripts: one command a line, '#' starts a comment.
//
//   frames N                    run N frames
//   move X Y [held]             queue a mouse move (held: the left button is down)
//   down X Y | up X Y | dbl X Y | rdown X Y
//   leave                       the pointer leaves the client area
//   key alt+enter | key ctrl+alt+v
//   key NAME down|up            a key as SDL names it ("left", "right ctrl", "space")
//   pad BUTTON down|up          a, b, x, y, start, back, dpup, dpdown, dpleft, dpright,
//                               leftshoulder, rightshoulder
//   pad AXIS VALUE              leftx, lefty, rightx, righty; -32768..32767
//   pad connect | pad disconnect
//   close                       the window is closed
//   set NAME VALUE              set a variable before the next frame
//   actor TABLE SLOT FIELD=VALUE...
//   dump FILE [all] | shot FILE write the state (all: inactive actor slots too)
//                               or the last presented frame now
#pragma once

#include "platform/platform.h"
#include "platform/common/virtual_pointer.h"

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace sirelle::sim {

struct Command {
    enum class Kind : uint8_t { Frames, Queue, Set, SetActor, Dump, Shot, Device };
    // What a Device command does to the controller and the keyboard.
    enum class Device : uint8_t { Key, OtherKey, Button, Axis, Connect, Disconnect };
    Kind kind = Kind::Frames;
    int line = 0;
    int64_t frames = 0;                                      // Frames
    Message message;                                         // Queue
    Device device = Device::Key;                             // Device
    PointerKey key = PointerKey::Up;                         // Device Key
    PadButton button = PadButton::A;                         // Device Button
    PadAxis axis = PadAxis::LeftX;                           // Device Axis
    bool down = false;                                       // Device Key, Button
    int axisValue = 0;                                       // Device Axis
    std::string name;                                        // Set: the variable
    std::string value;                                       // Set: its value as written
    std::string table;                                       // SetActor
    int slot = 0;                                            // SetActor
    std::vector<std::pair<std::string, std::string>> fields; // SetActor: FIELD=VALUE
    std::string file;                                        // Dump, Shot ("-" for stdout)
    bool all = false;                                        // Dump: inactive slots too
};

// Parses a whole script. On a malformed line returns false with `error`
// naming the line ("line 3: ...").
bool ParseScript(std::istream& in, std::vector<Command>& out, std::string& error);

} // namespace sirelle::sim
