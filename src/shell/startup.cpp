#include "shell/startup.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/process.h"
#include "core/random.h"
#include "core/tick_clock.h"
#include "data/extra_settings.h"
#include "data/menu_maps.h"
#include "data/pack.h"
#include "data/settings.h"
#include "frontend/title_loop.h"
#include "game/game_loop.h"
#include "game/world.h"
#include "gfx/display.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/storage.h"
#include "shell/frame.h"
#include "shell/help_screen.h"
#include "shell/kept_recordings.h"
#include "shell/read_ahead.h"
#include "shell/recording.h"
#include "shell/session_platforms.h"
#include "shell/state_digest.h"
#include "shell/window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace sirelle {

namespace {

// How a start-up that stops ends the process: 0 when the player chose not to
// run without a feature, 1 when something failed.
int gStopExitCode = 0;
// Whether the shutdown writes the settings back.
bool gSaveSettings = true;
// The session being recorded or replayed, if any.
RecordingPlatform* gRecorder = nullptr;
const Recording* gReplayed = nullptr;

bool AskRunAnyway(const char* text) {
    return ThePlatform().MessageBox(text, "Warning", BoxButtons::YesNo, BoxIcon::Warning) !=
           BoxAnswer::No;
}

int Fail(const char* text) {
    ThePlatform().MessageBox(text, "Fatal error", BoxButtons::Ok, BoxIcon::Error);
    gStopExitCode = 1;
    return 0;
}

int Decline() {
    gStopExitCode = 0;
    return 0;
}

} // namespace

int LoadLibraries() {
    Platform& p = ThePlatform();
    if (!p.InitVideo()) {
        // Without a display the box can't be shown either: say plainly what
        // is missing before the box's text goes to the terminal.
        std::fprintf(stderr, "%s\n", p.VideoError().c_str());
        return Fail("Failed to locate/load DirectDraw.");
    }
    if (!p.InitAudioBackend()) {
        if (!AskRunAnyway("Failed to locate/load DirectSound.\nYou may still play but sound will "
                          "be deactivated.\n\nRun anyway?"))
            return Decline();
        NoSound = 1;
    }
    return 1;
}

int InitDevices(const RunOptions& options) {
    if (InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}) != 0) {
        gStopExitCode = 1;
        return 0;
    }
    if (!NoInput && !InitDirectInput()) {
        if (!AskRunAnyway("Failed to initialize DirectInput (01).\nYou may still play but the game "
                          "experience might be degraded\n\nRun anyway?"))
            return Decline();
        NoInput = 1;
    }
    if (!NoSound && !InitDirectSound()) {
        if (!AskRunAnyway("Failed to initialize DirectSound.\nYou may still play but sound will be "
                          "deactivated.\n\nRun anyway?"))
            return Decline();
        NoSound = 1;
    }
    // Tested again: without sound there is no music either, and it is not
    // even tried.
    if (!NoSound && !InitDirectMusic()) {
        if (!AskRunAnyway("Failed to initialize DirectMusic.\nYou may still play but music will be "
                          "deactivated.\n\nRun anyway?"))
            return Decline();
        NoMusic = 1;
    }
    RandomSeed(options.seedGiven ? options.seed : ThePlatform().SeedValue());
    return 1;
}

int InitStuff() {
    MusicHandles[0] = LoadMusic("D001"); // title
    MusicHandles[1] = LoadMusic("D002"); // game
    for (int i = 0; i < kSoundEffectCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "A%03d", i + 1);
        SoundHandles[i] = DSound_Load_WAV(name, 0);
    }
    if (!StartTickClock()) return Decline();
    constexpr Rect frame{0, 0, kFrameWidth, kFrameHeight};
    AttachRectClipper(SheetB1, frame);
    AttachRectClipper(SheetB3, frame);
    LoadMenuMaps();
    return 1;
}

void ShutdownStuff() {
    StopTickClock();
    ClearPackBuffers();
    PackClose();
}

int ReleaseAll() {
    StopAllSounds();
    ReleaseAllSounds();
    ShutdownDirectSound();
    ReleaseAllMusic();
    ShutdownDirectMusic();
    ReleaseDirectInput();
    ReleaseDisplay();
    if (gSaveSettings) {
        SettingsSave();
        SaveWindowSettings();
    }
    return 1;
}

void FreeLibraries() {
    ThePlatform().Shutdown();
}

namespace {

// What a fatal error does after its box: the orderly shutdown, settings saved.
void FatalShutdown() {
    ShutdownStuff();
    ReleaseAll();
    FreeLibraries();
}

} // namespace

namespace {

RecordingHeader gRecordingHeader;

// The archive's size and checksum for the recording's header. Taking them
// reads the whole archive, so it is done on a thread of its own beside the
// start-up, from Record's start, and waited for when the header is written
// (or when Record ends). Where no thread can be had (the browser), it is
// taken at once.
struct Fingerprint {
    bool read = false;
    uint64_t size = 0;
    uint32_t crc = 0;
};

class FingerprintTaker {
  public:
    explicit FingerprintTaker(std::string archive) : archive_(std::move(archive)) {
        try {
            thread_ = std::thread([this] { Take(); });
        } catch (const std::system_error&) {
            Take();
        }
    }
    ~FingerprintTaker() { Wait(); }
    FingerprintTaker(const FingerprintTaker&) = delete;
    FingerprintTaker& operator=(const FingerprintTaker&) = delete;

    const Fingerprint& Wait() {
        if (thread_.joinable()) thread_.join();
        return result_;
    }

  private:
    void Take() { result_.read = FileFingerprint(archive_, result_.size, result_.crc); }

    std::string archive_;
    Fingerprint result_;
    std::thread thread_;
};
FingerprintTaker* gFingerprint = nullptr;

// The recording's header is written once the session's starting point is
// known: the settings as the first screen will read them.
void StartRecording(const RunOptions& options) {
    if (!gRecorder || gRecorder->Started()) return;
    if (gFingerprint) {
        const Fingerprint& f = gFingerprint->Wait();
        gRecordingHeader.archiveSize = f.read ? f.size : 0;
        gRecordingHeader.archiveCrc = f.read ? f.crc : 0;
    }
    gRecordingHeader.gameVersion = options.gameVersion;
    gRecordingHeader.seed = options.seed;
    gRecordingHeader.firstScreen = uint8_t(options.firstScreen);
    std::memcpy(gRecordingHeader.settings, &Settings, sizeof Settings);
    gRecorder->Start(gRecordingHeader);
}

int RunSequence(World& w, const RunOptions& options) {
    // A missing archive is said once here; the pictures, sounds and music are
    // left out, and the first thing the game cannot do without (the menu map)
    // ends it with a fatal error that names it.
    ResetPackBuffers();
    const std::string archive = DataPath("D001");
    errno = 0;
    if (!PackOpen(archive.c_str())) {
        const int why = errno;
        std::fprintf(stderr, "Sirelle: cannot read the game data %s: %s\n", archive.c_str(),
                     why != 0 ? std::strerror(why)
                              : "it is damaged (not a game data archive this game can read)");
    } else
        StartReadingAhead(options.firstScreen);
    if (!LoadLibraries()) {
        FreeLibraries();
        return gStopExitCode;
    }
    w.difficulty = SettingsLoad();
    LoadWindowSettings(options);
    if (gReplayed) {
        // The replay starts from the settings the recorded session had.
        static_assert(sizeof(SettingsRecord) == kRecordingSettingsSize);
        std::memcpy(&Settings, gReplayed->header.settings, sizeof Settings);
        w.difficulty = ClampDifficulty(Settings.difficulty);
    }
    if (!CreateGameWindow()) {
        FreeLibraries();
        return 1;
    }
    SizeGameWindow(options.startScale);
    if (!InitDevices(options) || !InitStuff()) {
        ReleaseDisplay(); // nothing is saved; the memory is simply handed back
        FreeLibraries();
        return gStopExitCode;
    }
    // The help's pages, drawn when the player first asks for them; a new
    // player sees them once, over the title.
    ThePlatform().SetHelpSource([] { return DrawHelpPages(Extra.bindings); });
    if (options.firstStartHelp && !gReplayed && Extra.helpShown == 0) {
        ThePlatform().OpenHelp();
        Extra.helpShown = 1;
    }
    if (options.beforeFirstScreen) options.beforeFirstScreen();
    if (gRecorder) StartRecording(options);
    switch (options.firstScreen) {
    case FirstScreen::Title:
        TitleLoop(w);
        break;
    case FirstScreen::NewGame:
        GameLoop(w, kStartNewGame);
        break;
    case FirstScreen::LatestGame:
        GameLoop(w, kStartLatest);
        break;
    case FirstScreen::BestGame:
        GameLoop(w, kStartBest);
        break;
    }
    ShutdownStuff();
    ReleaseAll();
    FreeLibraries();
    return 0;
}

} // namespace

namespace {

int RunPlain(Platform& platform, const RunOptions& options, World& world) {
    SetPlatform(&platform);
    ResetProcessFlags();
    Settings = SettingsRecord{};
    world.difficulty = 0;
    DataFolder = options.dataFolder;
    InstallScreenServices();
    if (!DataFolder.empty() && DataFolder.back() != '/') DataFolder += '/';
    gStopExitCode = 0;
    gSaveSettings = options.saveSettings;
    SetFatalShutdown(FatalShutdown);
    int exitCode;
    try {
        exitCode = RunSequence(world, options);
    } catch (const FatalExit& fatal) {
        exitCode = fatal.exitCode;
    }
    // A start-up that stopped early leaves the archive open; hand it back
    // (harmless after the orderly shutdown closed it).
    ClearPackBuffers();
    PackClose();
    SetPlatform(nullptr);
    return exitCode;
}

std::string ArchiveOf(const RunOptions& options) {
    std::string folder = options.dataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Data/D001";
}

// The highest score the digests of the session being recorded saw.
int32_t gSessionBestScore = 0;

// `opened`: whether the file could be written; when not, nothing ran.
int Record(Platform& platform, RunOptions options, World& world, bool* opened = nullptr) {
    RecordingWriter writer;
    std::string error;
    if (opened) *opened = false;
    if (!writer.Open(options.recordFile, error)) {
        std::fprintf(stderr, "Sirelle: %s\n", error.c_str());
        return 2;
    }
    if (opened) *opened = true;
    gSessionBestScore = 0;
    if (!options.seedGiven) {
        options.seed = platform.SeedValue();
        options.seedGiven = true;
    }
    gRecordingHeader = RecordingHeader{};
    FingerprintTaker fingerprint(ArchiveOf(options));
    gFingerprint = &fingerprint;
    StartStateDigests();
    RecordingPlatform recorder(platform, writer,
                               SessionProbe{[&world] {
                                                const StateDigest d = TakeStateDigest(world);
                                                gSessionBestScore =
                                                    std::max(gSessionBestScore, d.score);
                                                return d;
                                            },
                                            ScreenNow});
    gRecorder = &recorder;
    const int exitCode = RunPlain(recorder, options, world);
    // A start-up that stopped before the first screen still leaves a header.
    StartRecording(options);
    gFingerprint = nullptr;
    // Only a session that ended as the player ended it gets its closing
    // record; a fatal error leaves a recording that replays up to it.
    recorder.Finish(exitCode == 0);
    gRecorder = nullptr;
    return exitCode;
}

// The player's own session, recorded into Settings/Recordings and kept or
// not at its end. Where nothing can be written, the game plays unrecorded.
int KeepRun(Platform& platform, RunOptions options, World& world) {
    Files().MakeFolder(kSettingsFolder);
    Files().MakeFolder(kRecordingsFolder);
    // Its own name, should two games run from the same home.
    char tag[32];
    std::snprintf(tag, sizeof tag, "%08x", unsigned(platform.SeedValue()));
    const std::string part = std::string(kRecordingsFolder) + "/.session-" + tag + ".part";
    options.recordFile = part;
    bool opened = false;
    int exitCode = 0;
    exitCode = Record(platform, options, world, &opened);
    if (!opened) {
        std::fprintf(stderr, "Sirelle: this session is not recorded\n");
        options.recordFile.clear();
        return RunPlain(platform, options, world);
    }
    SettingsRecord before{};
    std::memcpy(&before, gRecordingHeader.settings, sizeof before);
    KeepSession(part, kRecordingsFolder, ExtraKeepRecordings(Extra),
                NewTableEntry(before, Settings), world.difficulty, gSessionBestScore,
                std::time(nullptr));
    return exitCode;
}

int Replay(Platform& platform, RunOptions options, World& world) {
    Recording recording;
    std::string error;
    const std::string& file = options.replayFile;
    if (!ReadRecordingFile(file, recording, error)) {
        std::fprintf(stderr, "Sirelle: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    uint64_t size = 0;
    uint32_t crc = 0;
    if (!FileFingerprint(ArchiveOf(options), size, crc)) size = crc = 0;
    if (size != recording.header.archiveSize || crc != recording.header.archiveCrc) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "recorded with another game data archive (%llu bytes, checksum %08x; "
                      "this one: %llu bytes, checksum %08x)",
                      (unsigned long long)recording.header.archiveSize, recording.header.archiveCrc,
                      (unsigned long long)size, crc);
        std::fprintf(stderr, "Sirelle: %s: %s\n", file.c_str(), text);
        return 2;
    }
    options.seedGiven = true;
    options.seed = recording.header.seed;
    options.firstScreen = FirstScreen(recording.header.firstScreen);
    StartStateDigests();
    ReplayPlatform replayer(platform, recording,
                            SessionProbe{[&world] { return TakeStateDigest(world); }, ScreenNow},
                            options.replayPaced);
    if (options.onReplayStart) options.onReplayStart(replayer);
    gReplayed = &recording;
    int exitCode = RunPlain(replayer, options, world);
    gReplayed = nullptr;
    const ReplayOutcome& outcome = replayer.Finish();
    const char* result = "ok";
    switch (outcome.result) {
    case ReplayOutcome::Result::Ok:
        break;
    case ReplayOutcome::Result::Closed:
        result = "closed";
        break;
    case ReplayOutcome::Result::Diverged:
        result = "diverged";
        std::fprintf(stderr, "Sirelle: %s: the replay diverged at frame %llu: %s\n", file.c_str(),
                     (unsigned long long)outcome.frame, outcome.why.c_str());
        exitCode = 1;
        break;
    case ReplayOutcome::Result::Truncated:
        result = "truncated";
        std::fprintf(stderr,
                     "Sirelle: %s: truncated recording: it ends at frame %llu, before its "
                     "closing record\n",
                     file.c_str(), (unsigned long long)outcome.frame);
        exitCode = 2;
        break;
    }
    char line[80];
    std::snprintf(line, sizeof line, "replay frames=%llu result=%s",
                  (unsigned long long)replayer.Frames(), result);
    std::printf("%s\n", line);
    std::fflush(stdout);
    if (options.onReplayEnd) options.onReplayEnd(line);
    return exitCode;
}

} // namespace

int RunGame(Platform& platform, const RunOptions& options) {
    // The world (a thousand particles above all) is kept off the stack.
    const auto world = std::make_unique<World>();
    return RunGame(platform, options, *world);
}

int RunGame(Platform& platform, const RunOptions& options, World& world) {
    if (!options.replayFile.empty()) return Replay(platform, options, world);
    if (!options.recordFile.empty()) return Record(platform, options, world);
    if (options.keepRuns) return KeepRun(platform, options, world);
    return RunPlain(platform, options, world);
}

} // namespace sirelle
