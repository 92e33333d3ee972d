// Where every picture the game draws from lies on its sheet: one named group
// of cells per sprite, animation strip or button. The game's drawing code
// reads its source rectangles from here, and the asset generator draws its
// art into the same cells, so the two can never drift apart.
//
// A group is `cols` × `rows` cells of w × h on one picture of the archive,
// the first at (x, y), the next column `dx` further right and the next row
// `dy` further down. With `edges`, the columns have their own widths
// instead: column k spans x + edges[k] to x + edges[k + 1].
//
// Cell(col, row) does no range check: the game's animation counters pick
// cells by arithmetic, and a counter outside its strip reads where it always
// read (the blit then refuses a rectangle off the sheet).
#pragma once

#include "gfx/surface.h"

namespace sirelle::cells {

struct Group {
    const char* picture; // the archive entry, B001..B009
    int x = 0, y = 0, w = 0, h = 0;
    int cols = 1, rows = 1;
    int dx = 0, dy = 0;
    const int* edges = nullptr; // cols + 1 column edges, from x

    constexpr int CellCount() const { return cols * rows; }
    constexpr int Left(int col) const { return x + (edges ? edges[col] : dx * col); }
    constexpr int Right(int col) const { return edges ? x + edges[col + 1] : Left(col) + w; }
    constexpr int Top(int row) const { return y + dy * row; }
    constexpr Rect Cell(int col = 0, int row = 0) const {
        return {Left(col), Top(row), Right(col), Top(row) + h};
    }
};

// One cell; every column and row of it is that cell.
constexpr Group Single(const char* picture, int x, int y, int w, int h) {
    return {picture, x, y, w, h, 1, 1, 0, 0, nullptr};
}

// A grid of cells; neighbours touch unless dx or dy say otherwise.
constexpr Group Grid(const char* picture, int x, int y, int w, int h, int cols, int rows,
                     int dx = 0, int dy = 0) {
    return {picture, x, y, w, h, cols, rows, dx ? dx : w, dy ? dy : h, nullptr};
}

// --- B001 (title) and B002 (game), one sheet -----------------------------------------

// The logo and the reflection scene, each drawn where it lies on the sheet.
constexpr Group kLogo = Single("B001", 0, 9, 770, 240);
constexpr Group kReflectionScene = Single("B001", 0, 272, 397, 328);
// Not art: the right half of the title sheet's lower part is scratch space
// the rippled copy of the reflection is written into and drawn from.
constexpr Group kReflectionRipple = Single("B001", 400, 272, 397, 328);
// How far right of the scene its rippled copy lies.
constexpr int kRippleOffset = kReflectionRipple.x - kReflectionScene.x;

// The victory animation, frames 0..3 (frames 4 and 5 are on B004).
constexpr Group kVictoryFrames0To3 = Grid("B002", 0, 0, 400, 282, 2, 2);

// --- B003 (title) and B004 (game), one sheet -----------------------------------------

// The title mermaid in pieces: three body frames side by side and a fourth
// elsewhere, the still piece below the body, the fluttering piece, the tail's
// stroke and the closing eyelids.
constexpr Group kTitleBody = Grid("B003", 0, 0, 252, 179, 3, 1);
constexpr Group kTitleBody3 = Single("B003", 441, 288, 252, 179);
constexpr Group kTitleStillPiece = Single("B003", 342, 179, 213, 108);
constexpr Group kTitleThirdPiece = Grid("B003", 0, 179, 114, 116, 3, 1);
constexpr Group kTitleStroke = Grid("B003", 0, 295, 147, 168, 3, 1);
constexpr Group kTitleBlink = Grid("B003", 555, 180, 60, 26, 1, 3, 0, 27);

// The title's school: the swimming frames of two fish headings side by side
// (three frames each), and six still turning poses.
constexpr Group kSchoolLargeSwimming = Grid("B003", 615, 180, 30, 14, 6, 1);
constexpr Group kSchoolLargeTurning = Grid("B003", 615, 194, 30, 14, 6, 1);
constexpr Group kSchoolSmallSwimming = Grid("B003", 615, 209, 20, 10, 6, 1);
constexpr Group kSchoolSmallTurning = Grid("B003", 615, 219, 20, 10, 6, 1);

constexpr Group kVictoryFrames4To5 = Grid("B004", 0, 0, 400, 282, 2, 1);
constexpr Group kVictoryTitle = Single("B004", 0, 283, 384, 52);
constexpr Group kVictoryText = Single("B004", 0, 342, 439, 258);

// --- B005, the options menu ----------------------------------------------------------

// Normal, lit and pressed side by side; the row shows the option's state
// (row 0 off, row 1 on; the display button's row 0 is the window, row 1 full
// screen).
constexpr Group kOptionVsync = Grid("B005", 0, 0, 172, 85, 3, 2);
constexpr Group kOptionWaves = Grid("B005", 0, 170, 163, 77, 3, 2);
constexpr Group kOptionBackground = Grid("B005", 0, 324, 159, 87, 3, 2);
constexpr Group kOptionDisplay = Grid("B005", 489, 169, 154, 85, 3, 2);
constexpr Group kOptionBubbles = Grid("B005", 477, 339, 157, 80, 3, 2);
constexpr Group kOptionBack = Grid("B005", 515, 98, 116, 71, 3, 1);

// --- B006 (title) and B007 (game), one sheet -----------------------------------------

// The main menu: normal, lit, pressed (and disabled, for the continue
// buttons) side by side; the difficulty button has a row per difficulty; the
// options button keeps its pressed image below the other two.
constexpr Group kMenuNewGame = Grid("B006", 0, 0, 171, 85, 3, 1);
constexpr Group kMenuContinueLatest = Grid("B006", 0, 85, 175, 77, 4, 1);
constexpr Group kMenuContinueBest = Grid("B006", 0, 162, 157, 111, 4, 1);
constexpr Group kMenuDifficulty = Grid("B006", 0, 273, 138, 60, 3, 3);
constexpr Group kMenuOptions = Grid("B006", 414, 273, 135, 67, 2, 1);
constexpr Group kMenuOptionsPressed = Single("B006", 414, 340, 135, 67);
constexpr Group kMenuHighScores = Grid("B006", 0, 453, 137, 63, 3, 1);
constexpr Group kMenuQuit = Grid("B006", 0, 516, 138, 60, 3, 1);

// The in-game buttons: normal, lit, pressed side by side.
constexpr Group kButtonStartImages = Grid("B007", 0, 0, 119, 52, 3, 1);
constexpr Group kButtonContinueImages = Grid("B007", 0, 52, 119, 52, 3, 1);
constexpr Group kButtonEnterNameImages = Grid("B007", 0, 104, 119, 52, 3, 1);
constexpr Group kButtonEndGameImages = Grid("B007", 0, 156, 119, 52, 3, 1);
// The golden one after a victory.
constexpr Group kButtonEndGameWonImages = Grid("B007", 357, 0, 119, 52, 3, 1);

// A bad fish bursting, by size.
constexpr Group kFishBurstSmall = Grid("B007", 0, 208, 19, 17, 3, 1);
constexpr Group kFishBurstMedium = Grid("B007", 58, 208, 35, 27, 3, 1);
constexpr Group kFishBurstLarge = Grid("B007", 163, 208, 30, 28, 3, 1);

// The sea floor, wider than the field so its rows can sway.
constexpr Group kSeaFloor = Single("B007", 0, 289, 816, 311);

// --- B008, the field's sprites (red is the key here) ---------------------------------

constexpr Group kHudPanel = Single("B008", 0, 0, 176, 78);
constexpr Group kModeBadge = Single("B008", 177, 0, 54, 41);
// Three strips the mode bar shimmers through; it is drawn from their right
// ends.
constexpr Group kModeBar = Grid("B008", 233, 0, 150, 30, 3, 1);
constexpr Group kRepelCharge = Single("B008", 0, 78, 17, 17);
constexpr Group kAttractCharge = Single("B008", 18, 78, 14, 17);
constexpr Group kVolleyDot = Single("B008", 33, 78, 5, 6);
constexpr Group kPip = Single("B008", 39, 78, 6, 12);
// The stalk's two segment styles.
constexpr Group kPlantSegment = Grid("B008", 0, 95, 9, 7, 2, 1);
// The weapon icons of the head-up display.
constexpr Group kWeaponSingle = Single("B008", 3, 126, 42, 31);
constexpr Group kWeaponFan = Single("B008", 45, 126, 42, 23);
constexpr Group kWeaponHomingFan = Single("B008", 88, 126, 41, 23);
constexpr Group kWeaponRing = Single("B008", 129, 126, 44, 32);
// The creature in the corner.
constexpr Group kCreatureBody = Single("B008", 0, 161, 139, 148);
constexpr Group kCreatureTopClaw = Single("B008", 198, 161, 19, 50);
constexpr Group kCreatureLeftClaw = Single("B008", 139, 161, 59, 26);
constexpr Group kCreatureVerticalArm = Single("B008", 181, 188, 14, 35);
constexpr Group kCreatureHorizontalArm = Single("B008", 143, 187, 35, 14);
// Bad fish: column 3 * size + frame, row heading.
constexpr Group kBadFish = Grid("B008", 254, 171, 42, 42, 9, 4);
constexpr Rect BadFishCell(int size, int frame, int heading) {
    return kBadFish.Cell(3 * size + frame, heading);
}
// Eels: column heading, row frame.
constexpr Group kEel = Grid("B008", 638, 182, 143, 50, 2, 3);
// A caught coin (or cleared glyph), a shot's hit and a caught pick-up.
constexpr Group kCoinEffect = Grid("B008", 7, 323, 21, 24, 2, 1, 32, 0);
constexpr Group kShotSpark = Single("B008", 69, 324, 8, 10);
constexpr Group kPickupEffect = Grid("B008", 845, 356, 31, 36, 2, 1, 45, 0);
// The mermaid: rows 0 and 1 swim up/right and down/left; the next row holds
// the four turning poses and the idle cycle (column 6 is the centre pose).
constexpr Group kMermaidSwim = Grid("B008", 0, 375, 75, 75, 10, 2);
constexpr Group kMermaidTurnAndIdle = Grid("B008", 0, 525, 75, 75, 9, 1);
// Her cell by the game's column and row, row 2 being the turning and idle
// row.
constexpr Rect MermaidCell(int column, int row) {
    return row < kMermaidSwim.rows ? kMermaidSwim.Cell(column, row)
                                   : kMermaidTurnAndIdle.Cell(column, row - kMermaidSwim.rows);
}
// Held by a plant: crops of the downward swim frames, swim pose p in cell
// 4 - p (at x 320 - 76 p).
constexpr Group kPlantHeldBody = Grid("B008", 16, 454, 37, 69, 5, 1, 76, 0);
constexpr Rect PlantHeldCell(int pose) {
    return kPlantHeldBody.Cell(kPlantHeldBody.cols - 1 - pose);
}
// Sinking: a crop of the downward turning pose.
constexpr Group kSinkingBody = Single("B008", 241, 544, 39, 47);
constexpr Group kShot = Single("B008", 685, 539, 5, 5);
// The diver: column facing (0 right, 1 left), row frame.
constexpr Group kDiver = Grid("B008", 806, 423, 57, 59, 2, 3);
// The sinking treasure's four frames.
constexpr Group kTreasure = Grid("B008", 684, 0, 20, 44, 1, 4);
// Floating coins: column size, row frame.
constexpr Group kCoin = Grid("B008", 705, 0, 44, 44, 5, 3);
// The bubble a letter of name entry falls in: the size-3 coin's frames, read again.
constexpr Group kNameEntryBubble = Grid("B008", 837, 0, 44, 44, 1, 3);
// Pick-ups: column kind, row frame.
constexpr Group kPickup = Grid("B008", 0, 600, 44, 44, 21, 4);

// --- B009, the fonts in four shade blocks 150 pixels apart ---------------------------

constexpr int kShadeCount = 4;
constexpr int kShadeBlockHeight = 150;

// Left edges of the glyphs of each row; glyph k spans edge k to edge k + 1.
// The rows of small letters go on with the marks - + . , : ; < > ( ) [ ] ! ? ' ".
inline constexpr int kLargeCapitalEdges[27] = {0,   30,  58,  87,  118, 146, 173, 204, 237,
                                               253, 277, 307, 333, 370, 403, 433, 460, 491,
                                               520, 544, 572, 602, 631, 669, 696, 727, 751};
inline constexpr int kLargeSmallLetterEdges[43] = {
    0,   22,  45,  64,  86,  105, 123, 145, 169, 183, 196, 220, 235, 270, 294, 315,
    338, 361, 380, 398, 415, 440, 462, 493, 515, 538,                               // a..z
    557, 572, 596, 608, 621, 634, 646, 671, 695, 711, 726, 740, 755, 767, 788, 796, // marks
    813};
inline constexpr int kSmallCapitalEdges[27] = {0,   21,  42,  62,  84,  105, 126, 147, 171,
                                               184, 201, 223, 243, 269, 293, 315, 335, 356,
                                               378, 396, 415, 438, 460, 486, 507, 528, 547};
inline constexpr int kSmallSmallLetterEdges[43] = {
    0,   16,  34,  48,  66,  80,  94,  110, 126, 136, 148, 166, 178, 203, 221, 237,
    254, 270, 286, 299, 313, 331, 347, 370, 386, 403,                               // a..z
    417, 428, 447, 456, 468, 477, 488, 506, 524, 535, 547, 559, 571, 580, 595, 604, // marks
    617};

// A font row: a glyph per column between its edges, a shade block per row.
template <int EdgeCount> constexpr Group FontRow(int y, int h, const int (&edges)[EdgeCount]) {
    return {"B009", 0, y, 0, h, EdgeCount - 1, kShadeCount, 0, kShadeBlockHeight, edges};
}

constexpr Group kLargeCapitals = FontRow(0, 40, kLargeCapitalEdges);
constexpr Group kLargeDigits = Grid("B009", 751, 0, 21, 40, 10, kShadeCount, 0, kShadeBlockHeight);
constexpr Group kLargeSmallLettersAndMarks = FontRow(40, 40, kLargeSmallLetterEdges);
constexpr Group kSmallCapitals = FontRow(88, 30, kSmallCapitalEdges);
constexpr Group kSmallDigits = Grid("B009", 547, 88, 16, 30, 10, kShadeCount, 0, kShadeBlockHeight);
constexpr Group kSmallSmallLettersAndMarks = FontRow(118, 30, kSmallSmallLetterEdges);

// The roman numerals I..X of the large font, one group each: each shares a
// column with its neighbour (numeral k spans left_k..right_k and right_k =
// left_(k+1) + 1), which a row of edges cannot say.
constexpr int kNumeralCount = 10;
inline constexpr int kNumeralLeft[kNumeralCount] = {626, 641, 666, 701, 737,
                                                    765, 800, 844, 897, 933};
inline constexpr int kNumeralRight[kNumeralCount] = {642, 667, 702, 738, 766,
                                                     801, 845, 898, 934, 961};
// Numeral k + 1 (k from 0).
constexpr Group Numeral(int k) {
    return Grid("B009", kNumeralLeft[k], 120, kNumeralRight[k] - kNumeralLeft[k], 27, 1,
                kShadeCount, 0, kShadeBlockHeight);
}

// The head-up display's score digits: the small digits' full-strength cells,
// cropped.
constexpr Group kScoreDigits = Grid("B009", 547, 91, 16, 19, 10, 1);
// The rising score pop-ups: row 0 for points won, row 1 for points lost.
constexpr Group kPopupDigits = Grid("B009", 861, 40, 10, 13, 10, 2);
// The letters of name entry and its four marks.
constexpr Group kNameGlyphCapitals = Grid("B009", 0, 604, 26, 26, 26, 1);
constexpr Group kNameGlyphSmallLetters = Grid("B009", 0, 630, 26, 26, 26, 1);
constexpr Group kNameGlyphClear = Single("B009", 676, 604, 26, 26);
constexpr Group kNameGlyphBlank = Single("B009", 702, 604, 26, 26);
constexpr Group kNameGlyphDone = Single("B009", 676, 630, 26, 26);
constexpr Group kNameGlyphRubOut = Single("B009", 702, 630, 26, 26);

} // namespace sirelle::cells
