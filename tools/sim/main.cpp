// sirelle-sim: plays the real game headless from a script, dumps its state,
// writes frames as PNG and measures what a frame costs.
#include "floor.h"
#include "png.h"
#include "runner.h"
#include "script.h"

#include "data/pack.h"
#include "shell/help_screen.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#ifndef SIRELLE_DATA_DIR
#define SIRELLE_DATA_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using namespace sirelle;

constexpr const char* kUsage =
    "usage: sirelle-sim [--data DIR] [--home DIR] [--seed N] [--start title|new|latest|best]\n"
    "                   [--script FILE|-] [--frames N] [--dump FILE|-] [--shot N:FILE]... "
    "[--dump-all]\n"
    "                   [--bench] [--record FILE | --keep-runs] [--live]\n"
    "       sirelle-sim [--data DIR] [--home DIR] --replay FILE [--frames N] [--dump FILE|-]\n"
    "                   [--shot N:FILE]... [--dump-all] [--bench]\n"
    "       sirelle-sim [--data DIR] --inflate-floor\n"
    "       sirelle-sim [--data DIR] --help-page N:FILE\n";

// Returns 2, the status main also uses for a script it cannot read or accept; failures of the work
// itself give 1.
int BadCommandLine(const std::string& why) {
    std::fprintf(stderr, "sirelle-sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// `out` is written only on success, so a default in it survives a bad value. The whole text must
// be consumed, which refuses "12x", and std::from_chars takes no minus sign for an unsigned type,
// so "--seed -1" is refused too.
template <typename T> bool ToNumber(std::string_view text, T low, T high, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < low ||
        v > high)
        return false;
    out = v;
    return true;
}

// Writes the help's page `page` (from 1) as a PNG without its alpha: the
// pixels of the panel colour are the ones the game shows through.
int WriteHelpPage(const std::string& dataDir, int page, const std::string& file) {
    if (!PackOpen((dataDir + "/Data/D001").c_str())) {
        std::fprintf(stderr, "sirelle-sim: cannot open %s/Data/D001\n", dataDir.c_str());
        return 1;
    }
    // The pages are drawn while the archive is open; the vector holds the pixels, so the archive
    // can be closed before they are written out.
    const std::vector<uint32_t> pages = DrawHelpPages(DefaultPointerBindings());
    PackClose();
    constexpr size_t kPage = size_t(kFrameWidth) * kFrameHeight;
    // The pages lie one after another in the vector: page 3 starts at 2 * kPage and needs at least
    // 3 * kPage pixels to be there.
    if (pages.size() < size_t(page) * kPage) {
        std::fprintf(stderr, "sirelle-sim: the archive has not the help's pictures\n");
        return 1;
    }
    std::string error;
    if (!sim::WritePng(file, pages.data() + size_t(page - 1) * kPage, kFrameWidth, kFrameHeight,
                       error)) {
        std::fprintf(stderr, "sirelle-sim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Files named on the command line or in the script are relative to where the
// runner was started, not to the game's working directory.
std::string Absolute(const std::string& path) {
    // An empty name means the option was not given and "-" means a standard stream, so neither may
    // be turned into a path.
    if (path.empty() || path == "-") return path;
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    return ec ? path : p.string();
}

// Removes the temporary home on whichever return main takes after making it. An empty path means
// there is none, as when --home names a folder to keep. The error_code form of remove_all reports
// a failed removal through `ec`, which is ignored here.
struct TempHome {
    fs::path path;
    ~TempHome() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

// The order matters: options are read, the modes that need no game return early, the script is
// loaded and checked, file names are made absolute, and only then does the working directory
// change and the game run.
int main(int argc, char** argv) {
    sim::SimOptions options;
    options.dataDir = SIRELLE_DATA_DIR;
    std::string scriptPath;
    // The script comes from stdin as the run goes: each stretch up to its
    // next `frames` is read when the game needs it, so a program can answer
    // the dumps it asks for ("dump -") with the next commands.
    bool live = false;
    bool inflateFloor = false;
    int helpPage = 0;
    std::string helpPageFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--bench") {
            options.bench = true;
            continue;
        }
        if (arg == "--keep-runs") {
            options.keepRuns = true;
            continue;
        }
        if (arg == "--dump-all") {
            options.dumpAll = true;
            continue;
        }
        if (arg == "--live") {
            live = true;
            continue;
        }
        if (arg == "--inflate-floor") {
            inflateFloor = true;
            continue;
        }
        // The plain switches have all been handled with a `continue` above, so whatever reaches
        // this point must be in this list and be followed by a value.
        static constexpr std::string_view kWithValue[] = {
            "--data", "--home", "--seed",   "--start",  "--script",   "--frames",
            "--dump", "--shot", "--record", "--replay", "--help-page"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
            return BadCommandLine("unknown option " + std::string(arg));
        if (i + 1 >= argc) return BadCommandLine(std::string(arg) + " needs a value");
        // Takes the next argument whatever it looks like, so "-" can stand for a standard stream.
        // The increment keeps the loop from reading it as an option.
        const std::string value = argv[++i];
        if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--home") {
            options.homeDir = value;
        } else if (arg == "--seed") {
            if (!ToNumber<uint32_t>(value, 0, UINT32_MAX, options.seed))
                return BadCommandLine("--seed '" + value +
                                      "' is not a number from 0 to 4294967295");
        } else if (arg == "--start") {
            if (value == "title")
                options.start = FirstScreen::Title;
            else if (value == "new")
                options.start = FirstScreen::NewGame;
            else if (value == "latest")
                options.start = FirstScreen::LatestGame;
            else if (value == "best")
                options.start = FirstScreen::BestGame;
            else
                return BadCommandLine("--start '" + value + "' is not title, new, latest or best");
        } else if (arg == "--record") {
            options.recordFile = value;
        } else if (arg == "--replay") {
            options.replayFile = value;
        } else if (arg == "--script") {
            scriptPath = value;
        } else if (arg == "--frames") {
            if (!ToNumber<int64_t>(value, 0, INT64_MAX / 4, options.extraFrames))
                return BadCommandLine("--frames '" + value + "' is not a whole number >= 0");
        } else if (arg == "--dump") {
            options.dumpFile = value;
        } else if (arg == "--help-page") {
            const size_t colon = value.find(':');
            // The split is at the first colon, so later ones belong to the name: "2:out:a.png" is
            // page 2 written to "out:a.png". A colon at the very end would leave no file name and
            // is refused.
            if (colon == std::string::npos || colon + 1 == value.size() ||
                !ToNumber<int>(std::string_view(value).substr(0, colon), 1, kHelpPages, helpPage))
                return BadCommandLine("--help-page '" + value +
                                      "' is not N:FILE with N from 1 to " +
                                      std::to_string(kHelpPages));
            helpPageFile = value.substr(colon + 1);
        } else if (arg == "--shot") {
            const size_t colon = value.find(':');
            sim::ShotRequest shot;
            if (colon == std::string::npos || colon + 1 == value.size() ||
                !ToNumber<int64_t>(std::string_view(value).substr(0, colon), 1, INT64_MAX,
                                   shot.frame))
                return BadCommandLine("--shot '" + value + "' is not N:FILE with N from 1");
            shot.file = value.substr(colon + 1);
            // The option may be repeated; the requests add up, and two may name the same frame.
            options.shots.push_back(shot);
        }
    }

    // The arguments are searched again because the parsed options cannot tell a seed or first
    // screen that was given from the default.
    if (!options.replayFile.empty()) {
        // The recording holds the seed, the first screen and the input.
        for (std::string_view given : {"--script", "--seed", "--start", "--record"})
            for (int i = 1; i < argc; ++i)
                if (given == argv[i])
                    return BadCommandLine(std::string(given) + " cannot be used with --replay");
    }

    if (helpPage > 0)
        return WriteHelpPage(Absolute(options.dataDir), helpPage, Absolute(helpPageFile));
    // Seven passes over the archive, of which the best is reported.
    if (inflateFloor) return sim::PrintInflateFloor(Absolute(options.dataDir) + "/Data/D001", 7);

    if (live) {
        if (!scriptPath.empty() || !options.replayFile.empty())
            return BadCommandLine("--live reads the script from stdin: no --script or --replay");
        // Appends the commands of the next line that has any to options.script and returns true,
        // or returns false when the input ends or a line is refused. `options` is captured by
        // reference and must outlive the function; `line` is the function's own state and counts
        // on from call to call.
        options.moreScript = [&options, line = 0]() mutable {
            std::string text;
            bool added = false;
            while (std::getline(std::cin, text)) {
                std::istringstream one(text);
                std::vector<sim::Command> commands;
                std::string error;
                ++line;
                // The line is parsed as a script of its own and its values are checked before any
                // of its commands are appended, so a refused line adds nothing.
                if (!sim::ParseScript(one, commands, error) || !sim::CheckScript(commands, error)) {
                    std::fprintf(stderr, "sirelle-sim: live script line %d: %s\n", line,
                                 error.c_str());
                    // `added` is still false here, since the loop returns as soon as a line has
                    // added something. The caller sees a bad line as it sees the end of the input.
                    return added;
                }
                for (auto& c : commands) {
                    // Resolved as the command comes in. The later pass over options.script leaves
                    // a name that is already absolute as it is.
                    if (c.kind == sim::Command::Kind::Dump || c.kind == sim::Command::Kind::Shot)
                        c.file = Absolute(c.file);
                    // The parser saw a stream of one line, so the running count replaces the
                    // number it gave.
                    c.line = line;
                    options.script.push_back(std::move(c));
                    added = true;
                }
                // One line at a time: a dump is written before the next is read.
                if (added) return true;
            }
            return added;
        };
        // What comes before the first frames runs before the game starts (the
        // settings a `set` chooses are read then).
        while (
            (options.script.empty() || options.script.back().kind != sim::Command::Kind::Frames) &&
            options.moreScript()) {}
    }

    if (!scriptPath.empty()) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (scriptPath != "-") {
            std::error_code ec;
            // Opening a directory as a file can succeed and then read as empty, so it is ruled out
            // first and ends in the same message as a missing file.
            if (!fs::is_directory(scriptPath, ec)) file.open(scriptPath);
            if (!file.is_open()) {
                std::fprintf(stderr, "sirelle-sim: cannot read the script %s\n",
                             scriptPath.c_str());
                return 2;
            }
            in = &file;
        }
        std::string error;
        // Names and values are checked here too, so a misspelt variable near the end of a long
        // script stops the run before the game starts.
        if (!sim::ParseScript(*in, options.script, error) ||
            !sim::CheckScript(options.script, error)) {
            std::fprintf(stderr, "sirelle-sim: %s: %s\n",
                         scriptPath == "-" ? "script" : scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    if (!options.recordFile.empty()) {
        // A recording holds what the game receives; a `set` or `actor` once
        // frames run reaches past that, so the recording will not replay.
        bool framesRun = false;
        // This is only a warning, given for the first such command, and the run goes on. Commands
        // ahead of the first `frames` are passed over.
        for (const auto& c : options.script) {
            if (c.kind == sim::Command::Kind::Frames) framesRun = true;
            if (framesRun &&
                (c.kind == sim::Command::Kind::Set || c.kind == sim::Command::Kind::SetActor)) {
                std::fprintf(stderr,
                             "sirelle-sim: script line %d: a %s after the first frames is not "
                             "recorded; the recording will not replay the same\n",
                             c.line, c.kind == sim::Command::Kind::Set ? "set" : "actor");
                break;
            }
        }
    }

    // Every file name is taken from where the runner started.
    options.dataDir = Absolute(options.dataDir);
    // These have to be resolved before the chdir below, after which a relative name would point
    // into the home folder. The script's own name is left alone because it has been read by now.
    options.dumpFile = Absolute(options.dumpFile);
    options.recordFile = Absolute(options.recordFile);
    options.replayFile = Absolute(options.replayFile);
    for (auto& shot : options.shots) shot.file = Absolute(shot.file);
    for (auto& c : options.script)
        if (c.kind == sim::Command::Kind::Dump || c.kind == sim::Command::Kind::Shot)
            c.file = Absolute(c.file);

    // The game's working directory: the given home (kept), or a fresh
    // temporary one (removed at exit).
    TempHome temp;
    std::error_code ec;
    if (options.homeDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "sirelle-sim-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so `pattern` holds the real folder
        // name afterwards.
        if (ec || !mkdtemp(pattern.data())) {
            std::fprintf(stderr, "sirelle-sim: cannot make a temporary folder: %s\n",
                         std::strerror(errno));
            return 1;
        }
        // Set only once the folder exists, so a failed mkdtemp leaves nothing to remove.
        temp.path = pattern;
        options.homeDir = pattern;
    } else {
        // A failure is not reported here; the chdir below then fails and gives the message.
        fs::create_directories(options.homeDir, ec);
    }
    const fs::path startedIn = fs::current_path(ec);
    if (chdir(options.homeDir.c_str()) != 0) {
        std::fprintf(stderr, "sirelle-sim: cannot work in %s: %s\n", options.homeDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    const int status = sim::RunSim(options);
    // Goes back before `temp` is destroyed, so the folder being removed is not the working
    // directory. startedIn is empty when the starting directory could not be read, and then the
    // step is skipped.
    if (!startedIn.empty()) fs::current_path(startedIn, ec);
    return status;
}
