// The title screen's variables by name, for the state dump and `set`.
#include "state.h"

#include "frontend/title_loop.h"

namespace sirelle {

// state.h declares only the TitleState overload; this one and the next two serve this file alone
// and stand before the records that contain them.
void Describe(sim::Visitor& v, SchoolFish& f) {
    using sim::Field;
    Field(v, "x", f.x);
    Field(v, "y", f.y);
    Field(v, "vx", f.vx);
    Field(v, "vy", f.vy);
    Field(v, "cruise", f.cruise);
    Field(v, "accel", f.accel);
    Field(v, "turnRate", f.turnRate);
    Field(v, "leader", f.leader);
    Field(v, "large", f.large);
    Field(v, "animTimer", f.animTimer);
    Field(v, "animFrame", f.animFrame);
}

void Describe(sim::Visitor& v, SchoolTarget& t) {
    sim::Field(v, "tx", t.tx);
    sim::Field(v, "ty", t.ty);
}

// Adds one level to the path: a fish's fields lie below "school.fish", the target's tx and ty
// below "school.target".
void Describe(sim::Visitor& v, School& s) {
    sim::Field(v, "fish", s.fish);
    sim::Field(v, "target", s.target);
}

// Scripts must write these with the "title." prefix, as only "game." is ever supplied for them: a
// bare `set vy` is tried as "vy" and "game.vy" and fails. While CurrentTitle is null, FindVariable
// accepts them just for checking a script.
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
    Field(v, "charFade", t.charFade);
    Field(v, "spare", t.spare);
    Field(v, "backgroundAlpha", t.backgroundAlpha);
    Field(v, "backgroundBeta", t.backgroundBeta);
    Field(v, "backgroundGamma", t.backgroundGamma);
    Field(v, "backgroundDelta", t.backgroundDelta);
    Field(v, "lineOffset", t.lineOffset);
    Field(v, "lineHold", t.lineHold);
    // Nested, so the x, y and vy of a fish do not clash with the title's own fields of those
    // names.
    Field(v, "school", t.school);
}

} // namespace sirelle
