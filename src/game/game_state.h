// The state of one game: the mermaid, the diver, the claws, the weapon, the
// score and level, the modes and every counter the frame keeps. It lives in
// the World (world.h) beside the actor tables, is made new by every call of
// GameLoop, and the tables are cleared by every level set-up.
//
// Flags are int32 (0 or 1) like every other number here, so the record has no
// padding and every byte of it has a name.
#pragma once

#include "data/settings.h"
#include "game/actors.h"

#include <cstdint>

namespace sirelle {

// A cell of the mermaid's sprite grid.
struct SpriteCell {
    int32_t column;
    int32_t row;
};

// The counters of one level that choose its bonus, in their stored order.
struct LevelStatistics {
    int32_t coinsBySize[5]; // coins caught, by size
    int32_t coinsMissed;
    int32_t pickupsTaken;
    int32_t pickupsMissed;
    int32_t goodPickupsMissed;
    int32_t badFishEscaped;
    int32_t fishKilled;
    int32_t coinsEarly; // caught near the side they came in from
    int32_t coinsLate;  // caught near the side they were heading for
    int32_t diverShots;
    int32_t badPickupsTaken;
    int32_t framesPlayed;
    int32_t framesCentral;
    int32_t treasureLost; // over the levels of the section so far
    int32_t framesIdle;
    int32_t framesLeft;
    int32_t framesRight;
    int32_t framesTop;
    int32_t framesBottom;
};

constexpr int kModeWordSize = 16;   // up to 10 characters and a NUL, and room
constexpr int kNameBufferSize = 12; // 8 characters and a NUL, and room

struct Game {
    // Progress and the weapon.
    int32_t levelNumber;
    int32_t score;
    int32_t continues;
    int32_t fireInterval;
    int32_t fireCountdown;
    int32_t weapon; // 0 none, 1 single, 2 fan, 3 homing fan, 4 ring
    int32_t shotLife;
    int32_t shotsPerVolley;
    double shotSpeed;
    int32_t attractCharges;
    int32_t repelCharges;
    ProgressRecord startSnapshot; // the start this game continues from

    // The mermaid.
    double mermaidX, mermaidY;
    double prevMermaidX, prevMermaidY;
    int32_t cursorX, cursorY; // last pointer position, for the buttons
    int32_t mouseOutside;     // the pointer is over the window frame
    int32_t facing;           // 0 up, 1 down, 2 left, 3 right, 4 idle
    int32_t shownFacing;      // what her sprite shows; follows facing through turns
    int32_t rawDir;
    int32_t sameDirCount;
    int32_t idleCount;
    int32_t swimStep; // 0..9 into the swim cycle
    int32_t swimStepTimer;
    SpriteCell swimCell;   // the cell drawn last
    HitRect mermaidBox[2]; // her two collision rectangles

    // The diver.
    double diverX, diverY;
    double diverSpeed;
    double diverMaxSpeed;
    int32_t diverFacing;
    int32_t diverFrame;
    int32_t diverFrameTimer;
    int32_t turnRightCount, turnLeftCount; // frames he has swum against his facing
    int32_t spare;                         // keeps the doubles that follow free of padding
    HitRect diverBoxA, diverBoxB;

    // The corner creature's claws: x of the top one, y of the left one.
    double clawX, clawY;
    // Where the death animation shows her body.
    double deathX, deathY;

    // The flow of the game.
    int32_t waiting;      // the level waits for the start click
    int32_t dead;         // the mermaid has been killed
    int32_t gameOverMenu; // the game-over menu is showing
    int32_t nameEntry;    // the player is catching the letters of a name
    int32_t gameWon;      // the last level is done
    int32_t scoreTick;    // frames to the time bonus
    int32_t treasureCount, plantCount, eelCount;
    int32_t coinsThisLevel;
    int32_t levelTitleTimer;
    int32_t pickupDue;
    int32_t perfectSection;

    // The modes.
    int32_t modeActive;
    int32_t modeTimer;
    int32_t modeTickCounter;
    int32_t modeTickLength;
    int32_t shielded, hunted, peaceful, attractOn, repelOn;
    int32_t cleared;
    int32_t modePickupOut; // a timed mode's pick-up is on the field
    int32_t plantSinkFree;
    int32_t modeTextTimer;

    // Deaths in progress.
    int32_t caught;               // the claws hold her
    int32_t sinking;              // her body sinks
    int32_t plantDrag;            // a plant pulls her down
    int32_t creatureX, creatureY; // the corner creature's body, top left

    // Volleys between two rings.
    int32_t ringCountdown;

    LevelStatistics LevelStats;

    // The texts over the field.
    int32_t bonusIndex;
    int32_t bonusAmount;
    int32_t bonusTextTimer;
    int32_t bonusPause;

    // The in-game buttons and the pointer.
    int32_t hoveredButton; // the button under the pointer, from the last drawing
    int32_t pressedButton; // pressed and not yet released
    int32_t cursorShown;   // what the loop last asked of the pointer

    // The game-over screen and name entry.
    int32_t bestCleanScore;
    int32_t bestAccumulatedScore;
    int32_t cleanRank;
    int32_t accumulatedRank;
    int32_t overFade;
    int32_t wonFrame;
    int32_t wonFrameTimer;
    int32_t nameLength;
    int32_t nameTextTimer;
    int32_t thankYouTimer;
    int32_t closeTimer;
    int32_t nameCursorFade;
    int32_t glyphIndex;
    int32_t glyphCycle;

    // The floaters' speed under the faster and slower modes.
    double speedFactor;

    // The backdrop's drifting plasma and the slow clock of sways and waves.
    double backdropPhase[4];
    double waveClock;
    int32_t backdropCountdown;

    char modeWord[kModeWordSize];
    char nameBuffer[kNameBufferSize];
};

// The in-game buttons, as hoveredButton and pressedButton name them.
constexpr int kButtonNone = 0;
constexpr int kButtonContinue = 1;
constexpr int kButtonEndGame = 2; // end the game and enter a name
constexpr int kButtonStart = 3;
constexpr int kButtonQuit = 4;

// The game running now, or null outside GameLoop (for the runner's dump).
extern Game* CurrentGame;

// The values of a new game (the start type is applied by GameLoop).
void NewGameState(Game& g);

// Section 1..10 of a level, and the level within its section 1..5.
constexpr int SectionOf(int levelNumber) {
    return (levelNumber - 1) / 5 + 1;
}
constexpr int LevelInSection(int levelNumber) {
    return (levelNumber - 1) % 5 + 1;
}

// The start record of the game's weapon, score and level (continues and the
// reserved field are the caller's).
ProgressRecord SnapshotOf(const Game& g);
// Takes the weapon, the charges, the score and the level from a start record.
void RestoreFrom(Game& g, const ProgressRecord& r);

} // namespace sirelle
