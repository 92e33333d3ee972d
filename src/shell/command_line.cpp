/*
 * Turns the program's arguments into filled run options, or into a result that tells the caller to
 * print something instead of running. ParseCommandLine walks the arguments once and writes the
 * window, scale and file choices straight into the caller's options, so a result other than Run
 * can leave them partly filled. The help texts are put together on demand from a fixed option
 * list, the settings reference and, for a terminal, the names of keys and controller buttons. The
 * two layouts carry the same options in separate literals, so a new option has to be written into
 * the parser and both texts.
 */
#include "shell/command_line.h"

#include "data/extra_settings.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace sirelle {

namespace {

// The bound the parser checks. The messages and both help texts spell out "1 to 8" themselves, so
// a change here has to be carried into them by hand.
constexpr int kMaxScale = 8;

CommandLineResult Complaint(const std::string& text) {
    return {CommandAction::Error, "sirelle: " + text + " (try sirelle --help)"};
}

// A long list in lines of at most 78 characters, each indented.
std::string Wrapped(const std::string& list) {
    std::string out, line = " ";
    size_t at = 0;
    while (at < list.size()) {
        // The item keeps its comma and loses the space after it: in "Up, Down" the comma is at 2,
        // the item is "Up," and the next search starts at 4, on the D.
        size_t end = list.find(", ", at);
        const std::string item =
            list.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // The added 1 is the space that will stand before the item. A line of exactly 78
        // characters still passes.
        if (line.size() + 1 + item.size() > 78) {
            out += line + "\n";
            line = " ";
        }
        line += " " + item;
        at = end == std::string::npos ? list.size() : end + 2;
    }
    return out + line;
}

std::string PadButtonList() {
    std::string out;
    // Each number below Count is cast to a button, so the enumeration has to run from 0 without
    // gaps.
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) {
        if (PadButton(i) == PadButton::Back) continue; // the help's
        if (!out.empty()) out += ", ";
        out += PadButtonName(PadButton(i));
    }
    return out;
}

std::string Usage() {
    std::string keys = ExtraSettingsReference();
    if (!keys.empty() && keys.back() == '\n') keys.pop_back(); // the caller ends the line
    return "Usage: sirelle [--window | --fullscreen] [--scale N] [--record FILE]\n"
           "       sirelle --replay FILE [--fast] [--replay-save]\n"
           "       sirelle --list-recordings\n"
           "\n"
           "  --window       start in a window\n"
           "  --fullscreen   start in full screen\n"
           "  --scale N      start with the window at N times 800x600 (1 to 8)\n"
           "  --record FILE  record the session into FILE\n"
           "  --replay FILE  play a recorded session back (closing the window ends it)\n"
           "  --fast         replay as fast as the machine can, without the recorded pauses\n"
           "  --replay-save  let the replay write the settings at its end\n"
           "  --list-recordings  list the games kept in Settings/Recordings\n"
           "  --help         show this and end\n"
           "  --version      show the version and end\n"
           "\n"
           "In the game: F11 or Alt+Enter switches window and full screen; Ctrl+= and\n"
           "Ctrl+- make the window a whole multiple larger or smaller, Ctrl+0 1x;\n"
           "Ctrl+M mutes and unmutes; F1 (a controller's Back) shows the help.\n"
           "\n"
           "Settings/sirelle.cfg, beside the settings and high scores, keeps:\n" +
           keys + "\n\nKeys, for the key_* lists (any case):\n" + Wrapped(KeyNameList()) +
           "\nController buttons, for the pad_* lists:\n" + Wrapped(PadButtonList());
}

// The settings file's keys as a box shows them: each key and its values on
// one line, what it does indented on the next.
std::string KeysForABox() {
    const std::string keys = ExtraSettingsReference();
    std::string out;
    // Steps by line ends. A last line without a newline puts end at the size, so at becomes one
    // more than the size and the loop stops.
    for (size_t at = 0; at < keys.size();) {
        size_t end = keys.find('\n', at);
        if (end == std::string::npos) end = keys.size();
        const std::string line = keys.substr(at, end - at);
        // The mark is four characters long, hence the + 4 below: "a = 1  # b" becomes "a = 1" and,
        // on the next line, six spaces and "b".
        const size_t hash = line.find("  # ");
        if (hash == std::string::npos)
            out += line + "\n";
        else
            out += line.substr(0, hash) + "\n      " + line.substr(hash + 4) + "\n";
        at = end + 1;
    }
    // Each line was added with its own newline, so one is left over at the end; an empty reference
    // has none to remove.
    if (!out.empty()) out.pop_back();
    return out;
}

// Tabs part the options from their texts, two of them after short names such as --fast, so that
// the texts start in one column.
std::string WindowsUsage() {
    return "sirelle.exe [--window | --fullscreen] [--scale N] [--record FILE]\n"
           "sirelle.exe --replay FILE [--fast] [--replay-save]\n"
           "sirelle.exe --list-recordings\n"
           "\n"
           "--window\tstart in a window\n"
           "--fullscreen\tstart in full screen\n"
           "--scale N\tstart with the window at N times 800x600 (1 to 8)\n"
           "--record FILE\trecord the session into FILE\n"
           "--replay FILE\tplay a recorded session back; closing the window ends it\n"
           "--fast\t\treplay as fast as the machine can, without the recorded pauses\n"
           "--replay-save\tlet the replay write the settings at its end\n"
           "--list-recordings\tlist the games kept in Settings\\Recordings\n"
           "--help\t\tshow this\n"
           "--version\tshow the version\n"
           "\n"
           "In the game:\n"
           "F11 or Alt+Enter\tswitch between window and full screen\n"
           "Ctrl+= and Ctrl+-\tmake the window a whole multiple larger or smaller\n"
           "Ctrl+0\t\tthe window at 800x600\n"
           "Ctrl+Alt+V\tthe version box\n"
           "Ctrl+M\t\tmute and unmute\n"
           "A controller (XInput) or the arrow keys move the pointer; A, Space or Enter\n"
           "is the left button, B, X or the right Ctrl the right one.\n"
           "\n"
           "Settings\\sirelle.cfg, beside the settings and high scores (in the game's\n"
           "folder, or in %APPDATA%\\Sirelle when that cannot be written), keeps:\n" +
           KeysForABox() +
           "\n\n"
           "Each run's notes go to Settings\\sirelle.log: send it with a bug report.";
}

} // namespace

// Returns at the first argument that asks for text or is wrong, and does not look at the rest:
// "--help --bogus" gives the usage, "--bogus --help" a complaint. When an option is repeated, the
// last one counts.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                   const std::string& version, HelpFor help) {
    bool replaySave = false, fast = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty argument, which matches no option and so ends as an
        // unknown one.
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h" || (help == HelpFor::Windows && arg == "/?"))
            return {CommandAction::Help, help == HelpFor::Windows ? WindowsUsage() : Usage()};
        if (arg == "--version") return {CommandAction::Version, "sirelle " + version};
        if (arg == "--list-recordings") return {CommandAction::ListRecordings, {}};
        if (arg == "--window") {
            options.startWindow = StartWindow::Windowed;
        } else if (arg == "--fullscreen") {
            options.startWindow = StartWindow::Fullscreen;
        } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
            // Both spellings meet here: "--scale 3" takes the next argument and steps over it,
            // "--scale=3" takes what follows the first eight characters.
            std::string value;
            if (arg == "--scale") {
                if (i + 1 >= argc) return Complaint("--scale needs a number from 1 to 8");
                value = argv[++i];
            } else {
                value = arg.substr(8);
            }
            char* end = nullptr;
            // strtol sets errno when a number does not fit but does not clear it on success, so an
            // older error would be taken for one of its own.
            errno = 0;
            const long n = std::strtol(value.c_str(), &end, 10);
            // The end pointer must have reached the closing zero, so "3x" is refused although
            // strtol reads a 3 from it. The range is checked while the number is still a long,
            // before it is narrowed to int.
            if (value.empty() || errno != 0 || *end != '\0' || n < 1 || n > kMaxScale)
                return Complaint("--scale " + value + ": not a number from 1 to 8");
            options.startScale = int(n);
        } else if (arg == "--record" || arg == "--replay") {
            // An empty name is refused because the checks after the loop read an empty recordFile
            // or replayFile as "not asked for". Any other text is taken as the name, even one that
            // looks like an option.
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1])
                return Complaint(arg + " needs a file");
            (arg == "--record" ? options.recordFile : options.replayFile) = argv[++i];
        } else if (arg == "--replay-save") {
            replaySave = true;
        } else if (arg == "--fast") {
            fast = true;
        } else {
            return Complaint("unknown option " + arg);
        }
    }
    // These checks wait until all arguments are read, because the order is free: "--fast --replay
    // FILE" is as good as "--replay FILE --fast".
    if (!options.recordFile.empty() && !options.replayFile.empty())
        return Complaint("--record and --replay cannot be used together");
    if (replaySave && options.replayFile.empty())
        return Complaint("--replay-save goes with --replay FILE");
    if (fast && options.replayFile.empty()) return Complaint("--fast goes with --replay FILE");
    // Without a replay both fields stay as the caller set them. With one, a plain --replay is
    // paced and does not write the settings; --fast and --replay-save each turn one of these
    // round.
    if (!options.replayFile.empty()) {
        options.replayPaced = !fast;
        options.saveSettings = replaySave;
    }
    // The player's own game is kept when it was a good one.
    options.keepRuns = options.recordFile.empty() && options.replayFile.empty();
    // A session being recorded with --record may still show the first help; a replay may not.
    options.firstStartHelp = options.replayFile.empty();
    // The empty result has the default action, Run, and no text.
    return {};
}

} // namespace sirelle
