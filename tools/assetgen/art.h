// The artists' entry points: each draws its share of the sheets into the
// cells of the layout table, and the shared palette that keeps the world one.
#pragma once

#include "canvas.h"
#include "layout.h"

namespace assetgen {

// One underwater world: deep blue and teal water, warm gold, soft light.
namespace palette {
inline constexpr Rgb kDeepWater{10, 38, 76}; // the edge tone of sprites
inline constexpr Rgb kWater{22, 70, 128};
inline constexpr Rgb kTeal{24, 150, 160};
inline constexpr Rgb kFoam{200, 240, 250};
inline constexpr Rgb kGold{250, 196, 46};
inline constexpr Rgb kGoldDark{190, 120, 20};
inline constexpr Rgb kGoldLight{255, 244, 170};
inline constexpr Rgb kSkin{252, 210, 182};
inline constexpr Rgb kSkinShade{222, 160, 132};
inline constexpr Rgb kHair{232, 92, 64}; // coral red
inline constexpr Rgb kHairDark{160, 48, 40};
inline constexpr Rgb kTail{30, 176, 150}; // sea green
inline constexpr Rgb kTailDark{16, 104, 102};
inline constexpr Rgb kTailLight{132, 232, 196};
inline constexpr Rgb kShell{196, 140, 226}; // lavender
inline constexpr Rgb kGood{58, 204, 112};   // frames of helpful pick-ups
inline constexpr Rgb kBad{222, 52, 72};     // frames of harmful pick-ups
inline constexpr Rgb kText{246, 250, 252};
inline constexpr Rgb kInk{14, 32, 64};
} // namespace palette

// B009: both fonts in four shades, the popup digits, the name-entry glyphs.
void DrawFonts(Sheet& b009);
// B001 (logo, reflection scene), B003 (the title mermaid in pieces, the
// school fish), B002 and B004 (the victory frames and texts).
void DrawTitleArt(Sheet& b001, Sheet& b003);
void DrawVictoryArt(Sheet& b002, Sheet& b004);
// B005 and B006 (menu buttons) and the in-game buttons of B007.
void DrawMenus(Sheet& b005, Sheet& b006);
void DrawGameButtons(Sheet& b007);
// B008: HUD, coins, treasure, pick-ups, shot, effects.
void DrawFieldItems(Sheet& b008);
// B008: bad fish, eels, diver, creature, plants; B007: fish bursts.
void DrawHazards(Sheet& b008, Sheet& b007);
// B008: the mermaid; B007: the sea floor.
void DrawMermaid(Sheet& b008);
void DrawSeaFloor(Sheet& b007);

} // namespace assetgen
