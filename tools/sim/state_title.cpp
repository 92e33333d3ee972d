// The title screen's variables by name, for the state dump and `set`.
#include "state.h"

#include "frontend/title_loop.h"

namespace sirelle {

void Describe(sim::Visitor& v, TitleState& t) {
    using sim::Field;
    Field(v, "hoverCode", t.hoverCode);
    Field(v, "pressCode", t.pressCode);
    Field(v, "optionsShown", t.optionsShown);
    Field(v, "scoresShown", t.scoresShown);
    Field(v, "scoresAuto", t.scoresAuto);
    Field(v, "scoreDifficulty", t.scoreDifficulty);
    Field(v, "lastActivity", t.lastActivity);
    Field(v, "lastMouseX", t.lastMouseX);
    Field(v, "lastMouseY", t.lastMouseY);
    Field(v, "x", t.x);
    Field(v, "y", t.y);
    Field(v, "vy", t.vy);
    Field(v, "swayP", t.swayP);
    Field(v, "swayQ", t.swayQ);
    Field(v, "reflectionPhase", t.reflectionPhase);
    Field(v, "bodyFrame", t.bodyFrame);
    Field(v, "bodyTimer", t.bodyTimer);
    Field(v, "pieceFrame", t.pieceFrame);
    Field(v, "pieceTimer", t.pieceTimer);
    Field(v, "strokeStep", t.strokeStep);
    Field(v, "strokeTimer", t.strokeTimer);
    Field(v, "blinkOn", t.blinkOn);
    Field(v, "blinkStep", t.blinkStep);
    Field(v, "blinkTimer", t.blinkTimer);
    Field(v, "backgroundCounter", t.backgroundCounter);
}

} // namespace sirelle
