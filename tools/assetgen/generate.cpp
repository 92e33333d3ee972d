/*
 * Assembles the game's data: DrawSheets creates the sheets from the layout table and has the
 * artists fill them, ArchiveEntries turns the finished sheets, sounds, music and menu data into
 * named entries, and VersionRecord builds a separate fixed-size record. The sheets must be drawn
 * before the entries are made, because the pictures are encoded and the menu data derived from
 * them.
 */
#include "generate.h"

#include "art.h"
#include "layout.h"
#include "menu_map.h"
#include "music.h"
#include "sounds.h"

#include <cstring>
#include <stdexcept>

namespace assetgen {

std::vector<Sheet> DrawSheets() {
    std::vector<Sheet> sheets;
    sheets.reserve(Sheets().size());
    for (const SheetInfo& info : Sheets())
        sheets.emplace_back(info.name, info.width, info.height, info.key);
    // The references it returns stay valid because no sheet is added after this point. An unknown
    // name throws.
    auto sheet = [&](std::string_view name) -> Sheet& {
        for (Sheet& s : sheets)
            if (s.Name() == name) return s;
        throw std::out_of_range("no sheet " + std::string(name));
    };

    DrawTitleArt(sheet("B001"), sheet("B003"));
    DrawVictoryArt(sheet("B002"), sheet("B004"));
    DrawMenus(sheet("B005"), sheet("B006"));
    DrawGameButtons(sheet("B007"));
    DrawSeaFloor(sheet("B007"));
    DrawHazards(sheet("B008"), sheet("B007"));
    DrawFieldItems(sheet("B008"));
    DrawMermaid(sheet("B008"));
    DrawFonts(sheet("B009"));
    return sheets;
}

const Sheet& FindSheet(const std::vector<Sheet>& sheets, std::string_view name) {
    for (const Sheet& s : sheets)
        if (s.Name() == name) return s;
    throw std::out_of_range("no sheet " + std::string(name));
}

std::vector<sirelle::pack::Source> ArchiveEntries(const std::vector<Sheet>& sheets) {
    std::vector<sirelle::pack::Source> entries;
    for (NamedBytes& sound : MakeSoundEffects())
        entries.push_back({sound.name, std::move(sound.bytes), true});
    for (const Sheet& s : sheets) entries.push_back({s.Name(), s.Bmp(), true});
    // The hit map and the button mask are made from the same sheets that are archived above.
    entries.push_back(
        {"C001", MakeHitMap(FindSheet(sheets, "B005"), FindSheet(sheets, "B006")), true});
    entries.push_back({"C002", MakeButtonMask(FindSheet(sheets, "B007")), true});
    entries.push_back({"D001", ComposeTitleTheme(), true});
    entries.push_back({"D002", ComposeGameTheme(), true});
    return entries;
}

std::vector<std::uint8_t> VersionRecord() {
    std::vector<std::uint8_t> record(72, 0);
    // Stores the value low byte first, independent of the machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) record[at + i] = std::uint8_t(v >> (8 * i));
    };
    put32(0, 1);                     // support library major
    put32(4, 0);                     // support library minor
    put32(8, SIRELLE_VERSION_PATCH); // third part of the game's version
    const char text1[] = "Sirelle data";
    const char text2[] = "made by sirelle-assetgen";
    // Each text has a 30-byte field, at 12 to 41 and 42 to 71, and must fit with its terminating
    // zero; the rest of the field stays zero.
    static_assert(sizeof text1 <= 30 && sizeof text2 <= 30);
    std::memcpy(&record[12], text1, sizeof text1);
    std::memcpy(&record[42], text2, sizeof text2);
    return record;
}

} // namespace assetgen
