// The layout sheet: every cell the game draws from (src/gfx/cells.h, the
// one table of them) under the name the art, the tests and the preview use,
// with the sheets' sizes and keys.
#pragma once

#include "canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct SheetInfo {
    const char* name; // archive entry
    int width, height;
    Rgb key;
};

// The nine pictures, B001..B009.
const std::vector<SheetInfo>& Sheets();
const SheetInfo& SheetByName(std::string_view name);

// A group of cells: a grid of `cols` × `rows` cells of w × h, the first at
// (x, y), the next column `dx` further right and the next row `dy` further
// down. With `edges`, the columns have their own widths instead: column k
// spans x + edges[k] to x + edges[k + 1].
struct CellGroup {
    std::string sheet;
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    int cols = 1, rows = 1;
    int dx = 0, dy = 0;
    std::vector<int> edges;
    // A second name for pixels another group already owns (the game reads
    // the same art for two purposes), so it may overlap its owner.
    bool alias = false;

    int CellCount() const { return cols * rows; }
    Box CellAt(int col, int row = 0) const;
};

const std::vector<CellGroup>& Layout();
const CellGroup& Group(std::string_view name);
// The cell `col`, `row` of the named group.
Box Cell(std::string_view name, int col = 0, int row = 0);

// Places where the game's own rectangles share a column or a row between two
// cells; both cells leave the shared pixels as the key.
struct SharedEdge {
    std::string first, second;
};
const std::vector<SharedEdge>& SharedEdges();

} // namespace assetgen
