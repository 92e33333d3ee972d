#include "frontend/score_display.h"

#include "core/random.h"
#include "core/tick_clock.h"
#include "data/settings.h"
#include "gfx/font.h"

#include <algorithm>
#include <cstdio>

namespace sirelle {

namespace {

// Where a table's texts go: the header's line and the first entry's (the
// other three follow), their rows of fades, and which way the lines are
// pushed: the clean table comes in from the right (side 1) in the upper
// half, the accumulated one from the left (side -1) in the lower half.
struct TableLayout {
    const char* header;
    double headerY, firstY;
    int headerLine, firstLine;
    int headerRow, nameRow, scoreRow;
    double side;
};
constexpr TableLayout kCleanTable{"CLEAN HIGH SCORES", 100, 150, 0, 1, 0, 1, 5, 1};
constexpr TableLayout kAccumulatedTable{"ACCUMULATED HIGH SCORES", 350, 400, 5, 6, 9, 10, 14, -1};

// The clean header's line leads the display: the difficulty word moves with
// it, the characters fade in while it moves, and it is the first line to
// have been gone long enough to end the difficulty.
constexpr int kLeadLine = 0;
constexpr int kDifficultyRow = 18;

constexpr const char* kDifficultyWords[kDifficulties] = {"EASY", "MEDIUM", "HARD"};

// A line that has left for more than this many frames ends the difficulty.
constexpr double kLeaving = -100;

// Room for one text: never more characters than its row has fades.
using TextBuffer = char[kFadeColumns + 1];

void FillFades(TitleState& s) {
    for (auto& row : s.charFade)
        for (int32_t& fade : row) fade = 70 + Random() % 70;
}

void ResetLines(TitleState& s) {
    for (int i = 0; i < kScoreLines; ++i) {
        s.lineOffset[i] = ScoreLineStart(i);
        s.lineHold[i] = ScoreLineRest(i);
    }
}

// Draws a text in the large font at a position computed in doubles,
// truncated toward zero, each character with its own fade. However far a
// line has been pushed, the position stays an int.
void DrawText(double x, double y, const char* text, const int32_t* fades) {
    constexpr double kFar = 1e6;
    TextDraw(int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar)), text, kFontLarge, 0,
             fades);
}

// x of a text centred on the screen's middle.
int Centred(const char* text) {
    return 400 - TextWidth(text, kFontLarge) / 2;
}

// One table: its header, then four names and their scores.
void DrawTable(const TitleState& s, const TableLayout& t,
               const char (&names)[kTableEntries][kNameSize],
               const int32_t (&scores)[kTableSlots]) {
    DrawText(Centred(t.header) + t.side * s.lineOffset[t.headerLine], t.headerY, t.header,
             s.charFade[t.headerRow]);
    TextBuffer text;
    for (int i = 0; i < kTableEntries; ++i) {
        const double offset = t.side * s.lineOffset[t.firstLine + i];
        const double y = t.firstY + 40 * i;
        // A stored name may lack its NUL: never read past its ten bytes.
        std::snprintf(text, sizeof text, "%.*s", int(StoredNameLength(names[i])), names[i]);
        DrawText(170 + offset, y, text, s.charFade[t.nameRow + i]);
        std::snprintf(text, sizeof text, "%08d", int(scores[i]));
        DrawText(481 + offset, y, text, s.charFade[t.scoreRow + i]);
    }
}

// Every character fades in while the clean header is still moving, until it
// rests at 40 more than its row; it fades out once the line chosen by its row
// and place has left, so the texts dissolve scattered.
void FadeCharacters(TitleState& s) {
    for (int r = 0; r < kFadeRows; ++r) {
        for (int k = 0; k < kFadeColumns; ++k) {
            int32_t& fade = s.charFade[r][k];
            if (s.lineOffset[kLeadLine] != 0 && fade > r + 40)
                fade -= 2;
            else if (s.lineHold[(r * r + k) % kScoreLines] < 0)
                fade -= 2;
        }
    }
}

// The end of one difficulty's showing: the next one starts from the
// beginning; a display the idle time-out started ends after the hard tables.
void EndDifficulty(World& w, TitleState& s) {
    ResetLines(s);
    s.scoreDifficulty = (ClampDifficulty(s.scoreDifficulty) + 1) % kDifficulties;
    if (s.scoreDifficulty == 0 && s.scoresAuto) {
        s.scoresShown = 0;
        s.lastActivity = TickNow();
        if (TitleInside(s.lastMouseX, s.lastMouseY))
            s.hoverCode = TitleRegionCode(w, s, s.lastMouseX, s.lastMouseY);
    }
    FillFades(s);
}

// Each line eases into place, rests, then accelerates away: the clean lines
// to the left, the accumulated ones to the right.
void MoveLines(World& w, TitleState& s) {
    for (int i = 0; i < kScoreLines; ++i) {
        double& offset = s.lineOffset[i];
        double& hold = s.lineHold[i];
        if (offset > 0) {
            offset = std::max(0.0, offset - (offset + 100) / 20);
        } else if (hold > 0) {
            hold -= 1;
        } else {
            offset += (offset - 100) / 20;
            hold -= 1;
            // The lines after this one already move from their start.
            if (hold < kLeaving) EndDifficulty(w, s);
        }
    }
}

} // namespace

void ScoresReset(TitleState& s) {
    FillFades(s);
    ResetLines(s);
}

void ScoresFrame(World& w, TitleState& s) {
    const int d = ClampDifficulty(s.scoreDifficulty);
    DrawTable(s, kCleanTable, Settings.cleanName[d], Settings.cleanScore[d]);
    DrawTable(s, kAccumulatedTable, Settings.accumulatedName[d], Settings.accumulatedScore[d]);
    // The difficulty drops in from above with the clean header and rises
    // out with it.
    const char* word = kDifficultyWords[d];
    const double fall = s.lineHold[kLeadLine] > 0 ? 1 : -1;
    DrawText(Centred(word), 35 - (s.lineOffset[kLeadLine] / 10) * fall, word,
             s.charFade[kDifficultyRow]);

    FadeCharacters(s);
    MoveLines(w, s);
}

} // namespace sirelle
