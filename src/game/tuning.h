// The tables that make levels and difficulties differ. Per-level tables are
// indexed [difficulty][levelNumber], so column 0 is never used.
#pragma once

#include <cstdint>

namespace sirelle {

constexpr int kLevelCount = 50;
constexpr int kSectionCount = 10;

// Floaters: base speed and speed range in tenths of a pixel per frame, and how
// many may be in the field at once.
extern const int32_t floaterBaseSpeed[3][kLevelCount + 1];
extern const int32_t floaterSpeedRange[3][kLevelCount + 1];
extern const int32_t floaterMax[3][kLevelCount + 1];
// Coins to catch to finish a level.
extern const int32_t coinQuota[3][kLevelCount + 1];

// What a level set-up lays out.
extern const int32_t treasureCountTable[kLevelCount + 1];
extern const int32_t plantCountTable[3][kLevelCount + 1];
extern const int32_t eelCountTable[3][kLevelCount + 1];

// By difficulty: the diver's speed gain per coin he takes, the claws' speed,
// and the half-width of the band in which the claws catch.
extern const double diverSpeedGain[3];
extern const double clawSpeed[3];
extern const double clawReach[3];

// The names of the ten sections.
extern const char* const kSectionNames[kSectionCount];

// The order in which the letters of name entry fall; a glyph floater's kind
// indexes it.
constexpr int kGlyphCount = 146;
extern const char kGlyphString[kGlyphCount + 1];

} // namespace sirelle
