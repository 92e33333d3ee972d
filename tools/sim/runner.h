// The headless runner: plays the real screen loops on the headless platform,
// one scripted frame at a time, on a virtual clock.
#pragma once

#include "script.h"
#include "shell/startup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sirelle::sim {

struct ShotRequest {
    int64_t frame = 0; // counted from 1
    std::string file;
};

struct SimOptions {
    std::string dataDir; // holds Data/
    std::string homeDir; // the working directory; empty for a fresh temporary one
    uint32_t seed = 1;
    FirstScreen start = FirstScreen::Title;
    std::vector<Command> script;
    // When the script runs out: appends more commands to `script`; false
    // when there are none (a script read as the run goes, --live).
    std::function<bool()> moreScript;
    int64_t extraFrames = 0;
    std::string dumpFile; // the final state; "-" for stdout
    bool dumpAll = false; // every dump lists inactive actor slots too
    std::vector<ShotRequest> shots;
    bool bench = false;
    std::string recordFile; // records the run there
    std::string replayFile; // replays the recording instead of a script
    bool keepRuns = false;  // as the game: recorded into Settings/Recordings, kept or not
};

// Checks that every `set` and `actor` of the script names a variable that
// exists and gives it a value it can hold. False with "line N: ..." if not.
bool CheckScript(const std::vector<Command>& script, std::string& error);

// Runs the game. Returns the exit status: 0 after a run that ended normally
// or by quitting, 1 after a fatal error or a file that could not be written,
// 2 for a script error met while running.
int RunSim(const SimOptions& options);

} // namespace sirelle::sim
