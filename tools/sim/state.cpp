#include "state.h"

#include "core/process.h"
#include "frontend/title_loop.h"
#include "game/game_state.h"

namespace sirelle {

// The strings are script paths, not just labels. The soak bot writes `set
// startSnapshot.levelNumber`, so changing a string here breaks such scripts, while renaming the
// member behind it does not.
void Describe(sim::Visitor& v, ProgressRecord& r) {
    using sim::Field;
    Field(v, "fireInterval", r.fireInterval);
    Field(v, "weapon", r.weapon);
    Field(v, "shotLife", r.shotLife);
    Field(v, "shotsPerVolley", r.shotsPerVolley);
    Field(v, "score", r.score);
    Field(v, "levelNumber", r.levelNumber);
    Field(v, "continues", r.continues);
    Field(v, "attractCharges", r.attractCharges);
    Field(v, "repelCharges", r.repelCharges);
    Field(v, "reserved", r.reserved);
    Field(v, "shotSpeed", r.shotSpeed);
}

void Describe(sim::Visitor& v, SettingsRecord& r) {
    using sim::Field;
    Field(v, "windowTop", r.windowTop);
    Field(v, "windowLeft", r.windowLeft);
    Field(v, "windowed", r.windowed);
    // ReadKnown in the soak bot takes each score table as five 4-byte entries for each of three
    // difficulties: this one starts at byte 12 of the saved record, and 12 + 15 * 4 = 72 is where
    // cleanScore starts. The order of the lines here has no effect on that layout.
    Field(v, "accumulatedScore", r.accumulatedScore);
    Field(v, "cleanScore", r.cleanScore);
    Field(v, "accumulatedName", r.accumulatedName);
    Field(v, "cleanName", r.cleanName);
    Field(v, "playerName", r.playerName);
    Field(v, "optWaves", r.optWaves);
    Field(v, "optBubbles", r.optBubbles);
    Field(v, "optBackground", r.optBackground);
    Field(v, "optVsync", r.optVsync);
    Field(v, "spare1", r.spare1);
    Field(v, "spare2", r.spare2);
    Field(v, "difficulty", r.difficulty);
    // ReadKnown takes latest and best as one 48-byte record per difficulty: latest from byte 392,
    // best from 392 + 3 * 48 = 536, ending at 680. With the two length bytes that makes the 682 it
    // expects of the file.
    Field(v, "latest", r.latest);
    Field(v, "best", r.best);
}

// Numbered names, because state.h marks HitRect as described as a list. The numbers follow left,
// top, right, bottom, so "hitRect.2" is the right edge; reordering them would silently change what
// existing scripts set.
void Describe(sim::Visitor& v, HitRect& r) {
    using sim::Field;
    Field(v, "0", r.left);
    Field(v, "1", r.top);
    Field(v, "2", r.right);
    Field(v, "3", r.bottom);
}

void Describe(sim::Visitor& v, Actor& r) {
    using sim::Field;
    Field(v, "x", r.x);
    Field(v, "y", r.y);
    Field(v, "vx", r.vx);
    Field(v, "vy", r.vy);
    Field(v, "heading", r.heading);
    Field(v, "life", r.life);
    Field(v, "phase", r.phase);
    Field(v, "size", r.size);
    Field(v, "kind", r.kind);
    Field(v, "frame", r.frame);
    Field(v, "frameTimer", r.frameTimer);
    Field(v, "frameDelay", r.frameDelay);
    Field(v, "active", r.active);
    Field(v, "hitRect", r.hitRect);
}

void Describe(sim::Visitor& v, SpriteCell& r) {
    using sim::Field;
    Field(v, "column", r.column);
    Field(v, "row", r.row);
}

void Describe(sim::Visitor& v, LevelStatistics& s) {
    using sim::Field;
    Field(v, "coinsBySize", s.coinsBySize);
    Field(v, "coinsMissed", s.coinsMissed);
    Field(v, "pickupsTaken", s.pickupsTaken);
    Field(v, "pickupsMissed", s.pickupsMissed);
    Field(v, "goodPickupsMissed", s.goodPickupsMissed);
    Field(v, "badFishEscaped", s.badFishEscaped);
    Field(v, "fishKilled", s.fishKilled);
    Field(v, "coinsEarly", s.coinsEarly);
    Field(v, "coinsLate", s.coinsLate);
    Field(v, "diverShots", s.diverShots);
    Field(v, "badPickupsTaken", s.badPickupsTaken);
    Field(v, "framesPlayed", s.framesPlayed);
    Field(v, "framesCentral", s.framesCentral);
    Field(v, "treasureLost", s.treasureLost);
    Field(v, "framesIdle", s.framesIdle);
    Field(v, "framesLeft", s.framesLeft);
    Field(v, "framesRight", s.framesRight);
    Field(v, "framesTop", s.framesTop);
    Field(v, "framesBottom", s.framesBottom);
}

// These names sit under "game." in the dump, but a script may drop the prefix: FindIn tries it
// when the bare name is not found. A new field here must therefore not reuse a name from
// DescribeShared, or the short form would reach the shared variable instead.
void Describe(sim::Visitor& v, Game& g) {
    using sim::Field;
    Field(v, "levelNumber", g.levelNumber);
    Field(v, "score", g.score);
    Field(v, "continues", g.continues);
    Field(v, "fireInterval", g.fireInterval);
    Field(v, "fireCountdown", g.fireCountdown);
    Field(v, "weapon", g.weapon);
    Field(v, "shotLife", g.shotLife);
    Field(v, "shotsPerVolley", g.shotsPerVolley);
    Field(v, "shotSpeed", g.shotSpeed);
    Field(v, "attractCharges", g.attractCharges);
    Field(v, "repelCharges", g.repelCharges);
    // Separate from the live values above: setting levelNumber leaves startSnapshot.levelNumber as
    // it was, which is why the soak bot sets both when it picks a level.
    Field(v, "startSnapshot", g.startSnapshot);
    Field(v, "mermaidX", g.mermaidX);
    Field(v, "mermaidY", g.mermaidY);
    Field(v, "prevMermaidX", g.prevMermaidX);
    Field(v, "prevMermaidY", g.prevMermaidY);
    Field(v, "cursorX", g.cursorX);
    Field(v, "cursorY", g.cursorY);
    Field(v, "mouseOutside", g.mouseOutside);
    Field(v, "facing", g.facing);
    Field(v, "shownFacing", g.shownFacing);
    Field(v, "rawDir", g.rawDir);
    Field(v, "sameDirCount", g.sameDirCount);
    Field(v, "idleCount", g.idleCount);
    Field(v, "swimStep", g.swimStep);
    Field(v, "swimStepTimer", g.swimStepTimer);
    Field(v, "swimCell", g.swimCell);
    Field(v, "mermaidBox", g.mermaidBox);
    Field(v, "diverX", g.diverX);
    Field(v, "diverY", g.diverY);
    Field(v, "diverSpeed", g.diverSpeed);
    Field(v, "diverMaxSpeed", g.diverMaxSpeed);
    Field(v, "diverFacing", g.diverFacing);
    Field(v, "diverFrame", g.diverFrame);
    Field(v, "diverFrameTimer", g.diverFrameTimer);
    Field(v, "turnRightCount", g.turnRightCount);
    Field(v, "turnLeftCount", g.turnLeftCount);
    Field(v, "spare", g.spare);
    Field(v, "diverBoxA", g.diverBoxA);
    Field(v, "diverBoxB", g.diverBoxB);
    Field(v, "clawX", g.clawX);
    Field(v, "clawY", g.clawY);
    Field(v, "deathX", g.deathX);
    Field(v, "deathY", g.deathY);
    Field(v, "waiting", g.waiting);
    Field(v, "dead", g.dead);
    Field(v, "gameOverMenu", g.gameOverMenu);
    Field(v, "nameEntry", g.nameEntry);
    Field(v, "gameWon", g.gameWon);
    Field(v, "scoreTick", g.scoreTick);
    Field(v, "treasureCount", g.treasureCount);
    Field(v, "plantCount", g.plantCount);
    Field(v, "eelCount", g.eelCount);
    Field(v, "coinsThisLevel", g.coinsThisLevel);
    Field(v, "levelTitleTimer", g.levelTitleTimer);
    Field(v, "pickupDue", g.pickupDue);
    Field(v, "perfectSection", g.perfectSection);
    Field(v, "modeActive", g.modeActive);
    Field(v, "modeTimer", g.modeTimer);
    Field(v, "modeTickCounter", g.modeTickCounter);
    Field(v, "modeTickLength", g.modeTickLength);
    Field(v, "shielded", g.shielded);
    Field(v, "hunted", g.hunted);
    Field(v, "peaceful", g.peaceful);
    Field(v, "attractOn", g.attractOn);
    Field(v, "repelOn", g.repelOn);
    Field(v, "cleared", g.cleared);
    Field(v, "modePickupOut", g.modePickupOut);
    Field(v, "plantSinkFree", g.plantSinkFree);
    Field(v, "modeTextTimer", g.modeTextTimer);
    Field(v, "caught", g.caught);
    Field(v, "sinking", g.sinking);
    Field(v, "plantDrag", g.plantDrag);
    Field(v, "creatureX", g.creatureX);
    Field(v, "creatureY", g.creatureY);
    Field(v, "ringCountdown", g.ringCountdown);
    Field(v, "LevelStats", g.LevelStats);
    Field(v, "bonusIndex", g.bonusIndex);
    Field(v, "bonusAmount", g.bonusAmount);
    Field(v, "bonusTextTimer", g.bonusTextTimer);
    Field(v, "bonusPause", g.bonusPause);
    Field(v, "hoveredButton", g.hoveredButton);
    Field(v, "pressedButton", g.pressedButton);
    Field(v, "cursorShown", g.cursorShown);
    Field(v, "bestCleanScore", g.bestCleanScore);
    Field(v, "bestAccumulatedScore", g.bestAccumulatedScore);
    Field(v, "cleanRank", g.cleanRank);
    Field(v, "accumulatedRank", g.accumulatedRank);
    Field(v, "overFade", g.overFade);
    Field(v, "wonFrame", g.wonFrame);
    Field(v, "wonFrameTimer", g.wonFrameTimer);
    Field(v, "nameLength", g.nameLength);
    Field(v, "nameTextTimer", g.nameTextTimer);
    Field(v, "thankYouTimer", g.thankYouTimer);
    Field(v, "closeTimer", g.closeTimer);
    Field(v, "nameCursorFade", g.nameCursorFade);
    Field(v, "glyphIndex", g.glyphIndex);
    Field(v, "glyphCycle", g.glyphCycle);
    Field(v, "speedFactor", g.speedFactor);
    Field(v, "backdropPhase", g.backdropPhase);
    Field(v, "waveClock", g.waveClock);
    Field(v, "backdropCountdown", g.backdropCountdown);
    Field(v, "modeWord", g.modeWord);
    Field(v, "nameBuffer", g.nameBuffer);
}

namespace sim {

namespace {

// The part that exists whichever screen runs. Both describers below start from it, so a shared
// name accepted when a script is checked is also found when it runs.
void DescribeShared(World& w, Visitor& v) {
    Field(v, "QuitRequested", QuitRequested);
    Field(v, "NoSound", NoSound);
    Field(v, "NoMusic", NoMusic);
    Field(v, "NoInput", NoInput);
    Field(v, "OnTitleScreen", OnTitleScreen);
    Field(v, "WindowedDisplay", WindowedDisplay);
    Field(v, "DontDraw", DontDraw);
    Field(v, "ModeSwitchRequested", ModeSwitchRequested);
    Field(v, "SwitchingMode", SwitchingMode);
    // Kept in the World, apart from the difficulty field inside settings. Setting one does not
    // change the other, so the soak bot's prologue sets both.
    Field(v, "CurrentDifficulty", w.difficulty);
    Field(v, "settings", Settings);
}

// Every screen's variables, with stand-ins for the screens not running: what
// a script is checked against before anything runs.
void DescribeEveryScreen(World& w, Visitor& v) {
    static TitleState standInTitle;
    static Game standInGame;
    DescribeShared(w, v);
    Field(v, "title", CurrentTitle ? *CurrentTitle : standInTitle);
    Field(v, "game", CurrentGame ? *CurrentGame : standInGame);
}

// Looks the path up as written, then once more under "game.": "score" fails at the top level and
// is found as "game.score". A top-level name wins over a game variable of the same name. The
// second failure's message goes to inGame and is dropped, so the caller's error speaks of the path
// the script wrote.
template <typename Describer>
bool FindIn(Describer describe, std::string_view path, Leaf& out, std::string& error) {
    if (FindLeaf(describe, path, out, error)) return true;
    std::string inGame;
    return FindLeaf(describe, "game." + std::string(path), out, inGame);
}

} // namespace

// A screen that is not running is left out altogether, with no empty record in its place, so a
// reader of the dump must allow for "title" or "game" being absent.
void DescribeVariables(World& w, Visitor& v) {
    DescribeShared(w, v);
    if (CurrentTitle) Field(v, "title", *CurrentTitle);
    if (CurrentGame) Field(v, "game", *CurrentGame);
}

// Searches the running screens first, so a live variable is always preferred. Only on failure does
// it search every screen, to tell an unknown name from one whose screen is not up: with no game
// running, `set score` gets the "not running" message, while a misspelt name keeps the first
// search's error. Use `out` only after true, since the second search may have filled it before
// false is returned.
bool FindVariable(World& w, std::string_view path, Leaf& out, std::string& error, Screens screens) {
    if (FindIn([&](Visitor& v) { DescribeVariables(w, v); }, path, out, error)) return true;
    std::string elsewhere;
    if (!FindIn([&](Visitor& v) { DescribeEveryScreen(w, v); }, path, out, elsewhere)) return false;
    if (screens == Screens::Every) return true;
    error = Quoted(path) + " belongs to a screen that is not running";
    return false;
}

// Built afresh on each call, but the slots point into w, so writes through them change the live
// actors and the list must not outlive w. Each count must match its array, because DescribeActors
// walks all of it. The order here is the order in the dump.
std::vector<ActorTableInfo> ActorTables(World& w) {
    return {
        {"treasure", w.treasure, kTreasureSlots},
        {"plants", w.plants, kPlantSlots},
        {"FloaterTable", w.FloaterTable, kFloaterSlots},
        {"eels", w.eels, kEelSlots},
        {"shots", w.shots, kShotSlots},
        {"effects", w.effects, kEffectSlots},
        {"particles", w.particles, kParticleSlots},
        {"popups", w.popups, kPopupSlots},
    };
}

std::optional<ActorTableInfo> FindActorTable(World& w, std::string_view name) {
    // The comparison is by content and exact in case: "FloaterTable" matches, "floaterTable" gives
    // nullopt. The entry is returned as a copy, as the list itself ends with the loop.
    for (const auto& table : ActorTables(w))
        if (name == table.name) return table;
    return std::nullopt;
}

// The path starts at the actor itself, with no table or slot in it. Inactive actors are accepted
// too, which lets a script fill a free slot and set its active field.
bool FindActorField(Actor& actor, std::string_view path, Leaf& out, std::string& error) {
    return FindLeaf([&](Visitor& v) { Describe(v, actor); }, path, out, error);
}

// The flag is true only for a table, whose entries are named by index, and each End repeats the
// flag of its Begin. A table with nothing to show still appears, empty.
void DescribeActors(World& w, Visitor& v, bool all) {
    v.Begin("actors", false);
    for (const auto& table : ActorTables(w)) {
        v.Begin(table.name, true);
        for (int i = 0; i < table.count; ++i) {
            Actor& actor = table.slots[i];
            if (!actor.active && !all) continue;
            v.Begin(IndexName(size_t(i)), false);
            // Skipped slots leave gaps, so the entry carries its real index: with only slots 0 and
            // 19 active, the second entry says 19. A copy is passed so that the visitor never
            // holds the loop counter.
            int slot = i;
            Field(v, "slot", slot);
            Describe(v, actor);
            v.End(false);
        }
        v.End(true);
    }
    v.End(false);
}

} // namespace sim
} // namespace sirelle
