// Where the game finds its data and keeps its settings.
//
// Run from a folder that holds Data/D001 (the build's run folder, the tests),
// everything stays in that working directory. An installed game is started
// from anywhere: its data then lies beside the executable's folder
// (<bin>/../share/sirelle, so a staged or unpacked install works as well as
// the real one) and the settings live in the player's data folder,
// $XDG_DATA_HOME/sirelle or ~/.local/share/sirelle, which becomes the working
// directory so that Settings/S001 stays a relative path.
#pragma once

#include <string>

namespace sirelle {

// What start-up knows about the process, gathered by SettleHome.
struct HomeFacts {
    bool workingFolderHasData = false; // Data/D001 exists in the working directory
    std::string executable;            // absolute path of the running program; empty when unknown
    std::string xdgDataHome;           // $XDG_DATA_HOME as set; empty when unset
    std::string home;                  // the player's home folder; empty when unknown
    // Where the data lies seen from the executable's folder.
    std::string dataFromExecutable = "../share/sirelle";
};

struct HomePlan {
    std::string dataFolder;     // holds Data/; empty for the working directory
    std::string settingsFolder; // made and entered before the game starts; empty to stay
};

// The decision alone, from the facts; touches nothing.
HomePlan PlanHome(const HomeFacts& facts);

// Gathers the facts of this process (the working directory, /proc/self/exe,
// the environment), creates and enters the settings folder the plan names and
// returns the folder that holds Data/ (for RunOptions::dataFolder). Problems
// are said on stderr and the game goes on in the working directory.
std::string SettleHome(const std::string& dataFromExecutable);

} // namespace sirelle
