#include "frontend/title_loop.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/frame.h"
#include "core/process.h"
#include "core/random.h"
#include "core/rules_math.h"
#include "core/tick_clock.h"
#include "data/menu_maps.h"
#include "data/settings.h"
#include "frontend/title_screen_parts.h"
#include "game/actors.h"
#include "game/field.h"
#include "game/game_loop.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/mode_switch.h"
#include "gfx/pictures.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sirelle {

TitleState* CurrentTitle = nullptr;

namespace {

// The images of a button lie side by side in its sheet: normal, lit, pressed,
// and for the continue buttons the disabled one.
enum ButtonLook : int { kLookNormal = 0, kLookLit = 1, kLookPressed = 2, kLookDisabled = 3 };

// A button's place on the screen and its images, a column per look. Options
// buttons show their option's state by their image row: rowOn while the
// option is on, rowOff while it is off.
struct Button {
    Rect dst;
    const cells::Group* images;
    int rowOff, rowOn;
};

// Main menu, by code 1..7 (index 0 unused). The difficulty button has a row
// per difficulty; the options button's images are not side by side (see
// OptionsButtonSource).
constexpr Button kMainButtons[8] = {
    {},
    {{434, 287, 591, 398}, &cells::kMenuContinueBest, 0, 0},   // continue from the best start
    {{248, 338, 423, 415}, &cells::kMenuContinueLatest, 0, 0}, // continue from the latest start
    {{341, 241, 512, 326}, &cells::kMenuNewGame, 0, 0},        // new game
    {{410, 407, 545, 474}, &cells::kMenuOptions, 0, 0},        // options
    {{258, 423, 396, 483}, &cells::kMenuDifficulty, 0, 0},     // difficulty
    {{354, 483, 491, 546}, &cells::kMenuHighScores, 0, 0},     // high scores
    {{466, 532, 604, 592}, &cells::kMenuQuit, 0, 0},           // quit
};

// Options menu, by code 1..6. The display button's row 0 is the window.
constexpr Button kOptionsButtons[7] = {
    {},
    {{419, 288, 578, 375}, &cells::kOptionBackground, 0, 1}, // animated background
    {{243, 331, 406, 408}, &cells::kOptionWaves, 0, 1},      // waves
    {{316, 243, 488, 328}, &cells::kOptionVsync, 0, 1},      // vertical sync
    {{403, 375, 557, 460}, &cells::kOptionDisplay, 1, 0},    // display mode
    {{251, 417, 408, 497}, &cells::kOptionBubbles, 0, 1},    // bubbles
    {{358, 485, 474, 556}, &cells::kOptionBack, 0, 0},       // back
};

constexpr int kMainDrawOrder[] = {3, 2, 1, 5, 4, 6, 7};
constexpr int kOptionsDrawOrder[] = {3, 2, 1, 4, 5, 6};

// The stroke of the tail and the blink swing there and back through their
// images.
constexpr int kSwing[4] = {0, 1, 2, 1};

int Toggled(int value) {
    return value ? 0 : 1;
}

// Whether the option behind options button `code` is on.
bool OptionOn(int code) {
    switch (code) {
    case 1:
        return Settings.optBackground != 0;
    case 2:
        return Settings.optWaves != 0;
    case 3:
        return Settings.optVsync != 0;
    case 4:
        return Settings.windowed != 0;
    case 5:
        return Settings.optBubbles != 0;
    default:
        return false;
    }
}

int Look(const World& w, const TitleState& s, int code) {
    if (!s.optionsShown && TitleButtonDisabled(w, code)) return kLookDisabled;
    if (s.pressCode == code) return kLookPressed;
    if (s.pressCode == 0 && s.hoverCode == code) return kLookLit;
    return kLookNormal;
}

// The options button of the main menu keeps its three images in odd places.
Rect OptionsButtonSource(int look) {
    switch (look) {
    case kLookLit:
        return cells::kMenuOptions.Cell(1);
    case kLookPressed:
        return cells::kMenuOptionsPressed.Cell();
    default:
        return cells::kMenuOptions.Cell(0);
    }
}

// The logo is drawn where it lies on its sheet.
void DrawLogo() {
    const Rect logo = cells::kLogo.Cell();
    BltKeyed(BackBuffer, logo, SheetB1, logo);
}

// One bubble rising from somewhere in the lower left, under the reflection.
void SpawnTitleBubble(World& w) {
    const int s = Random() % 30;
    const int v = Random() % 200;
    const int h = Random() % 229;
    SpawnTrail(w, 1, h + 10, v + 400, 0, -(s + 10) / 10.0, 20, 1);
}

// The title's reflection in the water, drawn where the scene lies on its
// sheet. With waves on, each row is first copied with its ripple into the
// sheet's scratch space beside it, and the rippled copy is drawn.
void DrawReflection(const TitleState& st) {
    const Rect onScreen = cells::kReflectionScene.Cell();
    if (!Settings.optWaves) {
        BltKeyed(BackBuffer, onScreen, SheetB1, onScreen);
        return;
    }
    for (int y = onScreen.top; y < onScreen.bottom; ++y) {
        const int s = int(2 * RulesCos(y / 5.0 + st.reflectionPhase / 2));
        const int left = onScreen.left + cells::kRippleOffset + s;
        BltCopy(SheetB1, {left, y, left + onScreen.right - onScreen.left, y + 1}, SheetB1,
                {onScreen.left, y, onScreen.right, y + 1});
    }
    BltKeyed(BackBuffer, onScreen, SheetB1, cells::kReflectionRipple.Cell());
}

// Counts a frame off an animation timer; true (and the timer wound up
// again) when the animation steps.
bool TimerStep(int32_t& timer, int32_t period) {
    if (--timer > 0) return false;
    timer = period;
    return true;
}

// Where the loop goes once a run of frames ends.
enum class Leave : uint8_t { SetUpAgain, Quit };

void SetUpTitle(TitleState& s) {
    PlayMusic(MusicHandles[0]);
    LoadSheets(0);
    TitleMermaidStart(s);
    s.backgroundCounter = 2;
    SchoolInit(s.school);
    s.lastActivity = TickNow();
}

int StartTypeOf(TitleStep step) {
    switch (step) {
    case TitleStep::ContinueBest:
        return kStartBest;
    case TitleStep::ContinueLatest:
        return kStartLatest;
    default:
        return kStartNewGame;
    }
}

// Frames until a game has been played, the display was rebuilt, or the
// loop must end.
Leave RunFrames(World& w, TitleState& s) {
    for (;;) {
        const uint64_t frameStart = FrameStart();
        if (QuitRequested) return Leave::Quit;
        TitleCheckIdle(s);
        Message m;
        const FrameInput input = FrameTakeMessage(m);
        if (input != FrameInput::None) {
            const TitleStep step = TitleHandleMessage(w, s, m);
            if (step == TitleStep::Quit) return Leave::Quit;
            if (step != TitleStep::Stay) {
                GameLoop(w, StartTypeOf(step));
                return Leave::SetUpAgain;
            }
            if (m.kind == MsgKind::Quit) return Leave::Quit;
            if (input == FrameInput::Rebuilt) return Leave::SetUpAgain;
        }
        TitleDrawFrame(w, s);
        FrameFinish(frameStart, kTitleFrameMs);
    }
}

// Keeps CurrentTitle pointing at the live state for exactly as long as the
// loop runs, however it is left.
struct LiveTitle {
    explicit LiveTitle(TitleState& s) { CurrentTitle = &s; }
    ~LiveTitle() { CurrentTitle = nullptr; }
    LiveTitle(const LiveTitle&) = delete;
    LiveTitle& operator=(const LiveTitle&) = delete;
};

} // namespace

bool TitleInside(int x, int y) {
    return x >= 1 && x <= 799 && y >= 1 && y <= 599;
}

bool TitleButtonDisabled(const World& w, int code) {
    if (code == 1) return Settings.best[w.difficulty].levelNumber < 5;
    if (code == 2) return Settings.latest[w.difficulty].levelNumber < 5;
    return false;
}

int TitleRegionCode(const World& w, const TitleState& s, int x, int y) {
    const int regions = HitMap[x * 600 + y];
    if (s.optionsShown) return regions >> 4;
    const int code = regions & 0x0F;
    return TitleButtonDisabled(w, code) ? 0 : code;
}

TitleStep TitleHandleMessage(World& w, TitleState& s, const Message& m) {
    const bool move = m.kind == MsgKind::MouseMove;
    const bool down = m.kind == MsgKind::LeftDown || m.kind == MsgKind::LeftDoubleClick;
    const bool up = m.kind == MsgKind::LeftUp;
    if (!move && !down && !up) return TitleStep::Stay;
    const int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
    const bool inside = TitleInside(x, y);

    if (move && inside) {
        if (!s.scoresShown) {
            s.hoverCode = TitleRegionCode(w, s, x, y);
            s.lastActivity = TickNow();
        }
        s.lastMouseX = x;
        s.lastMouseY = y;
    }
    if (down) {
        if (s.pressCode == 0 && s.hoverCode != 0 && !s.scoresShown) {
            s.lastActivity = TickNow();
            s.pressCode = s.hoverCode;
            PlaySound(SoundHandles[0]);
        } else if (s.scoresShown) {
            // A click ends the high-score display; the menu lights what the
            // mouse rests on.
            s.scoresShown = 0;
            s.lastActivity = TickNow();
            if (TitleInside(s.lastMouseX, s.lastMouseY))
                s.hoverCode = TitleRegionCode(w, s, s.lastMouseX, s.lastMouseY);
        }
    }
    // The release: a button up, or a move without the button held (the
    // button came up outside the window). Only inside does it count; until
    // then the button stays pressed.
    const bool release = up || (move && !(m.wParam & kMkLButton));
    if (release && inside && s.pressCode != 0 && !s.scoresShown) {
        s.lastActivity = TickNow();
        const int code = TitleRegionCode(w, s, x, y);
        if (code == s.pressCode) {
            s.hoverCode = code;
            s.pressCode = 0;
            return TitleRunAction(w, s, code);
        }
        s.pressCode = 0;
        s.hoverCode = code;
    }
    return TitleStep::Stay;
}

TitleStep TitleRunAction(World& w, TitleState& s, int code) {
    if (!s.optionsShown) {
        switch (code) {
        case 1:
            return TitleStep::ContinueBest;
        case 2:
            return TitleStep::ContinueLatest;
        case 3:
            return TitleStep::NewGame;
        case 4:
            s.optionsShown = 1;
            break;
        case 5:
            w.difficulty = (w.difficulty + 1) % kDifficulties;
            Settings.difficulty = w.difficulty;
            break;
        case 6:
            TitleStartScores(s, 0);
            break;
        case 7:
            QuitRequested = 1;
            return TitleStep::Quit;
        default:
            break;
        }
        return TitleStep::Stay;
    }
    switch (code) {
    case 1:
        Settings.optBackground = uint8_t(Toggled(Settings.optBackground));
        break;
    case 2:
        Settings.optWaves = uint8_t(Toggled(Settings.optWaves));
        break;
    case 3:
        Settings.optVsync = uint8_t(Toggled(Settings.optVsync));
        break;
    case 4:
        Settings.windowed = Toggled(Settings.windowed);
        if (Settings.windowed != WindowedDisplay)
            DDrawSwitchMode(1, {Settings.windowLeft, Settings.windowTop});
        break;
    case 5:
        Settings.optBubbles = uint8_t(Toggled(Settings.optBubbles));
        break;
    case 6:
        s.optionsShown = 0;
        break;
    default:
        break;
    }
    return TitleStep::Stay;
}

void TitleStartScores(TitleState& s, int automatic) {
    s.hoverCode = 0;
    ScoresReset(s);
    s.scoreDifficulty = 0;
    s.scoresAuto = automatic;
    s.scoresShown = 1;
}

void TitleCheckIdle(TitleState& s) {
    if (s.scoresShown || s.pressCode || s.optionsShown) return;
    if (TickNow() > s.lastActivity + kTitleIdleMs) TitleStartScores(s, 1);
}

TitleButtonBlit TitleButtonPlace(const World& w, const TitleState& s, int code) {
    const int look = Look(w, s, code);
    if (s.optionsShown) {
        const Button& b = kOptionsButtons[code];
        if (!b.images) return {b.dst, {}};
        return {b.dst, b.images->Cell(look, OptionOn(code) ? b.rowOn : b.rowOff)};
    }
    const Button& b = kMainButtons[code];
    if (!b.images) return {b.dst, {}};
    if (code == 4) return {b.dst, OptionsButtonSource(look)};
    return {b.dst, b.images->Cell(look, code == 5 ? w.difficulty : 0)};
}

void TitleDrawButtons(const World& w, const TitleState& s) {
    Surface* sheet = s.optionsShown ? SheetB5 : SheetB6;
    auto draw = [&](int code) {
        const TitleButtonBlit blit = TitleButtonPlace(w, s, code);
        BltKeyed(BackBuffer, blit.dst, sheet, blit.src);
    };
    if (s.optionsShown)
        std::for_each(std::begin(kOptionsDrawOrder), std::end(kOptionsDrawOrder), draw);
    else
        std::for_each(std::begin(kMainDrawOrder), std::end(kMainDrawOrder), draw);
}

void TitleMermaidStart(TitleState& s) {
    s.x = 553;
    s.y = 115;
    s.vy = 0;
    s.swayP = 0;
    s.swayQ = 0;
    s.reflectionPhase = 0;
    s.bodyFrame = 0;
    s.bodyTimer = 8;
    s.pieceFrame = 0;
    s.pieceTimer = 4;
    // The stroke's timer runs out on the first frame, so she starts with a
    // stroke.
    s.strokeStep = 3;
    s.strokeTimer = 1;
    s.blinkOn = 0;
    s.blinkStep = 0;
    s.blinkTimer = 3;
}

void TitleMermaidFrame(TitleState& s) {
    // She sways gently on the spot; the stroke lifts her, the following
    // steps let her sink back until she rests at 120.
    s.x = 552 + 3 * RulesCos(s.swayP) * RulesCos(s.swayQ);
    s.y += s.vy;
    if (s.strokeStep == 1 || s.strokeStep == 2)
        s.vy += 0.06;
    else if (s.strokeStep == 3)
        s.vy += 0.03;
    s.swayP += 0.05;
    s.swayQ += 0.02;
    if (s.y > 120 && s.vy > 0) {
        s.y = 120;
        s.vy = 0;
    }
    if (s.swayP > 6.283) s.swayP -= 6.283;
    if (s.swayQ > 6.283) s.swayQ -= 6.283;

    const double x = s.x, y = s.y;
    // The body.
    const int f = s.bodyFrame;
    const Rect body = f <= 2 ? cells::kTitleBody.Cell(f) : cells::kTitleBody3.Cell();
    BltKeyed(BackBuffer, TruncatedRect(x, y, x + 252, y + 179), SheetB3, body);
    if (TimerStep(s.bodyTimer, 8)) s.bodyFrame = (s.bodyFrame + 1) % 4;
    // The still piece below it.
    BltKeyed(BackBuffer, TruncatedRect(x + 33, y + 179, x + 246, y + 287), SheetB3,
             cells::kTitleStillPiece.Cell());
    // The fluttering piece.
    const int a = s.pieceFrame;
    BltKeyed(BackBuffer, TruncatedRect(x + 4, y + 233, x + 118, y + 349), SheetB3,
             cells::kTitleThirdPiece.Cell(a));
    if (TimerStep(s.pieceTimer, 4)) s.pieceFrame = (s.pieceFrame + 1) % 3;
    // The tail and its stroke.
    const int t = kSwing[s.strokeStep];
    BltKeyed(BackBuffer, TruncatedRect(x + 104, y + 287, x + 251, y + 455), SheetB3,
             cells::kTitleStroke.Cell(t));
    if (TimerStep(s.strokeTimer, 9)) {
        s.strokeStep = (s.strokeStep + 1) % 4;
        if (s.strokeStep == 0) s.vy = -0.5;
    }
    // The blink: the closing eyelids are copied whole over her eyes.
    if (s.blinkOn) {
        const int e = kSwing[s.blinkStep];
        BltCopy(BackBuffer, TruncatedRect(x + 25, y + 88, x + 85, y + 114), SheetB3,
                cells::kTitleBlink.Cell(0, e));
        if (TimerStep(s.blinkTimer, 3)) {
            s.blinkStep = (s.blinkStep + 1) % 4;
            if (s.blinkStep == 0) s.blinkOn = 0;
        }
    } else if (Random() % 100 == 0) {
        s.blinkOn = 1;
    }
}

void TitleDrawFrame(World& w, TitleState& s) {
    if (Settings.optBackground)
        TitleBackground(s);
    else
        FillRect(0, 0, kFrameWidth, kFrameHeight, kFlatSea, BackBuffer);
    if (s.scoresShown) {
        SchoolMove(s.school);
        SchoolDraw(s.school);
        ScoresFrame(w, s);
        return;
    }
    DrawLogo();
    SpawnTitleBubble(w);
    DrawReflection(s);
    UpdateParticles(w); // only while the bubbles option is on
    SchoolMove(s.school);
    SchoolDraw(s.school);
    TitleDrawButtons(w, s);
    s.reflectionPhase += 0.1;
    if (s.reflectionPhase > 328) s.reflectionPhase = 0;
    TitleMermaidFrame(s);
}

int TitleLoop(World& w) {
    TitleState state{};
    LiveTitle live(state);
    if (WindowedDisplay != (Settings.windowed ? 1 : 0))
        DDrawSwitchMode(1, {Settings.windowLeft, Settings.windowTop});
    ScoresReset(state);
    std::fill(std::begin(w.particles), std::end(w.particles), Actor{});
    for (;;) {
        // Set-up: at the start, after every game and after a display rebuild.
        OnTitleScreen = 1;
        if (QuitRequested) break;
        SetUpTitle(state);
        if (RunFrames(w, state) == Leave::Quit) break;
    }
    return 1;
}

} // namespace sirelle
