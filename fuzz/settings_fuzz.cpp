// A settings file of the right length holding anything, and the game using
// it: the title screen with the high-score tables, a game continued from the
// latest or the best start (chosen on the title screen or straight away), a
// few frames of play with shots and charges fired, the death and its menu,
// and the name entry when the score earns a place. Stored values must never
// index past a table or run past a name; what the file held for the other
// difficulties must be written back unchanged.
//
// The input is the 680-byte record (short inputs are padded with zeros),
// then one byte choosing the way in and the menu button, then the glyphs
// caught during name entry.
#include "fuzz_support.h"

#include "core/process.h"
#include "core/random.h"
#include "data/menu_maps.h"
#include "data/pack.h"
#include "data/settings.h"
#include "frontend/overlays.h"
#include "frontend/title_loop.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/name_entry.h"
#include "game/world.h"
#include "pack_writer.h"
#include "platform/headless/headless_platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "shell/window.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace sirelle;

namespace {

// Frames of each part: the title's counted from its first frame, the game's
// from the game's first. Kept short: every frame is drawn, and one run
// should take some tens of milliseconds.
constexpr uint64_t kScoreFrames = 4; // the title's high-score display
constexpr uint64_t kPlayFrom = 4;    // after the start click
constexpr uint64_t kDieAt = 10;      // six frames of play
constexpr uint64_t kMenuAt = 12;     // the game-over menu's click
constexpr uint64_t kAfterMenuFrames = 4;
constexpr uint64_t kThanksFrames = 4; // after the name entry
constexpr size_t kMostGlyphs = 16;
constexpr uint64_t kMostPeeks = 80;

constexpr int kControlOffset = kSettingsRecordSize;
constexpr int kGlyphsOffset = kControlOffset + 1;

// The least archive the game runs with, plus menu maps that make the title
// screen's left half "continue best" and its right half "continue latest",
// and every in-game button solid.
void WriteArchive() {
    std::vector<uint8_t> hitMap(kHitMapBytes);
    for (int x = 0; x < 800; ++x)
        for (int y = 0; y < 600; ++y) hitMap[size_t(x) * 600 + size_t(y)] = x < 400 ? 1 : 2;
    std::filesystem::create_directories("Data");
    if (!pack::Write("Data/D001", {{"C001", hitMap, true},
                                   {"C002", std::vector<uint8_t>(kButtonMaskBytes, 1), true}}))
        std::abort();
}

Message Mouse(MsgKind kind, int x, int y, uint32_t buttons = 0) {
    return Message{kind, buttons, MakeLParam(x, y)};
}

// Queues a press and release at (x, y) over three peeks starting at `at`.
void Click(HeadlessPlatform& p, uint64_t peek, uint64_t at, int x, int y) {
    if (peek == at) p.Push(Mouse(MsgKind::MouseMove, x, y));
    if (peek == at + 1) p.Push(Mouse(MsgKind::LeftDown, x, y, kMkLButton));
    if (peek == at + 2) p.Push(Mouse(MsgKind::LeftUp, x, y));
}

// The machine stays up from one input to the next: starting the game (its
// sheets are megabytes) costs more than the frames themselves.
HeadlessPlatform gPlatform;
// What the screens play on, kept from one input to the next as the game keeps
// it from one screen to the next.
World gWorld;

struct Run {
    HeadlessPlatform& p = gPlatform;
    uint64_t peek = 0; // counted from the start of this input
    uint8_t control = 0;
    const uint8_t* glyphs = nullptr;
    size_t glyphCount = 0;
    uint64_t gameFrom = 0; // the peek at which the game was first seen
    uint64_t nameFrom = 0; // the game frame the name entry was first seen

    void OnPeek() {
        ++peek;
        if (peek >= kMostPeeks) {
            p.Push(Message{MsgKind::Destroy, 0, 0});
            return;
        }
        if (Game* g = CurrentGame) {
            if (gameFrom == 0) gameFrom = peek;
            InGame(*g, peek - gameFrom);
        } else if (gameFrom != 0) {
            p.Push(Message{MsgKind::Destroy, 0, 0}); // back on the title: done
        } else if (TitleState* s = CurrentTitle) {
            OnTitle(*s, peek);
        }
    }

    void OnTitle(TitleState& s, uint64_t peek) {
        if (peek == 1) {
            TitleStartScores(s, 0);
            s.scoreDifficulty = (control >> 4) % kDifficulties;
            // Every line in its place at once: the whole table is drawn.
            for (double& offset : s.lineOffset) offset = 0;
        }
        if (peek == kScoreFrames) s.scoresShown = 0;
        Click(p, peek, kScoreFrames + 1, (control & 1) ? 600 : 200, 300);
        // A continue with nothing to continue from leaves the title as it was.
        if (peek == kScoreFrames + 6) p.Push(Message{MsgKind::Destroy, 0, 0});
    }

    void InGame(Game& g, uint64_t r) {
        // The level's title has faded in and the start button waits; it
        // takes the click.
        if (r == 0) g.levelTitleTimer = kHoldFade;
        Click(p, r, 1, 400, 366);
        // What a long game reaches sooner or later, brought forward: the
        // next volley, the next ring and the next time bonus fall due now.
        if (r == kPlayFrom) g.fireCountdown = g.ringCountdown = g.scoreTick = 1;
        if (r >= kPlayFrom && r < kDieAt) {
            // Swim about, fire the charges.
            const int x = 100 + int(r * 37 % 600), y = 100 + int(r * 53 % 400);
            if (r == kPlayFrom + 1)
                p.Push(Mouse(MsgKind::RightDown, x, y, 0));
            else if (r == kPlayFrom + 3)
                p.Push(Mouse(MsgKind::LeftDown, x, y, kMkLButton));
            else
                p.Push(Mouse(MsgKind::MouseMove, x, y));
        }
        if (r == kDieAt && !g.dead) g.dead = 1;
        // The menu: continue, or end the game (a place was earned) or quit
        // (none was); only the button shown takes the click.
        if (control & 2) {
            Click(p, r, kMenuAt, 400, 281);
        } else {
            Click(p, r, kMenuAt, 400, 466);
            Click(p, r, kMenuAt + 3, 400, 354);
        }
        // The glyphs all caught in the first frame of the name entry, the
        // name finished in the next.
        if (g.nameEntry && !nameFrom) {
            nameFrom = r;
            for (size_t i = 0; i < glyphCount && i < kMostGlyphs; ++i)
                GlyphCaught(gWorld, char(glyphs[i]));
        }
        if (nameFrom && r == nameFrom + 1) GlyphCaught(gWorld, '1');
        if (r == (nameFrom ? nameFrom + kThanksFrames : kMenuAt + 6 + kAfterMenuFrames))
            p.Push(Message{MsgKind::Destroy, 0, 0});
    }
};

// The fields of difficulty `d` that a game on another difficulty never
// touches are byte for byte as they were.
bool SameForDifficulty(const SettingsRecord& a, const SettingsRecord& b, int d) {
    return std::memcmp(a.accumulatedScore[d], b.accumulatedScore[d],
                       sizeof a.accumulatedScore[d]) == 0 &&
           std::memcmp(a.cleanScore[d], b.cleanScore[d], sizeof a.cleanScore[d]) == 0 &&
           std::memcmp(a.accumulatedName[d], b.accumulatedName[d], sizeof a.accumulatedName[d]) ==
               0 &&
           std::memcmp(a.cleanName[d], b.cleanName[d], sizeof a.cleanName[d]) == 0 &&
           std::memcmp(&a.latest[d], &b.latest[d], sizeof a.latest[d]) == 0 &&
           std::memcmp(&a.best[d], &b.best[d], sizeof a.best[d]) == 0;
}

// The game looks for Settings/ and Data/ in the working directory: each run
// goes into the scratch folder and back, so that the fuzzer's own paths
// (given relative to where it was started) keep working.
struct InScratchFolder {
    int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    InScratchFolder() {
        if (previous < 0 || ::chdir(fuzz::ScratchFolder().c_str()) != 0) std::abort();
    }
    ~InScratchFolder() {
        if (::fchdir(previous) != 0) std::abort();
        ::close(previous);
    }
};

} // namespace

// Start-up in the game's own order, up to the first screen.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InScratchFolder here;
    WriteArchive();
    gPlatform.quiet = true;
    SetPlatform(&gPlatform);
    ResetProcessFlags();
    InstallScreenServices();
    ResetPackBuffers();
    RunOptions options;
    options.seedGiven = true;
    if (!PackOpen("Data/D001") || !LoadLibraries()) std::abort();
    gWorld.difficulty = SettingsLoad();
    if (!CreateGameWindow() || !InitDevices(options) || !InitStuff()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchFolder here;
    uint8_t file[kSettingsFileSize] = {uint8_t(kSettingsRecordSize & 0xFF),
                                       uint8_t(kSettingsRecordSize >> 8)};
    std::memcpy(file + 2, data, std::min<size_t>(size, kSettingsRecordSize));
    std::filesystem::create_directories(kSettingsFolder);
    fuzz::WriteWhole(kSettingsPath, file, sizeof file);
    SettingsRecord stored;
    std::memcpy(&stored, file + 2, sizeof stored);

    gWorld.difficulty = SettingsLoad();
    RandomSeed(7);
    QuitRequested = 0;
    gPlatform.ClearMessages();

    Run run;
    run.control = size > size_t(kControlOffset) ? data[kControlOffset] : 0;
    if (size > size_t(kGlyphsOffset)) {
        run.glyphs = data + kGlyphsOffset;
        run.glyphCount = size - size_t(kGlyphsOffset);
    }
    gPlatform.onPeek = [&run] { run.OnPeek(); };
    try {
        switch ((run.control >> 2) & 3) {
        case 0:
        case 1:
            TitleLoop(gWorld);
            break;
        case 2:
            GameLoop(gWorld, kStartLatest);
            break;
        case 3:
            GameLoop(gWorld, kStartBest);
            break;
        }
    } catch (const FatalExit&) {
        std::abort(); // nothing in a settings file may end the game
    }
    gPlatform.onPeek = nullptr;

    // What would be saved at shutdown (the record byte for byte): the
    // difficulty as it was, and the other difficulties' tables and starts
    // untouched.
    const SettingsRecord& after = Settings;
    if (after.difficulty != stored.difficulty) std::abort();
    const int played = ClampDifficulty(stored.difficulty);
    for (int d = 0; d < kDifficulties; ++d)
        if (d != played && !SameForDifficulty(stored, after, d)) std::abort();
    // Without a name entered, the names and the tables are as they were,
    // missing NULs and all (play may only move the starts on).
    if (!run.nameFrom &&
        (std::memcmp(after.playerName, stored.playerName, kNameSize) != 0 ||
         std::memcmp(after.cleanName, stored.cleanName, sizeof after.cleanName) != 0 ||
         std::memcmp(after.accumulatedName, stored.accumulatedName, sizeof after.accumulatedName) !=
             0 ||
         std::memcmp(after.cleanScore, stored.cleanScore, sizeof after.cleanScore) != 0 ||
         std::memcmp(after.accumulatedScore, stored.accumulatedScore,
                     sizeof after.accumulatedScore) != 0))
        std::abort();
    return 0;
}
