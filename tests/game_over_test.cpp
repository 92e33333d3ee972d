// The end of a game: the game-over screen with its menu buttons and the
// places the game's scores take in the high-score tables, the victory
// screen, and name entry from the caught glyphs to the thanks and the close.
#include "core/process.h"
#include "data/menu_maps.h"
#include "data/settings.h"
#include "frontend/overlays.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/name_entry.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "test_support.h"

#include "tagged_sheets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sirelle {
namespace {

using test::From;
using test::kBack;
using test::kTagB1;
using test::kTagB3;
using test::kTagB6;
using test::kTagB8;
using test::kTagB9;
using test::Patterned;
using test::Shows;

// Runs the end-of-game rules and screens on a real World and back buffer, with sheets whose pixels
// carry a tag, so a test can tell which sheet a drawn pixel came from. The shared fixture sets up
// a death with the menu open, and the suites built on it cover caught glyphs, table places, the
// game-over screen and the name-entry screen. The drawing calls do more than draw: they step
// timers and fill in ranks and the hovered button. The number and order of calls is therefore part
// of what is tested. Text is checked by drawing the expected lines and comparing, which blanks the
// buffer.
constexpr int kButtonPixels = 119 * 52;

// A text as it should appear.
struct Line {
    const char* text;
    int font;
    int fade;
    int x, y;
    // When set, gives a strength for each character in place of the single fade.
    const int* fades = nullptr;
};
// Halves the width in whole pixels: a text 101 wide centred on 400 starts at 400 - 50 = 350.
Line Centred(const char* text, int font, int fade, int centre, int y) {
    return {text, font, fade, centre - TextWidth(text, font) / 2, y};
}

// The settings and the sheets the end of a game uses, and a game that has
// just died on level 1 of medium with the menu up.
class EndOfGame : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings is global, so the record is kept here and put back in TearDown.
        savedSettings_ = Settings;
        // Zeroed before the defaults go in, so bytes the defaults leave alone have a known value
        // in the whole-field comparisons.
        std::memset(&Settings, 0, sizeof Settings);
        SettingsInstallDefaults(Settings);
        w.difficulty = 1;
        BackBuffer = CreateOffscreenSurface(800, 600, 0);
        AttachRectClipper(BackBuffer, {0, 0, 800, 600});
        FillSurface(BackBuffer, kBack);
        const uint32_t white = MakeColour(255, 255, 255);
        SheetB1 = Patterned(800, 600, white, kTagB1);
        SheetB3 = Patterned(800, 600, white, kTagB3);
        SheetB6 = Patterned(816, 600, white, kTagB6);
        SheetB8 = Patterned(1000, 776, MakeColour(255, 0, 0), kTagB8);
        SheetB9 = Patterned(1000, 700, white, kTagB9);
        // With an empty mask no button can be hit; a test opens single points with SetMask.
        std::memset(ButtonMask, 0, sizeof ButtonMask);
        for (Actor& a : w.FloaterTable) a = Actor{};
        for (Actor& a : w.effects) a = Actor{};
        // Comes before the assignments below because it resets the game. A test that calls it
        // again has to set dead, the menu and the fade again as well.
        NewGameState(g);
        g.startSnapshot.levelNumber = 1;
        g.dead = 1;
        g.gameOverMenu = 1;
        g.waiting = 1;
        g.levelTitleTimer = 0;
        g.overFade = 65;
    }
    void TearDown() override {
        // The surfaces are made anew for each test, so they are released here. The button mask is
        // shared between tests too and is emptied again.
        for (Surface** s : {&BackBuffer, &SheetB1, &SheetB3, &SheetB6, &SheetB8, &SheetB9})
            ReleaseSurface(*s);
        std::memset(ButtonMask, 0, sizeof ButtonMask);
        for (Actor& a : w.FloaterTable) a = Actor{};
        for (Actor& a : w.effects) a = Actor{};
        Settings = savedSettings_;
    }

    // The mask is stored by columns of 53, so (7, 51) is entry 7 * 53 + 51 = 422.
    void SetMask(int column, int row) { ButtonMask[column * 53 + row] = 1; }
    // Feeds the glyphs one by one, as if she had caught them in that order. '1' ends the name, '2'
    // rubs out and '3' clears the line.
    void Catch(const char* glyphs) {
        for (const char* c = glyphs; *c; ++c) GlyphCaught(w, *c);
    }

    // How many back-buffer pixels came from the tagged sheet.
    static int PixelsFrom(uint32_t tag) {
        // The tag sits in the bits from 20 upwards; the bits below it play no part in the count.
        int count = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) count += BackBuffer->At(x, y) >> 20 == tag;
        return count;
    }
    // The back buffer with everything but the text (SheetB9) blanked.
    static std::vector<uint32_t> TextPixels() {
        // Works on a copy, so the back buffer keeps its other pictures for further checks.
        std::vector<uint32_t> out(BackBuffer->pixels.begin(), BackBuffer->pixels.end());
        for (uint32_t& v : out)
            if (v >> 20 != kTagB9) v = kBack;
        return out;
    }
    // Whether the text on the back buffer is exactly these lines, and no
    // other. Leaves the back buffer blank.
    static ::testing::AssertionResult TextsAre(const std::vector<Line>& lines) {
        // The drawn text is saved before the buffer is reused for the expected lines. Both sides
        // go through TextDraw, so this checks wording, font, place and fade, not the shape of the
        // glyphs. Checks of pictures must come before it.
        const std::vector<uint32_t> drawn = TextPixels();
        FillSurface(BackBuffer, kBack);
        for (const Line& l : lines) TextDraw(l.x, l.y, l.text, l.font, l.fade, l.fades);
        const std::vector<uint32_t> expected = TextPixels();
        // Leaves no expected text behind that a later check could mistake for drawn text.
        FillSurface(BackBuffer, kBack);
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != expected[i])
                return ::testing::AssertionFailure()
                       << "first difference at (" << i % 800 << ", " << i / 800 << ")";
        return ::testing::AssertionSuccess();
    }

    World w{};
    // Another name for w.game, so functions that take the World and tests that read g see the same
    // state.
    Game& g = w.game;

  private:
    SettingsRecord savedSettings_;
};

// ---------------------------------------------------------------------------
// The glyphs of name entry.

class NameEntryGlyphs : public EndOfGame {};

TEST_F(NameEntryGlyphs, NineLettersFillTheLineAndTheLastPlaceTakesTheRest) {
    // The line always shows eight places, with a dash for an empty one. The ninth letter, I,
    // replaces H in the last place.
    const char* after[9] = {"A-------", "AB------", "ABC-----", "ABCD----", "ABCDE---",
                            "ABCDEF--", "ABCDEFG-", "ABCDEFGH", "ABCDEFGI"};
    // The cursor stops at 7, the last place, instead of moving past it.
    const int cursor[9] = {1, 2, 3, 4, 5, 6, 7, 7, 7};
    for (int i = 0; i < 9; ++i) {
        GlyphCaught(w, char('A' + i));
        EXPECT_STREQ(g.nameBuffer, after[i]) << "letter " << i + 1;
        EXPECT_EQ(g.nameLength, cursor[i]) << "letter " << i + 1;
    }
    // Rubbing out empties place 6 and leaves the letter in place 7 ...
    Catch("2");
    EXPECT_STREQ(g.nameBuffer, "ABCDEF-I");
    EXPECT_EQ(g.nameLength, 6);
    // ... which the end glyph then cuts off.
    g.cleanRank = 1;
    // The name enters a table only with a place: rank 1 is index 0, in the row of difficulty 1,
    // which is medium.
    g.bestCleanScore = 70000;
    Catch("1");
    EXPECT_STREQ(Settings.playerName, "ABCDEF");
    EXPECT_STREQ(Settings.cleanName[1][0], "ABCDEF");
}

TEST_F(NameEntryGlyphs, RubOutClearAndTheSpace) {
    // Exactly the eight places are copied; the terminator behind them is already there.
    std::memcpy(g.nameBuffer, "Ana-----", 8);
    g.nameLength = 3;
    struct Step {
        char glyph;
        const char* buffer;
        int cursor;
    };
    // Each step goes on from the line the one before it left, so the order matters. A caught space
    // fills a place just as a letter does, and rubbing out at cursor 0 changes nothing.
    const Step steps[] = {
        {'2', "An------", 2}, {' ', "An -----", 3}, {'o', "An o----", 4},
        {'3', "--------", 0}, {'2', "--------", 0}, // nothing left to rub out
        {'e', "e-------", 1}, {'2', "--------", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "glyph '" << s.glyph << "'");
        GlyphCaught(w, s.glyph);
        EXPECT_STREQ(g.nameBuffer, s.buffer);
        EXPECT_EQ(g.nameLength, s.cursor);
    }
    EXPECT_EQ(g.thankYouTimer, 0) << "only the end glyph thanks";
}

TEST_F(NameEntryGlyphs, TheEndGlyphWithAnEmptyNameStoresAnEmptyName) {
    // Ranks count from 1 and table slots from 0: clean place 1 lands in slot 0, accumulated place
    // 2 in slot 1.
    g.cleanRank = 1;
    g.bestCleanScore = 61000;
    g.accumulatedRank = 2;
    g.bestAccumulatedScore = 149000;
    // Still running on purpose, to show that the end glyph cuts the prompt off at once.
    g.nameTextTimer = 30;
    Catch("1");
    EXPECT_STREQ(Settings.cleanName[1][0], "");
    EXPECT_EQ(Settings.cleanScore[1][0], 61000);
    EXPECT_STREQ(Settings.accumulatedName[1][1], "");
    EXPECT_EQ(Settings.accumulatedScore[1][1], 149000);
    EXPECT_STREQ(Settings.playerName, "");
    // The eight places and the terminator behind them are all zero, so no dashes remain to be
    // drawn.
    EXPECT_EQ(std::string(g.nameBuffer, 9), std::string(9, '\0'));
    EXPECT_EQ(g.thankYouTimer, 100);
    EXPECT_EQ(g.nameTextTimer, 0);
}

TEST_F(NameEntryGlyphs, TheEndGlyphInsertsIntoTheTablesOfTheDifficultyAndTheFourthDropsOut) {
    struct Case {
        int cleanRank, accumulatedRank;
        int clean[4];
        const char* cleanNames[4];
        int accumulated[4];
        const char* accumulatedNames[4];
    };
    // Hard: clean 90000..75000, accumulated 225000..210000.
    const Case cases[] = {
        {1,
         4,
         {91000, 90000, 85000, 80000},
         {"Nix", "Lorelei", "Ariel", "Alba"},
         {225000, 220000, 215000, 231000},
         {"Lorelei", "Ariel", "Alba", "Nix"}},
        {3,
         0,
         {90000, 85000, 91000, 80000},
         {"Lorelei", "Ariel", "Nix", "Alba"},
         {225000, 220000, 215000, 210000},
         {"Lorelei", "Ariel", "Alba", "Melusine"}},
        {0,
         2,
         {90000, 85000, 80000, 75000},
         {"Lorelei", "Ariel", "Alba", "Melusine"},
         {225000, 231000, 220000, 215000},
         {"Lorelei", "Nix", "Ariel", "Alba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleanRank << " / " << c.accumulatedRank);
        // The case before has changed the tables, so each one starts again from the defaults.
        std::memset(&Settings, 0, sizeof Settings);
        SettingsInstallDefaults(Settings);
        // Moving the entries down one slot too far would overwrite this mark.
        Settings.cleanScore[2][4] = Settings.accumulatedScore[2][4] = 777; // the spare slot
        // Taken after the mark is set and before the end glyph, as the reference for what must not
        // change.
        const SettingsRecord before = Settings;
        w.difficulty = 2;
        NewGameState(g);
        std::memcpy(g.nameBuffer, "Nix-----", 8);
        g.nameLength = 3;
        g.cleanRank = c.cleanRank;
        g.bestCleanScore = 91000;
        g.accumulatedRank = c.accumulatedRank;
        g.bestAccumulatedScore = 231000;
        Catch("1");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Settings.cleanScore[2][i], c.clean[i]) << "clean " << i;
            EXPECT_STREQ(Settings.cleanName[2][i], c.cleanNames[i]) << "clean " << i;
            EXPECT_EQ(Settings.accumulatedScore[2][i], c.accumulated[i]) << "accumulated " << i;
            EXPECT_STREQ(Settings.accumulatedName[2][i], c.accumulatedNames[i])
                << "accumulated " << i;
        }
        EXPECT_EQ(Settings.cleanScore[2][4], 777);
        EXPECT_EQ(Settings.accumulatedScore[2][4], 777);
        EXPECT_STREQ(Settings.playerName, "Nix");
        // The other difficulties' tables are untouched.
        EXPECT_EQ(
            std::memcmp(Settings.cleanScore, before.cleanScore, 2 * sizeof Settings.cleanScore[0]),
            0);
        // Two rows from the start are difficulties 0 and 1; the insertion went into row 2.
        EXPECT_EQ(std::memcmp(Settings.accumulatedName, before.accumulatedName,
                              2 * sizeof Settings.accumulatedName[0]),
                  0);
    }
}

TEST_F(NameEntryGlyphs, NamesStayWithinTheirFields) {
    // A stored name that fills its whole field moves down whole; the new one
    // is cut at the line's eight places and ends in NULs; nothing beside the
    // fields changes.
    std::memcpy(Settings.cleanName[1][0], "ABCDEFGHIJ", 10);
    // The Z behind the terminator is a leftover that the new name must clear, which only a
    // comparison of all ten bytes reveals.
    std::memcpy(Settings.accumulatedName[1][3], "Melusine\0Z", 10);
    const SettingsRecord before = Settings;
    std::memcpy(g.nameBuffer, "Morgana8XYZ", 11); // no NUL after the eighth place
    g.nameLength = 7;
    g.cleanRank = 1;
    g.bestCleanScore = 99999;
    g.accumulatedRank = 4;
    g.bestAccumulatedScore = 140000;
    Catch("1");
    // This name has no terminator within its field, so the bytes are compared rather than the
    // strings.
    EXPECT_EQ(std::memcmp(Settings.cleanName[1][1], "ABCDEFGHIJ", 10), 0);
    EXPECT_EQ(std::memcmp(Settings.cleanName[1][0], "Morgana8\0\0", 10), 0);
    // Place 4 is the last slot, so Melusine is replaced and no entry moves.
    EXPECT_EQ(std::memcmp(Settings.accumulatedName[1][3], "Morgana8\0\0", 10), 0);
    EXPECT_EQ(std::memcmp(Settings.playerName, "Morgana8\0\0", 10), 0);
    // The former second name is now third: the whole column has moved down by one.
    EXPECT_EQ(std::memcmp(Settings.cleanName[1][2], before.cleanName[1][1], 10), 0);
    // The row after the changed one would be the first to suffer from a write past the end.
    EXPECT_EQ(std::memcmp(Settings.cleanName[2], before.cleanName[2], sizeof Settings.cleanName[2]),
              0);
    EXPECT_EQ(std::memcmp(Settings.accumulatedName[2], before.accumulatedName[2],
                          sizeof Settings.accumulatedName[2]),
              0);
    EXPECT_EQ(Settings.optWaves, before.optWaves);
    EXPECT_EQ(Settings.optBubbles, before.optBubbles);
    EXPECT_EQ(Settings.cleanScore[1][4], before.cleanScore[1][4]);
}

TEST_F(NameEntryGlyphs, TheEndGlyphMakesTheFallingGlyphsBurstWhereTheyAreDrawn) {
    struct Falling {
        int slot;
        double x, y, phase;
        int effectX, effectY;
    };
    // The expected places fit y + 4 * cos(phase), cut to whole pixels: 300.2 + 4 = 304.2 gives
    // 304, and -5.5 + 2.16 = -3.34 gives -3, not -4. The x is cut in the same way, 120.7 to 120.
    const Falling falling[] = {
        {0, 120.7, 300.2, 0.0, 120, 304},      // bobbing down 4
        {3, 20.0, 100.0, 3.141592654, 20, 96}, // up 4
        {19, 779.9, -5.5, 1.0, 779, -3},       // -5.5 + 2.16 toward zero
    };
    for (const Falling& f : falling) {
        Actor& a = w.FloaterTable[f.slot];
        a.active = 1;
        a.x = f.x;
        a.y = f.y;
        a.phase = f.phase;
        // Something other than zero, so the last loop can tell that the slot was cleared and not
        // merely switched off.
        a.kind = 7;
    }
    w.FloaterTable[5].x = 55; // an empty slot bursts into nothing
    Catch("1");
    // The bursts fill effect slots 0, 1 and 2 in the order of the floaters, although those sat in
    // slots 0, 3 and 19.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.effects[i].active, 1);
        EXPECT_EQ(w.effects[i].kind, 1);
        EXPECT_EQ(w.effects[i].x, falling[i].effectX);
        EXPECT_EQ(w.effects[i].y, falling[i].effectY);
        EXPECT_EQ(w.effects[i].frameDelay, 5);
        EXPECT_EQ(w.effects[i].frameTimer, 5);
    }
    EXPECT_EQ(w.effects[3].active, 0);
    for (const Actor& a : w.FloaterTable) {
        EXPECT_EQ(a.active, 0);
        EXPECT_EQ(a.kind, 0);
    }
}

TEST_F(NameEntryGlyphs, ACursorOutsideTheLineWritesOnlyInsideIt) {
    // The four bytes just behind the eight places, compared again at the end to catch a write past
    // the line.
    const std::string guard(g.nameBuffer + 8, g.nameBuffer + 12);
    // A cursor too far right is brought back to the last place, so Q is written at index 7 and the
    // cursor stays there.
    g.nameLength = 12;
    Catch("Q");
    EXPECT_STREQ(g.nameBuffer, "-------Q");
    EXPECT_EQ(g.nameLength, 7);
    // A cursor below zero is brought up to the first place. The Q at the other end survives the
    // rubbing out.
    g.nameLength = -3;
    Catch("2");
    EXPECT_EQ(g.nameLength, 0);
    Catch("R");
    EXPECT_STREQ(g.nameBuffer, "R------Q");
    EXPECT_EQ(std::string(g.nameBuffer + 8, g.nameBuffer + 12), guard);
}

// ---------------------------------------------------------------------------
// The places of the game's best scores.

class BestScores : public EndOfGame {};

TEST_F(BestScores, AScoreMustBeatAnEntryToTakeItsPlace) {
    // Medium: clean 60000, 55000, 50000, 45000; accumulated 150000 .. 135000.
    struct Case {
        int score;
        int cleanRank, accumulatedRank;
    };
    // A tie does not count: 55000 beats 50000 but only equals the second entry, so it takes place
    // 3. No continue has been used, so the same score is tried in both tables.
    const Case cases[] = {
        {45000, 0, 0},  {45001, 4, 0},  {50000, 4, 0},  {55000, 3, 0},
        {60000, 2, 0},  {60001, 1, 0},  {135000, 1, 0}, {135001, 1, 4},
        {150000, 1, 2}, {150001, 1, 1}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Needed for each case, because a place already found would otherwise carry over.
        NewGameState(g);
        g.dead = 1;
        g.score = c.score;
        PlaceBestScores(w);
        EXPECT_EQ(g.bestCleanScore, c.score);
        EXPECT_EQ(g.bestAccumulatedScore, c.score);
        EXPECT_EQ(g.cleanRank, c.cleanRank);
        EXPECT_EQ(g.accumulatedRank, c.accumulatedRank);
    }
}

TEST_F(BestScores, TheCleanScoreStopsGrowingAtTheFirstContinue) {
    // One point above the third entry of 50000, hence place 3.
    g.score = 50001;
    PlaceBestScores(w);
    EXPECT_EQ(g.cleanRank, 3);
    // A continue: the score restarts from the section's start, then grows
    // beyond anything before.
    g.continues = 1;
    // Lower than the best so far, so both best scores must keep the larger value.
    g.score = 20000;
    PlaceBestScores(w);
    EXPECT_EQ(g.bestCleanScore, 50001);
    EXPECT_EQ(g.bestAccumulatedScore, 50001);
    // With a continue used, only the accumulated score follows. 136000 beats the fourth entry,
    // 135000, while the clean score and its place stay as they were.
    g.score = 136000;
    PlaceBestScores(w);
    EXPECT_EQ(g.bestCleanScore, 50001);
    EXPECT_EQ(g.cleanRank, 3);
    EXPECT_EQ(g.bestAccumulatedScore, 136000);
    EXPECT_EQ(g.accumulatedRank, 4);
}

TEST_F(BestScores, APlaceOnceFoundIsNeverCleared) {
    // Set by hand, because a score of 10 could not earn either place.
    g.cleanRank = 3;
    g.accumulatedRank = 2;
    g.score = 10;
    PlaceBestScores(w);
    EXPECT_EQ(g.cleanRank, 3);
    EXPECT_EQ(g.accumulatedRank, 2);
    // It may still improve.
    g.score = 70000;
    PlaceBestScores(w);
    EXPECT_EQ(g.cleanRank, 1);
    EXPECT_EQ(g.accumulatedRank, 2);
}

// ---------------------------------------------------------------------------
// The game-over screen.

class GameOverScreen : public EndOfGame {
  protected:
    // The values the game keeps in hoveredButton and pressedButton.
    static constexpr int kContinue = 1, kEndGame = 2, kQuit = 4;
    // Where each menu button is drawn and where its image lies in SheetB6.
    struct Place {
        Rect dest;
        int imageLeft, imageTop;
    };
    // A victory moves the end-game button down by 45 and quit by 100, and gives quit another
    // image. A button's three states lie side by side, 119 apart: normal, lit at +119, pressed at
    // +238. The victory image of quit at 357 = 3 * 119 begins just after such a row.
    static Place ButtonPlace(int code, bool won) {
        const int w = won ? 1 : 0;
        switch (code) {
        case kContinue:
            return {{341, 255, 460, 307}, 0, 52};
        case kEndGame:
            return {{340, 440 + 45 * w, 459, 492 + 45 * w}, 0, 104};
        default:
            return {{340, 328 + 100 * w, 459, 380 + 100 * w}, won ? 357 : 0, won ? 0 : 156};
        }
    }
    // Game state for a clean place 2 and an accumulated place 1 (medium).
    void PlaceBoth() {
        // The continue freezes the clean score, so 160000 counts only as accumulated and beats
        // 150000, while 58000 falls between 60000 and 55000.
        g.continues = 1;
        g.bestCleanScore = 58000;
        g.score = 160000;
    }
};

TEST_F(GameOverScreen, ExclamationByDeathsAndTheStartThePlayerWouldContinueFrom) {
    struct Case {
        int continues, dead, difficulty, level;
        const char* exclamation;
        const char* deaths;
        const char* difficultyWord;
        const char* numeral;
    };
    // Deaths are continues plus the current one if still dead, so 2 and 1 make 3. The exclamations
    // repeat after 17: death 18 reads like death 1. The largest count must reach 2147483648
    // without wrapping negative. Levels go in fives, so level 21 is (21 - 1) / 5 + 1 = V.
    const Case cases[] = {
        {0, 1, 1, 1, "OOPS!", "1", "medium", "I"},
        {2, 1, 0, 6, "ARGH!", "3", "easy", "II"},
        {16, 1, 2, 46, "RUNNING OUT OF MERMAIDS!", "17", "hard", "X"},
        {17, 1, 1, 21, "OOPS!", "18", "medium", "V"},                  // the eighteenth wraps round
        {3, 0, 1, 41, "ARGH!", "3", "medium", "IX"},                   // after a choice, fading out
        {-1, 1, 1, 1, "RUNNING OUT OF MERMAIDS!", "0", "medium", "I"}, // a bad stored count
        {INT32_MAX, 1, 1, 1, "THAT HURT!", "2147483648", "medium", "I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.continues << " continues, dead " << c.dead);
        NewGameState(g);
        g.continues = c.continues;
        g.dead = c.dead;
        g.gameOverMenu = c.dead;
        g.overFade = 65;
        w.difficulty = c.difficulty;
        g.startSnapshot.levelNumber = c.level;
        // The screen shows this score, filled up to seven digits, because a continue would start
        // from it; the current score of 12 must not appear.
        g.startSnapshot.score = 4321;
        g.score = 12; // no place in any table
        DrawGameOver(w);
        // Labels end at x = 400 and the values begin at 410, leaving a gap of ten pixels.
        const auto label = [](const char* text, int y) {
            return Line{text, kFontSmall, 65, 400 - TextWidth(text, kFontSmall), y};
        };
        EXPECT_TRUE(TextsAre({
            label("Difficulty:", 120),
            label("Level:", 150),
            label("Score:", 180),
            label("Deaths:", 210),
            Centred(c.exclamation, kFontLarge, 65, 400, 70),
            {c.difficultyWord, kFontSmall, 65, 410, 120},
            {c.numeral, kFontSmall, 65, 410, 150},
            {"0004321", kFontSmall, 65, 410, 180},
            {c.deaths, kFontSmall, 65, 410, 210},
        }));
    }
}

TEST_F(GameOverScreen, PlaceMessagesSitAboveButton2AndMoveDownAfterAVictory) {
    const char* clean2 = "You have the second best clean score: 0058000";
    const char* accumulated1 = "You have the best accumulated score yet: 0160000";
    for (int won : {0, 1}) {
        SCOPED_TRACE(won);
        PlaceBoth();
        g.gameWon = won;
        FillSurface(BackBuffer, kBack);
        DrawGameOver(w);
        EXPECT_EQ(g.cleanRank, 2);
        EXPECT_EQ(g.accumulatedRank, 1);
        // Checked before the text, because the text comparison blanks the buffer.
        EXPECT_TRUE(Shows({340, 440 + 45 * won, 459, 492 + 45 * won}, kTagB6, 0, 104));
        // The messages, without the values higher up.
        FillRect(0, 0, 800, 250, kBack, BackBuffer);
        // With both places the clean message is at 365 and the accumulated one at 395; a victory
        // moves them to 410 and 440.
        EXPECT_TRUE(TextsAre({Centred(clean2, kFontSmall, 65, 390, 365 + 45 * won),
                              Centred(accumulated1, kFontSmall, 65, 390, 395 + 45 * won)}));
    }

    // Either message alone stands on the lower line.
    struct Case {
        int bestClean, score, continues;
        const char* message;
    };
    // Each case earns one place only. In the first the continue keeps the score of 100 out of the
    // clean table; in the last no continue was used, but 50001 is far below the accumulated
    // entries.
    const Case alone[] = {
        {58000, 100, 1, clean2},
        {0, 136000, 1, "You have the fourth best accumulated score: 0136000"},
        {0, 50001, 0, "You have the third best clean score: 0050001"},
    };
    for (const Case& c : alone) {
        SCOPED_TRACE(c.message);
        NewGameState(g);
        // A victory shows no values, so the message is the only text, on the lower line at 395 +
        // 45 = 440.
        g.dead = g.gameOverMenu = g.gameWon = 1;
        g.overFade = 65;
        g.bestCleanScore = c.bestClean;
        g.score = c.score;
        g.continues = c.continues;
        DrawGameOver(w);
        EXPECT_TRUE(TextsAre({Centred(c.message, kFontSmall, 65, 390, 440)}));
    }
}

TEST_F(GameOverScreen, ButtonsShownByDeathVictoryAndPlace) {
    struct Case {
        int dead, won;
        bool placed;
        std::vector<int> buttons;
    };
    // A place replaces quit with end-game, so that the name is asked for first. A victory takes
    // continue away, and without dead there are no buttons at all.
    const Case cases[] = {
        {1, 0, false, {kContinue, kQuit}},
        {1, 0, true, {kContinue, kEndGame}},
        {1, 1, false, {kQuit}},
        {1, 1, true, {kEndGame}},
        {0, 0, true, {}},
        {0, 1, false, {}}, // fading out after a choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dead " << c.dead << " won " << c.won << " placed " << c.placed);
        NewGameState(g);
        g.dead = g.gameOverMenu = c.dead;
        g.gameWon = c.won;
        g.overFade = 65;
        g.continues = 1;
        g.score = c.placed ? 140000 : 12; // the fourth accumulated place
        // Not a code any of these buttons has, so the test can tell a written result from an
        // untouched one.
        g.hoveredButton = 9;
        FillSurface(BackBuffer, kBack);
        DrawGameOver(w);
        for (int code : c.buttons) {
            const Place p = ButtonPlace(code, c.won);
            EXPECT_TRUE(Shows(p.dest, kTagB6, p.imageLeft, p.imageTop)) << "button " << code;
        }
        // The total rules out extra buttons: two buttons must give exactly 2 * 6188 pixels.
        EXPECT_EQ(PixelsFrom(kTagB6), int(c.buttons.size()) * kButtonPixels);
        // The pointer is on none of them; without buttons the last value stays.
        EXPECT_EQ(g.hoveredButton, c.dead ? kButtonNone : 9);
    }
}

TEST_F(GameOverScreen, HoverUsesTheHotAreaFrom341AndEachButtonsOwnMaskRows) {
    // Three open points: the first of the mask, one low inside it and its very last.
    SetMask(0, 0);
    SetMask(7, 51);
    SetMask(119, 52);
    struct Case {
        int won;
        bool placed;
        int x, y;
        int hovered;
    };
    // The mask column is x - 341 and the row is y minus the button's top: (348, 306) on continue
    // gives (7, 51), which is open, and (348, 305) gives (7, 50), which is not. The hot area is
    // 120 × 53, so (460, 307) still counts although the image ends one pixel earlier.
    const Case cases[] = {
        {0, false, 341, 255, kContinue},   {0, false, 348, 306, kContinue},
        {0, false, 460, 307, kContinue},   {0, false, 460, 380, kQuit},
        {0, false, 341, 328, kQuit},       {0, false, 340, 328, kButtonNone}, // drawn, not hot
        {0, false, 348, 305, kButtonNone},                                    // off the mask
        {0, true, 341, 440, kEndGame},     {0, true, 348, 491, kEndGame},
        {0, true, 341, 328, kButtonNone}, // button 4 is not shown
        {1, true, 341, 485, kEndGame},     {1, true, 341, 440, kButtonNone},
        {1, false, 341, 428, kQuit},       {1, false, 460, 480, kQuit},
        {1, false, 341, 255, kButtonNone}, // no continue after a victory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "won " << c.won << " placed " << c.placed << " at " << c.x << ", " << c.y);
        NewGameState(g);
        g.dead = g.gameOverMenu = 1;
        g.gameWon = c.won;
        g.overFade = 65;
        g.continues = 1;
        g.score = c.placed ? 140000 : 12; // the fourth accumulated place
        g.cursorX = c.x;
        g.cursorY = c.y;
        // A leftover from an earlier frame, which must be replaced even when the pointer is on no
        // button.
        g.hoveredButton = 3;
        FillSurface(BackBuffer, kBack);
        DrawGameOver(w);
        EXPECT_EQ(g.hoveredButton, c.hovered);
        if (c.hovered != kButtonNone) {
            const Place p = ButtonPlace(c.hovered, c.won);
            // The lit image is one button width to the right of the normal one.
            EXPECT_TRUE(Shows(p.dest, kTagB6, p.imageLeft + 119, p.imageTop)) << "lit";
        }
    }
}

TEST_F(GameOverScreen, APressedButtonIsDrawnPressedAndNoOtherLights) {
    // Matches the pointer below: 351 - 341 = 10 and 265 - 255 = 10.
    SetMask(10, 10);
    g.continues = 1;
    g.score = 140000; // a place: buttons 1 and 2
    g.pressedButton = kEndGame;
    g.cursorX = 351;
    g.cursorY = 265; // on the continue button
    DrawGameOver(w);
    // The button under the pointer is still recorded; only its lit picture is held back.
    EXPECT_EQ(g.hoveredButton, kContinue);
    EXPECT_TRUE(Shows({341, 255, 460, 307}, kTagB6, 0, 52)) << "not lit while 2 is pressed";
    EXPECT_TRUE(Shows({340, 440, 459, 492}, kTagB6, 238, 104));

    g.gameWon = 1;
    g.score = 12;
    // Both the best scores and the ranks must go, since a place once found stays and would show
    // end-game instead of quit.
    g.bestCleanScore = g.bestAccumulatedScore = 0;
    g.cleanRank = g.accumulatedRank = 0;
    g.pressedButton = kQuit;
    FillSurface(BackBuffer, kBack);
    DrawGameOver(w);
    EXPECT_TRUE(Shows({340, 428, 459, 480}, kTagB6, 357 + 238, 0));
}

TEST_F(GameOverScreen, FadeHoldsAt65WhileTheMenuWaitsAndRunsOutAfterAChoice) {
    g.bonusTextTimer = -20;
    g.overFade = 85;
    // Each call takes one off the fade: 85 - 20 = 65, where it then holds for as long as the menu
    // is up.
    for (int i = 0; i < 20; ++i) DrawOverlays(w);
    EXPECT_EQ(g.overFade, 65);
    for (int i = 0; i < 50; ++i) DrawOverlays(w);
    EXPECT_EQ(g.overFade, 65);
    // Continue: the screen fades out from 35, then the level title shows.
    g.dead = 0;
    g.gameOverMenu = 0;
    g.overFade = 35;
    g.continues = 1;
    g.levelTitleTimer = 100;
    // 35 - 34 = 1, so the screen is still just visible and the level title has not begun to count.
    for (int i = 0; i < 34; ++i) DrawOverlays(w);
    EXPECT_EQ(g.overFade, 1);
    EXPECT_EQ(g.levelTitleTimer, 100);
    // The call that ends the fade does not touch the title yet; the next one takes it from 100 to
    // 99.
    DrawOverlays(w);
    EXPECT_EQ(g.overFade, 0);
    DrawOverlays(w);
    EXPECT_EQ(g.overFade, 0);
    EXPECT_EQ(g.levelTitleTimer, 99);
}

TEST_F(GameOverScreen, VictoryPicturesWithAFrameThatChangesEveryTenFrames) {
    g.gameWon = 1;
    struct Cell {
        uint32_t tag;
        int x, y;
    };
    // Each picture is 400 × 282, the size of the area from (190, 72) to (590, 354). Four come from
    // one sheet and the last two from another.
    const Cell frames[6] = {{kTagB1, 0, 0},     {kTagB1, 400, 0}, {kTagB1, 0, 282},
                            {kTagB1, 400, 282}, {kTagB3, 0, 0},   {kTagB3, 400, 0}};
    // Six pictures of ten frames take 60; the last five frames show that the cycle returns to the
    // first.
    for (int frame = 0; frame < 65; ++frame) {
        SCOPED_TRACE(frame);
        // Blanked each time, so a picture from the frame before cannot satisfy the check.
        FillSurface(BackBuffer, kBack);
        DrawGameOver(w);
        const Cell& c = frames[frame / 10 % 6];
        ASSERT_TRUE(Shows({190, 72, 590, 354}, c.tag, c.x, c.y));
    }
    // Around the frame: the title and the scene.
    EXPECT_TRUE(Shows({170, 23, 554, 72}, kTagB3, 0, 283));
    EXPECT_TRUE(Shows({170, 72, 190, 75}, kTagB3, 0, 332));
    // From row 142 down the scene is taken 200 rows lower on its sheet; the two strips above it
    // are taken 260 lower. The column is x - 170 throughout.
    EXPECT_TRUE(Shows({170, 142, 190, 400}, kTagB3, 0, 342));
    EXPECT_TRUE(Shows({170, 354, 609, 400}, kTagB3, 0, 554));
    EXPECT_TRUE(Shows({590, 142, 609, 354}, kTagB3, 420, 342));
    // No values, no exclamation: no text at all without a place.
    EXPECT_EQ(PixelsFrom(kTagB9), 0);
}

// ---------------------------------------------------------------------------
// The name-entry screen.

class NameEntryScreen : public EndOfGame {
  protected:
    void SetUp() override {
        // Runs first because it builds the game-over state that the lines below take down again.
        EndOfGame::SetUp();
        // Just after the end-game button, the game-over screen gone.
        g.dead = 0;
        g.gameOverMenu = 0;
        g.overFade = 0;
        g.nameEntry = 1;
        g.nameTextTimer = 100;
        // An older name, different from the one typed later, so the thanks can be seen to use the
        // new one.
        std::strcpy(Settings.playerName, "Nix");
    }
};

TEST_F(NameEntryScreen, NameLineAtHalfStrengthWithThePlaceAtTheCursorPulsing) {
    struct Case {
        const char* buffer;
        int cursor, pulse;
    };
    const Case cases[] = {
        {"Ana-----", 3, 60}, {"Ana-----", 3, 78},
        {"Ana-----", 3, 82}, // faint, gone
        {"ABCDEFGH", 7, 76}, {"--------", 0, 40},
        {"Ana", 3, 50}, // after the end glyph: the cursor stands past the name
    };
    // Keeps the prompt off the screen, leaving the name line as the only text.
    g.nameTextTimer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.cursor << " " << c.pulse);
        // Clears what a longer name in the case before left behind the shorter one.
        std::memset(g.nameBuffer, 0, sizeof g.nameBuffer);
        std::memcpy(g.nameBuffer, c.buffer, std::strlen(c.buffer));
        g.nameLength = c.cursor;
        g.nameCursorFade = c.pulse;
        DrawNameEntry(g);
        int fades[8] = {50, 50, 50, 50, 50, 50, 50, 50};
        // In the last case the cursor points at place 3, just past "Ana", so no drawn letter gets
        // the pulse.
        if (c.cursor < 8) fades[c.cursor] = c.pulse;
        const int width = TextWidth(c.buffer, kFontSmall);
        // The line is centred on x = 690. Its single fade is 0 because the strengths by character
        // take over.
        EXPECT_TRUE(TextsAre({{c.buffer, kFontSmall, 0, 690 - width / 2, 555, fades}}));
    }
}

TEST_F(NameEntryScreen, ThePulseRunsFrom80DownTo22AndStartsAgain) {
    g.nameTextTimer = 0;
    std::vector<int> seen;
    for (int i = 0; i < 33; ++i) {
        // Noted before the call, since drawing uses the present value and then steps it.
        seen.push_back(g.nameCursorFade);
        DrawNameEntry(g);
    }
    // A new game starts at 82, then 80 down to 22 gives 30 values. The pulse begins again at 80,
    // not 82: 1 + 30 + 2 = 33 readings.
    std::vector<int> want = {82};
    for (int f = 80; f >= 22; f -= 2) want.push_back(f);
    want.push_back(80);
    want.push_back(78);
    EXPECT_EQ(seen, want);
}

TEST_F(NameEntryScreen, PromptHoldsAt65UntilTheStartClickThenFadesOut) {
    // 100 - 35 = 65. The fixture left waiting set, and that is what holds the prompt at this
    // value.
    for (int i = 0; i < 35; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.nameTextTimer, 65);
    FillSurface(BackBuffer, kBack);
    for (int i = 0; i < 40; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.nameTextTimer, 65);
    // The name line is drawn by the same call and would otherwise count as unexpected text.
    FillRect(0, 500, 800, 600, kBack, BackBuffer); // the name line
    EXPECT_TRUE(TextsAre({Centred("Great score!", kFontLarge, 65, 400, 200),
                          Centred("Enter your name", kFontSmall, 65, 400, 250)}));
    // The start click: the glyphs fall and the prompt fades.
    g.waiting = 0;
    for (int i = 0; i < 30; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.nameTextTimer, 35);
    // Ten calls more than the 35 that remain would need with five to spare, so the timer must stop
    // at zero.
    for (int i = 0; i < 40; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.nameTextTimer, 0);
    // A prompt that has run out starts neither the thanks nor the close; those wait for the end
    // glyph.
    EXPECT_EQ(g.thankYouTimer, 0);
    EXPECT_EQ(g.closeTimer, 0);
}

TEST_F(NameEntryScreen, TheEndGlyphThanksThePlayerThenTheCloseShowsThePointer) {
    // Installed for this test alone, to count the calls that show or hide the pointer.
    test::InstalledPlatform installed;
    HeadlessPlatform& p = installed.platform;
    g.waiting = 0;
    g.cursorShown = 0; // hidden while she swims
    g.nameTextTimer = 20;
    std::memcpy(g.nameBuffer, "Ondine--", 8);
    g.nameLength = 6;
    Catch("1");
    EXPECT_EQ(g.nameTextTimer, 0);
    // The end glyph set the timer to 100, and fifty calls bring it to 50, the strength checked
    // next.
    for (int i = 0; i < 50; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.thankYouTimer, 50);
    FillSurface(BackBuffer, kBack);
    DrawNameEntry(g);
    FillRect(0, 500, 800, 600, kBack, BackBuffer); // the name line
    EXPECT_TRUE(TextsAre({Centred("Thank you,", kFontLarge, 50, 400, 200),
                          Centred("Ondine", kFontSmall, 50, 400, 250)}));
    // The checked call has taken it to 49, so 48 more leave 1.
    for (int i = 0; i < 48; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.thankYouTimer, 1);
    EXPECT_EQ(g.closeTimer, 0);
    // The call that ends the thanks starts the close at its full 40, without counting it down in
    // the same call.
    DrawNameEntry(g);
    EXPECT_EQ(g.thankYouTimer, 0);
    EXPECT_EQ(g.closeTimer, 40);
    for (int i = 0; i < 39; ++i) DrawNameEntry(g);
    EXPECT_EQ(g.closeTimer, 1);
    EXPECT_EQ(p.cursorCalls, 0);
    // The pointer comes back only when the close timer reaches zero, not when it starts.
    DrawNameEntry(g);
    EXPECT_EQ(g.closeTimer, 0);
    EXPECT_EQ(p.cursorCalls, 1);
    EXPECT_TRUE(p.cursorShown);
    EXPECT_EQ(g.cursorShown, 1);
    // Nothing more happens, and a pointer already shown is left alone.
    for (int i = 0; i < 5; ++i) DrawNameEntry(g);
    EXPECT_EQ(p.cursorCalls, 1);
    // Runs the last step again with the pointer already shown, and the platform must not be called
    // a second time.
    g.closeTimer = 1;
    DrawNameEntry(g);
    EXPECT_EQ(p.cursorCalls, 1);
}

} // namespace
} // namespace sirelle
