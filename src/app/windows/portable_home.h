// Where a game that travels as one folder (the Windows zip) finds its data
// and keeps its settings. The data is always the Data folder beside the
// executable, wherever the game is started from. The settings stay beside it
// too (Settings\ next to the executable: an unpacked folder is a portable
// install) when that folder can be written, and otherwise (a folder under
// Program Files) go to the player's application data, <AppData>\Sirelle.
#pragma once

#include <string>

namespace sirelle {

struct PortableFacts {
    std::string executableFolder;  // absolute; empty when unknown
    bool settingsWritable = false; // Settings\ beside the executable can be written
    std::string appData;           // %APPDATA%; empty when unset
};

struct PortablePlan {
    std::string dataFolder;     // holds Data/; empty for the working directory
    std::string settingsFolder; // holds Settings/; made and entered before the game starts
};

// The decision alone, from the facts; touches nothing.
PortablePlan PlanPortableHome(const PortableFacts& facts);

} // namespace sirelle
