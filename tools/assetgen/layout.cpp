/*
 * Copies the game's cell rectangles into one list of named groups and answers questions about it
 * by sheet name, group name and cell number. BuildLayout runs once, on the first call to Layout;
 * Group searches that list, and Cell goes through Group to CellGroup::CellAt, which works out the
 * rectangle. The tables of sheets and shared edges are built the same way, as function-local
 * statics, so the references handed out stay valid while the program runs. Unknown names and cell
 * numbers outside a grid end in std::out_of_range, not in an empty result.
 */
#include "layout.h"

#include "gfx/cells.h"

#include <stdexcept>

namespace assetgen {

namespace {

// The game's named group under the name the art and the preview use.
CellGroup From(const char* name, const sirelle::cells::Group& g) {
    // The braces fill CellGroup by position, so this list has to follow the order of the struct's
    // fields: two int fields swapped there would still compile and give wrong cells. The last two
    // values are an empty edge list and alias off.
    CellGroup c{g.picture, name, g.x, g.y, g.w, g.h, g.cols, g.rows, g.dx, g.dy, {}, false};
    // A group of n columns has n + 1 boundaries, hence the extra element: three columns need four
    // edges. A null `edges` leaves the vector empty, which CellAt reads as columns of equal width.
    if (g.edges) c.edges.assign(g.edges, g.edges + g.cols + 1);
    return c;
}

// Works on its own copy of the group, so an entry can be built by From and marked in one
// expression.
CellGroup Alias(CellGroup g) {
    g.alias = true;
    return g;
}

std::vector<CellGroup> BuildLayout() {
    namespace cells = sirelle::cells;
    // Names must stay unique: Group returns the first match, so a second entry with the same name
    // could not be reached through it. Aliases sit in the same list and are found the same way;
    // the flag changes nothing in the lookup.
    std::vector<CellGroup> t;

    // B001, title: the logo and the reflection scene; the right half of the
    // lower part is the game's scratch space for the rippled copy.
    t.push_back(From("logo", cells::kLogo));
    t.push_back(From("reflection scene", cells::kReflectionScene));

    // B002, game: victory frames 0..3.
    t.push_back(From("victory frames 0-3", cells::kVictoryFrames0To3));

    // B003, title: the large mermaid in pieces and the school fish.
    t.push_back(From("title body", cells::kTitleBody));
    t.push_back(From("title body 3", cells::kTitleBody3));
    t.push_back(From("title still piece", cells::kTitleStillPiece));
    t.push_back(From("title third piece", cells::kTitleThirdPiece));
    t.push_back(From("title stroke", cells::kTitleStroke));
    t.push_back(From("title blink", cells::kTitleBlink));
    t.push_back(From("school large swimming", cells::kSchoolLargeSwimming));
    t.push_back(From("school large turning", cells::kSchoolLargeTurning));
    t.push_back(From("school small swimming", cells::kSchoolSmallSwimming));
    t.push_back(From("school small turning", cells::kSchoolSmallTurning));

    // B004, game: victory frames 4 and 5 and the two victory texts.
    t.push_back(From("victory frames 4-5", cells::kVictoryFrames4To5));
    t.push_back(From("victory title", cells::kVictoryTitle));
    t.push_back(From("victory text", cells::kVictoryText));

    // B005, options menu: normal, lit, pressed side by side; the row shows
    // the option's state.
    t.push_back(From("option vsync", cells::kOptionVsync));
    t.push_back(From("option waves", cells::kOptionWaves));
    t.push_back(From("option background", cells::kOptionBackground));
    t.push_back(From("option display", cells::kOptionDisplay));
    t.push_back(From("option bubbles", cells::kOptionBubbles));
    t.push_back(From("option back", cells::kOptionBack));

    // B006, main menu.
    t.push_back(From("menu new game", cells::kMenuNewGame));
    t.push_back(From("menu continue latest", cells::kMenuContinueLatest));
    t.push_back(From("menu continue best", cells::kMenuContinueBest));
    t.push_back(From("menu difficulty", cells::kMenuDifficulty));
    t.push_back(From("menu options", cells::kMenuOptions));
    t.push_back(From("menu options pressed", cells::kMenuOptionsPressed));
    t.push_back(From("menu high scores", cells::kMenuHighScores));
    t.push_back(From("menu quit", cells::kMenuQuit));

    // B007, game: in-game buttons, the fish bursts and the sea floor.
    t.push_back(From("button start", cells::kButtonStartImages));
    t.push_back(From("button continue", cells::kButtonContinueImages));
    t.push_back(From("button enter name", cells::kButtonEnterNameImages));
    t.push_back(From("button end game", cells::kButtonEndGameImages));
    t.push_back(From("button end game won", cells::kButtonEndGameWonImages));
    t.push_back(From("fish burst small", cells::kFishBurstSmall));
    t.push_back(From("fish burst medium", cells::kFishBurstMedium));
    t.push_back(From("fish burst large", cells::kFishBurstLarge));
    t.push_back(From("sea floor", cells::kSeaFloor));

    // B008, the field's sprites (red is the key here).
    t.push_back(From("hud panel", cells::kHudPanel));
    t.push_back(From("mode badge", cells::kModeBadge));
    t.push_back(From("mode bar", cells::kModeBar));
    t.push_back(From("repel charge", cells::kRepelCharge));
    t.push_back(From("attract charge", cells::kAttractCharge));
    t.push_back(From("volley dot", cells::kVolleyDot));
    t.push_back(From("pip", cells::kPip));
    t.push_back(From("plant segment", cells::kPlantSegment));
    t.push_back(From("weapon single", cells::kWeaponSingle));
    t.push_back(From("weapon fan", cells::kWeaponFan));
    t.push_back(From("weapon homing fan", cells::kWeaponHomingFan));
    t.push_back(From("weapon ring", cells::kWeaponRing));
    t.push_back(From("creature body", cells::kCreatureBody));
    t.push_back(From("creature top claw", cells::kCreatureTopClaw));
    t.push_back(From("creature left claw", cells::kCreatureLeftClaw));
    t.push_back(From("creature vertical arm", cells::kCreatureVerticalArm));
    t.push_back(From("creature horizontal arm", cells::kCreatureHorizontalArm));
    t.push_back(From("bad fish", cells::kBadFish));
    t.push_back(From("eel", cells::kEel));
    t.push_back(From("coin effect", cells::kCoinEffect));
    t.push_back(From("shot spark", cells::kShotSpark));
    t.push_back(From("pick-up effect", cells::kPickupEffect));
    t.push_back(From("mermaid swim", cells::kMermaidSwim));
    t.push_back(From("mermaid turn and idle", cells::kMermaidTurnAndIdle));
    // The game reads these crops of her art for two purposes.
    t.push_back(Alias(From("plant-held body", cells::kPlantHeldBody)));
    t.push_back(Alias(From("sinking body", cells::kSinkingBody)));
    t.push_back(From("shot", cells::kShot));
    t.push_back(From("diver", cells::kDiver));
    t.push_back(From("treasure", cells::kTreasure));
    t.push_back(From("coin", cells::kCoin));
    t.push_back(Alias(From("name-entry bubble", cells::kNameEntryBubble)));
    t.push_back(From("pick-up", cells::kPickup));

    // B009, the fonts in four shade blocks 150 pixels apart.
    t.push_back(From("large capitals", cells::kLargeCapitals));
    t.push_back(From("large digits", cells::kLargeDigits));
    t.push_back(From("large small letters and marks", cells::kLargeSmallLettersAndMarks));
    t.push_back(From("small capitals", cells::kSmallCapitals));
    t.push_back(From("small digits", cells::kSmallDigits));
    t.push_back(From("small small letters and marks", cells::kSmallSmallLettersAndMarks));
    for (int k = 0; k < cells::kNumeralCount; ++k) {
        // Names count from 1 while Numeral counts from 0: k = 0 gives "numeral 1". SharedEdges
        // spells these names out, so the two have to agree. The string lives until the end of the
        // loop body, long enough for From to copy it into the group.
        const std::string name = "numeral " + std::to_string(k + 1);
        t.push_back(From(name.c_str(), cells::Numeral(k)));
    }
    t.push_back(Alias(From("score digits", cells::kScoreDigits)));
    t.push_back(From("popup digits", cells::kPopupDigits));
    t.push_back(From("name glyph capitals", cells::kNameGlyphCapitals));
    t.push_back(From("name glyph small letters", cells::kNameGlyphSmallLetters));
    t.push_back(From("name glyph clear", cells::kNameGlyphClear));
    t.push_back(From("name glyph blank", cells::kNameGlyphBlank));
    t.push_back(From("name glyph done", cells::kNameGlyphDone));
    t.push_back(From("name glyph rub out", cells::kNameGlyphRubOut));
    return t;
}

} // namespace

const std::vector<SheetInfo>& Sheets() {
    static const std::vector<SheetInfo> sheets{
        {"B001", 800, 600, kWhite}, {"B002", 800, 600, kWhite}, {"B003", 800, 600, kWhite},
        {"B004", 800, 600, kWhite}, {"B005", 960, 500, kWhite}, {"B006", 800, 600, kWhite},
        {"B007", 816, 600, kWhite}, {"B008", 1000, 776, kRed},  {"B009", 1000, 700, kWhite},
    };
    return sheets;
}

// Compares text, not pointers, since one side is a string_view. The result refers into the static
// table, so callers may hold on to it.
const SheetInfo& SheetByName(std::string_view name) {
    for (const SheetInfo& s : Sheets())
        if (name == s.name) return s;
    throw std::out_of_range("no sheet " + std::string(name));
}

// Column and row count from 0. Both are checked before `edges` is touched, so the read of
// edges[col + 1] stays inside its cols + 1 elements.
Box CellGroup::CellAt(int col, int row) const {
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        throw std::out_of_range("no cell " + std::to_string(col) + "," + std::to_string(row) +
                                " in " + name);
    // Widths come from the edge list: with x = 100 and edges 0, 30, 50, column 1 starts at 130 and
    // is 20 wide. Rows still step by dy, and the height is the group's.
    if (!edges.empty()) return {x + edges[col], y + dy * row, edges[col + 1] - edges[col], h};
    // An even grid: with x = 10 and dx = 40, column 2 starts at 90. dx may differ from w, which
    // leaves a gap or an overlap between neighbours.
    return {x + dx * col, y + dy * row, w, h};
}

// BuildLayout runs inside the initialiser of a local static, which the language performs once,
// even if two threads arrive together.
const std::vector<CellGroup>& Layout() {
    static const std::vector<CellGroup> layout = BuildLayout();
    return layout;
}

// A linear search over whole names, case included. Throwing on a miss makes a misspelt name show
// up at the call instead of as a wrong piece of art.
const CellGroup& Group(std::string_view name) {
    for (const CellGroup& g : Layout())
        if (g.name == name) return g;
    throw std::out_of_range("no cell group " + std::string(name));
}

// Can throw for two reasons: no such group, or a column or row outside it.
Box Cell(std::string_view name, int col, int row) {
    return Group(name).CellAt(col, row);
}

// Pairs are given by group name. A group renamed in BuildLayout has to be renamed here too, as
// this function does not look the names up.
const std::vector<SharedEdge>& SharedEdges() {
    static const std::vector<SharedEdge> shared{
        // The vertical-sync button's pressed images end one column into the
        // back button's normal image.
        {"option vsync", "option back"},
        // ... and one row into the display button's first image.
        {"option vsync", "option display"},
        {"numeral 1", "numeral 2"},
        {"numeral 2", "numeral 3"},
        {"numeral 3", "numeral 4"},
        {"numeral 4", "numeral 5"},
        {"numeral 5", "numeral 6"},
        {"numeral 6", "numeral 7"},
        {"numeral 7", "numeral 8"},
        {"numeral 8", "numeral 9"},
        {"numeral 9", "numeral 10"},
    };
    return shared;
}

} // namespace assetgen
