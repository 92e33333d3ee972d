/*
 * Turns script text into a list of Command values without running any of them. ParseScript reads
 * line by line, and ParseCommand drops the '#' part, takes the first word as the verb and picks a
 * branch by it. The branch and its helpers eat words off the front of one shared `rest` view, so
 * they must be called in the order the words stand on the line. A helper that fails stores a
 * message in the LineParser and returns false. That false travels up to ParseScript, which adds
 * the line number and stops.
 */
#include "script.h"

#include "fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace sirelle::sim {

namespace {

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be. Trimming the end also drops the '\r' that getline leaves on lines ending in CRLF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // Once nothing is left, the returned word is empty. Callers use that as their end-of-line
    // test, and asking again is harmless.
    rest = Trim(rest);
    size_t n = 0;
    while (n < rest.size() && !std::isspace(static_cast<unsigned char>(rest[n]))) ++n;
    const std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    return word;
}

// Both limits are inclusive, and `out` keeps its old value on failure.
bool ToInt(std::string_view word, int64_t low, int64_t high, int64_t& out) {
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars accepts a minus sign but no plus, so the plus is skipped by hand and "+12" reads
    // as 12.
    if (!word.empty() && word[0] == '+') ++first;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // `end != last` rejects trailing text such as "12x", and `ec` catches numbers too large for
    // int64_t.
    if (ec != std::errc() || end != last || first == last || v < low || v > high) return false;
    out = v;
    return true;
}

struct LineParser {
    std::string_view rest;
    std::string error;

    bool Fail(std::string text) {
        // The first message wins, so the most specific cause is kept. Returning false lets callers
        // write `return p.Fail(...)`.
        if (error.empty()) error = std::move(text);
        return false;
    }
    bool Int(const char* what, int64_t low, int64_t high, int64_t& out) {
        const std::string_view word = NextWord(rest);
        if (word.empty()) return Fail(std::string("missing ") + what);
        if (!ToInt(word, low, high, out))
            return Fail(std::string(what) + " " + Quoted(word) + " is not a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
        return true;
    }
    // Succeeds when no word remains, so it has to come after all the reads of a command.
    bool End() {
        const std::string_view word = NextWord(rest);
        if (!word.empty()) return Fail("unexpected " + Quoted(word));
        return true;
    }
};

// The mouse commands: the message each queues and the buttons it holds.
struct MouseVerb {
    std::string_view verb;
    MsgKind kind;
    uint32_t buttons;
    bool mayHold; // "held" may follow: the left button is down
};
constexpr MouseVerb kMouseVerbs[] = {
    {"move", MsgKind::MouseMove, 0, true},
    {"down", MsgKind::LeftDown, kMkLButton, false},
    {"up", MsgKind::LeftUp, 0, false},
    {"dbl", MsgKind::LeftDoubleClick, kMkLButton, false},
    {"rdown", MsgKind::RightDown, kMkRButton, false},
};

const MouseVerb* FindMouseVerb(std::string_view verb) {
    for (const auto& m : kMouseVerbs)
        if (m.verb == verb) return &m;
    return nullptr;
}

bool ParseMouse(LineParser& p, const MouseVerb& mouse, Message& out) {
    uint32_t buttons = mouse.buttons;
    int64_t x = 0, y = 0;
    // The || stops at the first failure, so Y is read only after a good X. The signed 16-bit range
    // lets negative coordinates through.
    if (!p.Int("X", -32768, 32767, x) || !p.Int("Y", -32768, 32767, y)) return false;
    if (mouse.mayHold) {
        const std::string_view word = NextWord(p.rest);
        if (word == "held")
            buttons |= kMkLButton;
        else if (!word.empty())
            return p.Fail("unexpected " + Quoted(word) + " (only 'held' may follow)");
    }
    out = Message{mouse.kind, buttons, MakeLParam(int(x), int(y))};
    // Catches leftovers for all the mouse verbs: "down 10 20 held" fails here, since `held` is
    // read for `move` alone.
    return p.End();
}

// Applied to key and pad words. Verbs, "held" and "all" are compared as written, so "Move" is an
// unknown command.
std::string LowerCase(std::string_view word) {
    std::string out(word);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return out;
}

// key alt+enter | key ctrl+alt+v | key NAME down|up (NAME may have spaces).
bool ParseKey(LineParser& p, Command& c) {
    // The direction comes last and the name may span several words, so the whole line is collected
    // first. "key Right Ctrl down" becomes right, ctrl, down: the last word sets `down` and the
    // rest join into "right ctrl". This also leaves nothing for End to check.
    std::vector<std::string> words;
    for (std::string_view w = NextWord(p.rest); !w.empty(); w = NextWord(p.rest))
        words.push_back(LowerCase(w));
    if (words.size() == 1 && (words[0] == "alt+enter" || words[0] == "ctrl+alt+v")) {
        c.kind = Command::Kind::Queue;
        c.message = words[0] == "alt+enter" ? Message{MsgKind::Command, kCmdSwitchMode, 0}
                                            : Message{MsgKind::Command, kCmdVersionBox, 0};
        return true;
    }
    if (words.empty()) return p.Fail("missing key (alt+enter, ctrl+alt+v or NAME down|up)");
    // A direction alone is not enough: "key down" fails, while "key down down" presses the key
    // named "down".
    if (words.size() < 2 || (words.back() != "down" && words.back() != "up"))
        return p.Fail("a key needs down or up after its name (or is alt+enter or ctrl+alt+v)");
    c.down = words.back() == "down";
    words.pop_back();
    std::string name;
    for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
    c.kind = Command::Kind::Device;
    if (name == "f11") {
        // The full-screen key, as on the real keyboard.
        c.device = Command::Device::OtherKey;
        // Only the press turns into a queued command. A release stays a Device command with `down`
        // false.
        if (c.down) {
            c.kind = Command::Kind::Queue;
            c.message = Message{MsgKind::Command, kCmdSwitchMode, 0};
        }
    } else if (KeyFromName(name, c.key) && !IsShortcutKey(c.key)) {
        c.device = Command::Device::Key; // the pointer's, if it is bound
    } else if (IsKeyName(name)) {
        // Reached when KeyFromName does not know the name or the key is a shortcut's, so `c.key`
        // should not be relied on for OtherKey.
        c.device = Command::Device::OtherKey; // a shortcut's key
    } else {
        return p.Fail("unknown key " + Quoted(name));
    }
    return true;
}

// pad BUTTON down|up | pad AXIS VALUE | pad connect | pad disconnect
bool ParsePad(LineParser& p, Command& c) {
    c.kind = Command::Kind::Device;
    const std::string what = LowerCase(NextWord(p.rest));
    if (what.empty()) return p.Fail("missing BUTTON, AXIS, connect or disconnect");
    if (what == "connect" || what == "disconnect") {
        c.device = what == "connect" ? Command::Device::Connect : Command::Device::Disconnect;
        return p.End();
    }
    // Button names are tried before axis names, and the match decides whether down/up or a number
    // must follow.
    if (PadButtonFromName(what, c.button)) {
        c.device = Command::Device::Button;
        const std::string state = LowerCase(NextWord(p.rest));
        if (state != "down" && state != "up") return p.Fail("pad " + what + " needs down or up");
        c.down = state == "down";
        return p.End();
    }
    if (PadAxisFromName(what, c.axis)) {
        c.device = Command::Device::Axis;
        int64_t value = 0;
        if (!p.Int("VALUE", -32768, 32767, value)) return false;
        c.axisValue = int(value);
        return p.End();
    }
    return p.Fail("unknown pad button or axis " + Quoted(what) +
                  " (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, leftshoulder, "
                  "rightshoulder, leftx, lefty, rightx, righty, connect, disconnect)");
}

bool ParseCommand(std::string_view text, Command& c, bool& isCommand, LineParser& p) {
    isCommand = false;
    // The cut comes before any parsing, so no value or file name can contain '#': "set name a#b"
    // stores "a".
    const size_t hash = text.find('#');
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    p.rest = text;
    const std::string_view verb = NextWord(p.rest);
    // A blank or comment-only line is a success with `isCommand` false, which tells ParseScript to
    // add nothing.
    if (verb.empty()) return true;
    isCommand = true;
    bool ok = false;
    if (verb == "frames") {
        c.kind = Command::Kind::Frames;
        // Zero is accepted. With a limit of a quarter of INT64_MAX, four such counts can still be
        // added without overflow.
        ok = p.Int("N", 0, INT64_MAX / 4, c.frames) && p.End();
    } else if (const MouseVerb* mouse = FindMouseVerb(verb)) {
        c.kind = Command::Kind::Queue;
        ok = ParseMouse(p, *mouse, c.message);
    } else if (verb == "leave") {
        c.kind = Command::Kind::Queue;
        c.message = Message{MsgKind::MouseLeave, 0, 0};
        ok = p.End();
    } else if (verb == "close") {
        c.kind = Command::Kind::Queue;
        c.message = Message{MsgKind::Destroy, 0, 0};
        ok = p.End();
    } else if (verb == "key") {
        ok = ParseKey(p, c);
    } else if (verb == "pad") {
        ok = ParsePad(p, c);
    } else if (verb == "set") {
        c.kind = Command::Kind::Set;
        c.name = std::string(NextWord(p.rest));
        // The value is the rest of the line, so a text may hold spaces.
        c.value = std::string(Trim(p.rest));
        // Only the name is required here; an empty value passes. Whether the variable exists is
        // left to CheckScript.
        if (c.name.empty()) return p.Fail("missing variable name");
        ok = true;
    } else if (verb == "actor") {
        c.kind = Command::Kind::SetActor;
        c.table = std::string(NextWord(p.rest));
        if (c.table.empty()) return p.Fail("missing table name");
        int64_t slot = 0;
        // The bound keeps the cast to int lossless; it does not depend on the named table.
        if (!p.Int("SLOT", 0, 1 << 20, slot)) return false;
        c.slot = int(slot);
        for (std::string_view word = NextWord(p.rest); !word.empty(); word = NextWord(p.rest)) {
            // Splits at the first '=': "x=a=b" gives field "x" with value "a=b", and "x=" gives an
            // empty value, but "=5" is rejected. Fields keep their written order, repeats
            // included, and a line with no fields is accepted.
            const size_t eq = word.find('=');
            if (eq == std::string_view::npos || eq == 0)
                return p.Fail(Quoted(word) + " is not FIELD=VALUE");
            c.fields.emplace_back(std::string(word.substr(0, eq)),
                                  std::string(word.substr(eq + 1)));
        }
        ok = true;
    } else if (verb == "dump") {
        c.kind = Command::Kind::Dump;
        // The file is a single word because options may follow it, so its name cannot hold spaces.
        c.file = std::string(NextWord(p.rest));
        if (c.file.empty()) return p.Fail("missing FILE");
        for (std::string_view option = NextWord(p.rest); !option.empty();
             option = NextWord(p.rest)) {
            if (option != "all") return p.Fail("unknown dump option " + Quoted(option));
            c.all = true;
        }
        ok = true;
    } else if (verb == "shot") {
        c.kind = Command::Kind::Shot;
        // Takes the rest of the line, so unlike a dump's, this file name may hold spaces.
        c.file = std::string(Trim(p.rest));
        if (c.file.empty()) return p.Fail("missing FILE");
        ok = true;
    } else {
        return p.Fail("unknown command " + Quoted(verb));
    }
    return ok;
}

bool ParseLine(std::string_view text, Command& c, bool& isCommand, std::string& error) {
    LineParser p;
    const bool ok = ParseCommand(text, c, isCommand, p);
    if (!ok) error = p.error;
    return ok;
}

} // namespace

// Appends to `out` without clearing it. After an error, the commands from earlier lines are still
// there. An empty stream succeeds and adds nothing.
bool ParseScript(std::istream& in, std::vector<Command>& out, std::string& error) {
    std::string text;
    // Blank and comment lines are counted too, so numbers match the text as read, but each call
    // starts again from 1.
    for (int line = 1; std::getline(in, text); ++line) {
        // A fresh Command for each line keeps fields set by one line from leaking into the next.
        Command c;
        c.line = line;
        bool isCommand = false;
        std::string why;
        if (!ParseLine(text, c, isCommand, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        if (isCommand) out.push_back(std::move(c));
    }
    return true;
}

} // namespace sirelle::sim
