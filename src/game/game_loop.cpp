#include "game/game_loop.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/frame.h"
#include "core/process.h"
#include "data/settings.h"
#include "game/bad_fish.h"
#include "game/creature.h"
#include "game/deaths.h"
#include "game/diver.h"
#include "game/eels.h"
#include "game/field.h"
#include "game/floaters.h"
#include "game/level_setup.h"
#include "game/mermaid.h"
#include "game/modes.h"
#include "game/plants.h"
#include "game/scoring.h"
#include "game/shots.h"
#include "gfx/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sirelle {

namespace {

GameOverlays* gOverlays = nullptr;

// A start record read from the settings file may hold anything: keep the
// level and the weapon inside the tables they index, and every other value
// inside what a game can reach, so that play never counts past an int or
// moves a shot by NaN. Only the copy played from is changed; the stored
// record stays as it was.
ProgressRecord Sane(ProgressRecord r) {
    r.levelNumber = std::clamp(r.levelNumber, 1, 50);
    r.weapon = std::clamp(r.weapon, 0, 4);
    r.shotsPerVolley = std::clamp(r.shotsPerVolley, 0, 20);
    r.reserved = 0;
    // A game starts firing every 30 frames at 2.0 and the upgrades take that
    // to every 10 frames at 4.5; a shot lives 100 frames, a stored life is
    // kept within ten times that.
    r.fireInterval = std::clamp(r.fireInterval, 10, 30);
    r.shotSpeed = std::isnan(r.shotSpeed) ? 2.0 : std::clamp(r.shotSpeed, 2.0, 4.5);
    r.shotLife = std::clamp(r.shotLife, 1, 1000);
    // A charge is there or not.
    r.attractCharges = r.attractCharges != 0;
    r.repelCharges = r.repelCharges != 0;
    // Far beyond any game, and far enough from the top of an int that the
    // points and continues still to come can't run past it.
    r.score = std::clamp(r.score, 0, 99999999);
    r.continues = std::clamp(r.continues, 0, 999999);
    return r;
}

void LoadStart(Game& g, const ProgressRecord& stored) {
    const ProgressRecord r = Sane(stored);
    RestoreFrom(g, r);
    g.continues = r.continues;
    g.startSnapshot = r;
}

// Every way out of the game-over menu counts as a continue in the record
// the menu continues from.
void CountContinue(World& w) {
    Game& g = w.game;
    ++g.continues;
    Settings.latest[w.difficulty].continues = g.continues;
}

void ContinueGame(World& w) {
    Game& g = w.game;
    g.levelTitleTimer = 100;
    CallOffHunters(g);
    g.dead = 0;
    RestoreFrom(g, g.startSnapshot);
    SetUpLevel(w, g.levelNumber);
    CountContinue(w);
    g.gameOverMenu = 0;
    g.overFade = 35;
    g.caught = g.sinking = g.plantDrag = 0;
}

void EnterNameEntry(World& w) {
    Game& g = w.game;
    RestoreFrom(g, g.startSnapshot);
    CountContinue(w);
    g.levelTitleTimer = 0;
    g.nameEntry = 1;
    g.nameTextTimer = 100;
    for (Actor& a : w.FloaterTable) a = Actor{};
    // The stored name fills the buffer up to its end; the cursor stands
    // after it, on the last place at the most.
    const size_t length = StoredNameLength(Settings.playerName);
    std::memcpy(g.nameBuffer, Settings.playerName, std::min<size_t>(length, 8));
    g.nameLength = int32_t(std::min<size_t>(length, 7));
    g.gameOverMenu = 0;
    g.dead = 0;
    g.overFade = 35;
}

// Completes a click: the release came over the button that was pressed.
// True when the game is left.
bool CompleteClick(World& w, int x, int y) {
    Game& g = w.game;
    bool leave = false;
    if (!g.dead && g.waiting) {
        if (g.pressedButton == kButtonStart) {
            g.mermaidX = x;
            g.mermaidY = y;
            g.waiting = 0;
            g.caught = g.sinking = g.plantDrag = 0;
        }
    } else if (g.dead && g.gameOverMenu) {
        switch (g.pressedButton) {
        case kButtonContinue:
            ContinueGame(w);
            break;
        case kButtonQuit:
            CountContinue(w);
            leave = true;
            break;
        case kButtonEndGame:
            EnterNameEntry(w);
            break;
        default:
            break;
        }
    }
    g.pressedButton = 0;
    g.hoveredButton = 0;
    return leave;
}

bool ButtonsTakeClicks(const Game& g) {
    return (g.dead && g.gameOverMenu) || (!g.dead && g.waiting);
}

// The pointer is shown while the game waits for a click or is outside the
// window, hidden while she swims; the platform is only told of changes.
void UpdateCursor(Game& g) {
    const int32_t want = (g.waiting || g.mouseOutside) ? 1 : 0;
    if (want == g.cursorShown) return;
    ThePlatform().ShowCursor(want != 0);
    g.cursorShown = want;
}

// Everything of one frame after the input, in its fixed order.
void RunFrame(World& w) {
    Game& g = w.game;
    MermaidFrame(w);
    if (!g.nameEntry) {
        MoveDiver(w);
        if (!g.waiting && --g.scoreTick == 0) {
            g.scoreTick = 100;
            g.score += g.levelNumber;
        }
        if (!g.waiting) FireVolley(w);
        MoveClaws(w);
    }
    DrawBackdrop(g);
    if (!g.nameEntry && g.levelNumber >= 6) DrawDiver(g);
    if (g.nameEntry) SpawnGlyph(w);
    if (!g.waiting && !g.nameEntry) {
        SpawnEels(w);
        SpawnFloaters(w);
    }
    DrawEffects(w, 5, 5);
    if (!g.nameEntry) {
        UpdateShots(w);
        UpdatePopups(w);
        UpdateTreasure(w);
        UpdateEels(w);
    }
    // The mermaid and what may kill her.
    if (!g.waiting) DrawMermaid(g);
    DrawEffects(w, 0, 1);
    DrawPlantDrag(g);
    if (!g.nameEntry) {
        UpdatePlants(w);
        TickModes(g);
    }
    UpdateParticles(w);
    DrawEffects(w, 2, 4);
    UpdateFloaters(w);
    DiverKillTest(g);
    if (!g.nameEntry) UpdateBadFish(w);
    ClawCatchTest(w);
    DrawSinking(g);
    DrawCreature(g);
    AdvanceWaveClock(g);
    if (gOverlays) gOverlays->Draw(w);
    CountFrame(g);
}

struct CurrentGameScope {
    explicit CurrentGameScope(Game& g) { CurrentGame = &g; }
    ~CurrentGameScope() { CurrentGame = nullptr; }
};

} // namespace

void SetGameOverlays(GameOverlays* overlays) {
    gOverlays = overlays;
}

void StartGame(World& w, int startType) {
    Game& g = w.game;
    NewGameState(g);
    const int d = w.difficulty;
    switch (startType) {
    case kStartLatest:
        Trace("Loading latest!\n");
        LoadStart(g, Settings.latest[d]);
        break;
    case kStartBest:
        Trace("Loading best!\n");
        LoadStart(g, Settings.best[d]);
        break;
    default:
        g.startSnapshot = SnapshotOf(g);
        Settings.latest[d] = g.startSnapshot;
        break;
    }
    SetUpLevel(w, g.levelNumber);
    std::fill(std::begin(g.backdropPhase), std::end(g.backdropPhase), 0.0);
    g.cursorShown = 1;
    g.bonusTextTimer = -20;
    g.bonusPause = 0;
}

void DeathTakesEffect(Game& g) {
    // Every mode ends, the bomb's protection and the plants' grace with it,
    // and the mode word goes at once.
    EndModes(g);
    g.cleared = 0;
    g.plantSinkFree = 0;
    g.modeTextTimer = 0;
    g.bonusTextTimer = -20;
    g.bonusPause = 0;
    g.coinsThisLevel = 0;
    g.gameOverMenu = 1;
    g.waiting = 1;
    g.levelTitleTimer = 0;
    g.overFade = 85;
}

bool GameHandleMessage(World& w, const Message& m) {
    Game& g = w.game;
    const int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
    bool leave = false;
    switch (m.kind) {
    case MsgKind::MouseLeave:
        g.mouseOutside = 1;
        break;
    case MsgKind::MouseMove:
        g.cursorX = x;
        g.cursorY = y;
        // A move with the button already up lets go of a pressed button.
        if (g.pressedButton && !(m.wParam & kMkLButton)) {
            if (g.hoveredButton == g.pressedButton)
                leave = CompleteClick(w, x, y);
            else
                g.pressedButton = 0;
        }
        g.mouseOutside = 0;
        MermaidMouseMove(g, x, y);
        break;
    case MsgKind::LeftDown:
    case MsgKind::LeftDoubleClick:
        if (g.hoveredButton && ButtonsTakeClicks(g)) {
            PlayEffect(Sfx::Click);
            g.pressedButton = g.hoveredButton;
        }
        if (m.kind == MsgKind::LeftDown) MermaidLeftDown(g);
        break;
    case MsgKind::LeftUp:
        if (g.pressedButton) {
            if (g.hoveredButton == g.pressedButton)
                leave = CompleteClick(w, x, y);
            else
                g.pressedButton = 0;
        }
        break;
    case MsgKind::RightDown:
        MermaidRightDown(g);
        break;
    default:
        break;
    }
    return leave;
}

int GameLoop(World& w, int startType) {
    Game& g = w.game;
    StartGame(w, startType);
    CurrentGameScope scope(g);
    for (;;) {
        // Entering play, again after every display rebuild.
        OnTitleScreen = 0;
        if (QuitRequested) return 1;
        PlayMusic(MusicHandles[1]);
        LoadSheets(0);
        g.cursorX = g.cursorY = 0;
        g.pressedButton = 0;
        g.hoveredButton = 0;
        for (;;) {
            const uint64_t frameStart = FrameStart();
            if (QuitRequested) return 1;
            if (g.dead && !g.gameOverMenu) DeathTakesEffect(g);
            UpdateCursor(g);
            Message m;
            const FrameInput input = FrameTakeMessage(m);
            if (input != FrameInput::None) {
                if (m.kind == MsgKind::Quit) return 1;
                if (GameHandleMessage(w, m)) return 1;
                if (input == FrameInput::Rebuilt) break;
            }
            // The thanks after name entry end the game when their closing
            // countdown runs out.
            const bool closing = g.closeTimer > 0;
            RunFrame(w);
            FrameFinish(frameStart, kGameFrameMs);
            if (closing && g.closeTimer == 0) return 1;
        }
    }
}

} // namespace sirelle
