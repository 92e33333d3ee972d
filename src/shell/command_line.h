// The game's command line: how the window starts, and the usual --help and
// --version. Read before anything else happens, so a mistake is said on one
// line and the game ends (exit 2) before any window opens.
#pragma once

#include "shell/startup.h"

#include <string>

namespace sirelle {

enum class CommandAction { Run, Help, Version, Error, ListRecordings };

struct CommandLineResult {
    CommandAction action = CommandAction::Run;
    // What to print: the usage (Help), the version line (Version), or the
    // one-line complaint naming the option (Error).
    std::string text;
};

// Whose --help: the Linux one for a terminal, the Windows one for a box
// (sirelle.exe, Windows' folders, no line longer than a box shows).
enum class HelpFor { Linux, Windows };

// Fills the window choices of `options` from argv[1..].
CommandLineResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                   const std::string& version, HelpFor help = HelpFor::Linux);

} // namespace sirelle
