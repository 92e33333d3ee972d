// The program from start to end: start-up in its fixed order, the title
// screen, and the orderly or fatal way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sirelle {

class Platform;
class ReplayPlatform;
struct World;

// The screen a run starts on: the title screen, or (for the headless runner's
// short scenarios) straight into a game of the given start type.
enum class FirstScreen : uint8_t { Title, NewGame, LatestGame, BestGame };

// How the window starts: as the settings left it, or as asked for.
enum class StartWindow : uint8_t { AsStored, Windowed, Fullscreen };

struct RunOptions {
    bool seedGiven = false; // seed the random generator with `seed`, not the clock
    uint32_t seed = 1;
    FirstScreen firstScreen = FirstScreen::Title;
    std::string dataFolder; // holds Data/; empty for the working directory
    StartWindow startWindow = StartWindow::AsStored;
    int startScale = 0; // the window at this multiple of 800x600; 0: the stored size
    // Called once start-up is complete, just before the first screen is set
    // up: a driver's last chance to change the settings the screen reads.
    std::function<void()> beforeFirstScreen;

    // Recordings. `recordFile`: the session is written there as it goes.
    // `replayFile`: the session is played back from there instead of the
    // player's input (the seed, the settings and the first screen are the
    // recording's); `replayPaced` keeps the recorded pace (the window), else
    // it runs as fast as it can.
    std::string recordFile;
    std::string replayFile;
    // The player's own game: recorded into Settings/Recordings as it plays,
    // then kept or deleted as keep_recordings says (when no recordFile is
    // named).
    bool keepRuns = false;
    // The player's own game: a new player's first start opens the help once.
    bool firstStartHelp = false;
    bool replayPaced = false;
    // Whether the settings are written back at the end (a replay in the
    // window leaves them alone unless asked).
    bool saveSettings = true;
    std::string gameVersion; // written into recordings
    // Told once a replay is set up, before start-up: a driver's hooks.
    std::function<void(ReplayPlatform&)> onReplayStart;
    // Told the replay's end line ("replay frames=N result=..."), as it goes
    // to stdout: for a platform where nobody reads stdout.
    std::function<void(const std::string&)> onReplayEnd;
};

// Runs the whole game on the platform. Returns the exit code: 0 after the
// player quit (or declined to run without a feature), 1 after a fatal error.
// The game plays on a world of its own, or on the one given, which a driver
// can read after the run.
int RunGame(Platform& platform, const RunOptions& options);
int RunGame(Platform& platform, const RunOptions& options, World& world);

// The steps, exposed for the tests of the start-up order.
int LoadLibraries();
int InitDevices(const RunOptions& options);
int InitStuff();
void ShutdownStuff();
int ReleaseAll();
void FreeLibraries();

} // namespace sirelle
