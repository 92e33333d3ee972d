#include "layout.h"

#include <stdexcept>

namespace assetgen {

namespace {

CellGroup Single(const char* sheet, const char* name, int x, int y, int w, int h) {
    return {sheet, name, x, y, w, h, 1, 1, w, h, {}, false};
}

CellGroup Grid(const char* sheet, const char* name, int x, int y, int w, int h, int cols, int rows,
               int dx = 0, int dy = 0) {
    return {sheet, name, x, y, w, h, cols, rows, dx ? dx : w, dy ? dy : h, {}, false};
}

CellGroup Alias(CellGroup g) {
    g.alias = true;
    return g;
}

// A font row in all four shade blocks: glyph k spans edges[k]..edges[k + 1].
CellGroup FontRow(const char* name, int y, int h, std::vector<int> edges) {
    CellGroup g{"B009",           name, 0, y, 0, h, int(edges.size()) - 1, 4, 0, 150,
                std::move(edges), false};
    return g;
}

std::vector<int> Steps(int first, int step, int count) {
    std::vector<int> e;
    for (int i = 0; i <= count; ++i) e.push_back(first + step * i);
    return e;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<CellGroup> BuildLayout() {
    std::vector<CellGroup> t;

    // B001, title: the logo and the reflection scene; the right half of the
    // lower part is the game's scratch space for the rippled copy.
    t.push_back(Single("B001", "logo", 0, 9, 770, 240));
    t.push_back(Single("B001", "reflection scene", 0, 272, 397, 328));

    // B002, game: victory frames 0..3.
    t.push_back(Grid("B002", "victory frames 0-3", 0, 0, 400, 282, 2, 2));

    // B003, title: the large mermaid in pieces and the school fish.
    t.push_back(Grid("B003", "title body", 0, 0, 252, 179, 3, 1));
    t.push_back(Single("B003", "title body 3", 441, 288, 252, 179));
    t.push_back(Single("B003", "title still piece", 342, 179, 213, 108));
    t.push_back(Grid("B003", "title third piece", 0, 179, 114, 116, 3, 1));
    t.push_back(Grid("B003", "title stroke", 0, 295, 147, 168, 3, 1));
    t.push_back(Grid("B003", "title blink", 555, 180, 60, 26, 1, 3, 0, 27));
    t.push_back(Grid("B003", "school large swimming", 615, 180, 30, 14, 6, 1));
    t.push_back(Grid("B003", "school large turning", 615, 194, 30, 14, 6, 1));
    t.push_back(Grid("B003", "school small swimming", 615, 209, 20, 10, 6, 1));
    t.push_back(Grid("B003", "school small turning", 615, 219, 20, 10, 6, 1));

    // B004, game: victory frames 4 and 5 and the two victory texts.
    t.push_back(Grid("B004", "victory frames 4-5", 0, 0, 400, 282, 2, 1));
    t.push_back(Single("B004", "victory title", 0, 283, 384, 52));
    t.push_back(Single("B004", "victory text", 0, 342, 439, 258));

    // B005, options menu: normal, lit, pressed side by side; the row shows
    // the option's state (row 0 off, row 1 on; the display button's row 0
    // is the window, row 1 full screen).
    t.push_back(Grid("B005", "option vsync", 0, 0, 172, 85, 3, 2));
    t.push_back(Grid("B005", "option waves", 0, 170, 163, 77, 3, 2));
    t.push_back(Grid("B005", "option background", 0, 324, 159, 87, 3, 2));
    t.push_back(Grid("B005", "option display", 489, 169, 154, 85, 3, 2));
    t.push_back(Grid("B005", "option bubbles", 477, 339, 157, 80, 3, 2));
    t.push_back(Grid("B005", "option back", 515, 98, 116, 71, 3, 1));

    // B006, main menu.
    t.push_back(Grid("B006", "menu new game", 0, 0, 171, 85, 3, 1));
    t.push_back(Grid("B006", "menu continue latest", 0, 85, 175, 77, 4, 1));
    t.push_back(Grid("B006", "menu continue best", 0, 162, 157, 111, 4, 1));
    t.push_back(Grid("B006", "menu difficulty", 0, 273, 138, 60, 3, 3));
    t.push_back(Grid("B006", "menu options", 414, 273, 135, 67, 2, 1));
    t.push_back(Single("B006", "menu options pressed", 414, 340, 135, 67));
    t.push_back(Grid("B006", "menu high scores", 0, 453, 137, 63, 3, 1));
    t.push_back(Grid("B006", "menu quit", 0, 516, 138, 60, 3, 1));

    // B007, game: in-game buttons, the fish bursts and the sea floor.
    t.push_back(Grid("B007", "button start", 0, 0, 119, 52, 3, 1));
    t.push_back(Grid("B007", "button continue", 0, 52, 119, 52, 3, 1));
    t.push_back(Grid("B007", "button enter name", 0, 104, 119, 52, 3, 1));
    t.push_back(Grid("B007", "button end game", 0, 156, 119, 52, 3, 1));
    t.push_back(Grid("B007", "button end game won", 357, 0, 119, 52, 3, 1));
    t.push_back(Grid("B007", "fish burst small", 0, 208, 19, 17, 3, 1));
    t.push_back(Grid("B007", "fish burst medium", 58, 208, 35, 27, 3, 1));
    t.push_back(Grid("B007", "fish burst large", 163, 208, 30, 28, 3, 1));
    t.push_back(Single("B007", "sea floor", 0, 289, 816, 311));

    // B008, the field's sprites (red is the key here).
    t.push_back(Single("B008", "hud panel", 0, 0, 176, 78));
    t.push_back(Single("B008", "mode badge", 177, 0, 54, 41));
    t.push_back(Grid("B008", "mode bar", 233, 0, 150, 30, 3, 1));
    t.push_back(Single("B008", "repel charge", 0, 78, 17, 17));
    t.push_back(Single("B008", "attract charge", 18, 78, 14, 17));
    t.push_back(Single("B008", "volley dot", 33, 78, 5, 6));
    t.push_back(Single("B008", "pip", 39, 78, 6, 12));
    t.push_back(Grid("B008", "plant segment", 0, 95, 9, 7, 2, 1));
    t.push_back(Single("B008", "weapon single", 3, 126, 42, 31));
    t.push_back(Single("B008", "weapon fan", 45, 126, 42, 23));
    t.push_back(Single("B008", "weapon homing fan", 88, 126, 41, 23));
    t.push_back(Single("B008", "weapon ring", 129, 126, 44, 32));
    t.push_back(Single("B008", "creature body", 0, 161, 139, 148));
    t.push_back(Single("B008", "creature top claw", 198, 161, 19, 50));
    t.push_back(Single("B008", "creature left claw", 139, 161, 59, 26));
    t.push_back(Single("B008", "creature vertical arm", 181, 188, 14, 35));
    t.push_back(Single("B008", "creature horizontal arm", 143, 187, 35, 14));
    // Bad fish: column 3 * size + frame, row heading.
    t.push_back(Grid("B008", "bad fish", 254, 171, 42, 42, 9, 4));
    // Eels: column heading, row frame.
    t.push_back(Grid("B008", "eel", 638, 182, 143, 50, 2, 3));
    t.push_back(Grid("B008", "coin effect", 7, 323, 21, 24, 2, 1, 32, 0));
    t.push_back(Single("B008", "shot spark", 69, 324, 8, 10));
    t.push_back(Grid("B008", "pick-up effect", 845, 356, 31, 36, 2, 1, 45, 0));
    // The mermaid: rows 0 and 1 swim up/right and down/left; row 2 holds the
    // four turning poses and the idle cycle (column 6 is the centre pose).
    t.push_back(Grid("B008", "mermaid swim", 0, 375, 75, 75, 10, 2));
    t.push_back(Grid("B008", "mermaid turn and idle", 0, 525, 75, 75, 9, 1));
    // Held by a plant: crops of the downward swim frames, cell t at 320 - 76 t.
    t.push_back(Alias(Grid("B008", "plant-held body", 16, 454, 37, 69, 5, 1, 76, 0)));
    // Sinking: a crop of the downward turning pose.
    t.push_back(Alias(Single("B008", "sinking body", 241, 544, 39, 47)));
    t.push_back(Single("B008", "shot", 685, 539, 5, 5));
    // The diver: column facing (0 right, 1 left), row frame.
    t.push_back(Grid("B008", "diver", 806, 423, 57, 59, 2, 3));
    t.push_back(Grid("B008", "treasure", 684, 0, 20, 44, 1, 4));
    // Floating coins: column size, row frame.
    t.push_back(Grid("B008", "coin", 705, 0, 44, 44, 5, 3));
    t.push_back(Alias(Grid("B008", "name-entry bubble", 837, 0, 44, 44, 1, 3)));
    // Pick-ups: column kind, row frame.
    t.push_back(Grid("B008", "pick-up", 0, 600, 44, 44, 21, 4));

    // B009, the fonts in four shade blocks 150 pixels apart.
    t.push_back(FontRow("large capitals", 0, 40,
                        {0,   30,  58,  87,  118, 146, 173, 204, 237, 253, 277, 307, 333, 370,
                         403, 433, 460, 491, 520, 544, 572, 602, 631, 669, 696, 727, 751}));
    t.push_back(FontRow("large digits", 0, 40, Steps(751, 21, 10)));
    t.push_back(FontRow("large small letters and marks", 40, 40,
                        Join({0,   22,  45,  64,  86,  105, 123, 145, 169, 183, 196, 220, 235,
                              270, 294, 315, 338, 361, 380, 398, 415, 440, 462, 493, 515, 538},
                             {557, 572, 596, 608, 621, 634, 646, 671, 695, 711, 726, 740, 755, 767,
                              788, 796, 813})));
    t.push_back(FontRow("small capitals", 88, 30,
                        {0,   21,  42,  62,  84,  105, 126, 147, 171, 184, 201, 223, 243, 269,
                         293, 315, 335, 356, 378, 396, 415, 438, 460, 486, 507, 528, 547}));
    t.push_back(FontRow("small digits", 88, 30, Steps(547, 16, 10)));
    t.push_back(FontRow("small small letters and marks", 118, 30,
                        Join({0,   16,  34,  48,  66,  80,  94,  110, 126, 136, 148, 166, 178,
                              203, 221, 237, 254, 270, 286, 299, 313, 331, 347, 370, 386, 403},
                             {417, 428, 447, 456, 468, 477, 488, 506, 524, 535, 547, 559, 571, 580,
                              595, 604, 617})));
    // The numerals I..X share one column with their neighbour (each spans
    // left_k..right_k and right_k = left_(k+1) + 1).
    {
        const int left[10] = {626, 641, 666, 701, 737, 765, 800, 844, 897, 933};
        const int right[10] = {642, 667, 702, 738, 766, 801, 845, 898, 934, 961};
        for (int k = 0; k < 10; ++k) {
            CellGroup g{"B009",
                        "numeral " + std::to_string(k + 1),
                        left[k],
                        120,
                        right[k] - left[k],
                        27,
                        1,
                        4,
                        0,
                        150,
                        {},
                        false};
            t.push_back(g);
        }
    }
    t.push_back(Alias(Grid("B009", "score digits", 547, 91, 16, 19, 10, 1)));
    t.push_back(Grid("B009", "popup digits", 861, 40, 10, 13, 10, 2));
    t.push_back(Grid("B009", "name glyph capitals", 0, 604, 26, 26, 26, 1));
    t.push_back(Grid("B009", "name glyph small letters", 0, 630, 26, 26, 26, 1));
    t.push_back(Single("B009", "name glyph clear", 676, 604, 26, 26));
    t.push_back(Single("B009", "name glyph blank", 702, 604, 26, 26));
    t.push_back(Single("B009", "name glyph done", 676, 630, 26, 26));
    t.push_back(Single("B009", "name glyph rub out", 702, 630, 26, 26));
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

const SheetInfo& SheetByName(std::string_view name) {
    for (const SheetInfo& s : Sheets())
        if (name == s.name) return s;
    throw std::out_of_range("no sheet " + std::string(name));
}

Box CellGroup::CellAt(int col, int row) const {
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        throw std::out_of_range("no cell " + std::to_string(col) + "," + std::to_string(row) +
                                " in " + name);
    if (!edges.empty()) return {x + edges[col], y + dy * row, edges[col + 1] - edges[col], h};
    return {x + dx * col, y + dy * row, w, h};
}

const std::vector<CellGroup>& Layout() {
    static const std::vector<CellGroup> layout = BuildLayout();
    return layout;
}

const CellGroup& Group(std::string_view name) {
    for (const CellGroup& g : Layout())
        if (g.name == name) return g;
    throw std::out_of_range("no cell group " + std::string(name));
}

Box Cell(std::string_view name, int col, int row) {
    return Group(name).CellAt(col, row);
}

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
