#include "game/name_entry.h"

#include "data/settings.h"
#include "game/actors.h"
#include "game/field.h"

#include <cstring>

namespace sirelle {

namespace {

constexpr int kLastPlace = kNamePlaces - 1;

// The glyphs that do something other than write themselves.
constexpr char kGlyphDone = '1';
constexpr char kGlyphRubOut = '2';
constexpr char kGlyphClear = '3';

constexpr int kThanksFrames = 100;
constexpr int kSweepEffect = 1; // a caught coin's sparkle
constexpr int kEffectDelay = 5;

// A name of at most eight characters into a stored field; the rest of the
// field is cleared, so the field always holds its NUL.
void StoreName(char (&field)[kNameSize], const char* name) {
    int n = 0;
    for (; n < kNamePlaces && name[n] != '\0'; ++n) field[n] = name[n];
    for (; n < kNameSize; ++n) field[n] = '\0';
}

// Puts the score and the name at place `rank` (1..4) of a table; the entries
// from there down move one place lower and the fourth drops out.
void InsertEntry(int32_t (&scores)[kTableSlots], char (&names)[kTableEntries][kNameSize], int rank,
                 int32_t score, const char* name) {
    if (rank < 1 || rank > kTableEntries) return;
    for (int k = kTableEntries - 1; k >= rank; --k) {
        scores[k] = scores[k - 1];
        std::memcpy(names[k], names[k - 1], kNameSize);
    }
    scores[rank - 1] = score;
    StoreName(names[rank - 1], name);
}

void FinishName(World& w) {
    Game& g = w.game;
    // The name ends at its first empty place.
    for (int i = 0; i < kNamePlaces; ++i)
        if (g.nameBuffer[i] == kEmptyPlace) g.nameBuffer[i] = '\0';
    g.nameBuffer[kNamePlaces] = '\0';
    const char* name = g.nameBuffer;
    const int d = w.difficulty;
    if (g.cleanRank)
        InsertEntry(Settings.cleanScore[d], Settings.cleanName[d], g.cleanRank, g.bestCleanScore,
                    name);
    if (g.accumulatedRank)
        InsertEntry(Settings.accumulatedScore[d], Settings.accumulatedName[d], g.accumulatedRank,
                    g.bestAccumulatedScore, name);
    StoreName(Settings.playerName, name);
    g.thankYouTimer = kThanksFrames;
    g.nameTextTimer = 0;
    // The glyphs still falling burst where they are drawn.
    for (Actor& a : w.FloaterTable) {
        if (!a.active) continue;
        AddEffect(w, kSweepEffect, int(a.x), int(a.y + Bob(a)), kEffectDelay);
        a = Actor{};
    }
}

// The first place of the table that the score beats, 1..4, or 0.
int PlaceIn(const int32_t (&scores)[kTableSlots], int32_t score) {
    for (int i = 0; i < kTableEntries; ++i)
        if (score > scores[i]) return i + 1;
    return 0;
}

} // namespace

void GlyphCaught(World& w, char ch) {
    Game& g = w.game;
    // The cursor never leaves the eight places.
    if (g.nameLength < 0) g.nameLength = 0;
    if (g.nameLength > kLastPlace) g.nameLength = kLastPlace;
    switch (ch) {
    case kGlyphDone:
        FinishName(w);
        break;
    case kGlyphRubOut:
        if (g.nameLength > 0) g.nameBuffer[--g.nameLength] = kEmptyPlace;
        break;
    case kGlyphClear:
        std::memset(g.nameBuffer, kEmptyPlace, kNamePlaces);
        g.nameLength = 0;
        break;
    default:
        g.nameBuffer[g.nameLength] = ch;
        if (g.nameLength < kLastPlace) ++g.nameLength;
        break;
    }
}

void PlaceBestScores(World& w) {
    Game& g = w.game;
    if (g.score > g.bestAccumulatedScore) g.bestAccumulatedScore = g.score;
    if (g.score > g.bestCleanScore && g.continues == 0) g.bestCleanScore = g.score;
    const int d = w.difficulty;
    if (const int place = PlaceIn(Settings.cleanScore[d], g.bestCleanScore)) g.cleanRank = place;
    if (const int place = PlaceIn(Settings.accumulatedScore[d], g.bestAccumulatedScore))
        g.accumulatedRank = place;
}

} // namespace sirelle
