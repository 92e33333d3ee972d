#include "state.h"

#include "core/process.h"

namespace sirelle {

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
    Field(v, "latest", r.latest);
    Field(v, "best", r.best);
}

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

namespace sim {

void DescribeVariables(Visitor& v) {
    Field(v, "QuitRequested", QuitRequested);
    Field(v, "NoSound", NoSound);
    Field(v, "NoMusic", NoMusic);
    Field(v, "NoInput", NoInput);
    Field(v, "OnTitleScreen", OnTitleScreen);
    Field(v, "WindowedDisplay", WindowedDisplay);
    Field(v, "DontDraw", DontDraw);
    Field(v, "ModeSwitchRequested", ModeSwitchRequested);
    Field(v, "SwitchingMode", SwitchingMode);
    Field(v, "CurrentDifficulty", CurrentDifficulty);
    Field(v, "settings", Settings);
    // The title screen's state ("title") and the game's ("game") join here
    // as those screens are built.
}

bool FindVariable(std::string_view path, Leaf& out, std::string& error) {
    if (FindLeaf(DescribeVariables, path, out, error)) return true;
    std::string inGame;
    if (FindLeaf(DescribeVariables, "game." + std::string(path), out, inGame)) return true;
    return false;
}

const std::vector<ActorTableInfo>& ActorTables() {
    static const std::vector<ActorTableInfo> tables = {
        {"treasure", treasure, kTreasureSlots},
        {"plants", plants, kPlantSlots},
        {"FloaterTable", FloaterTable, kFloaterSlots},
        {"eels", eels, kEelSlots},
        {"shots", shots, kShotSlots},
        {"effects", effects, kEffectSlots},
        {"particles", particles, kParticleSlots},
        {"popups", popups, kPopupSlots},
    };
    return tables;
}

const ActorTableInfo* FindActorTable(std::string_view name) {
    for (const auto& table : ActorTables())
        if (name == table.name) return &table;
    return nullptr;
}

bool FindActorField(Actor& actor, std::string_view path, Leaf& out, std::string& error) {
    return FindLeaf([&](Visitor& v) { Describe(v, actor); }, path, out, error);
}

void DescribeActors(Visitor& v) {
    v.Begin("actors", false);
    for (const auto& table : ActorTables()) {
        v.Begin(table.name, true);
        for (int i = 0; i < table.count; ++i) {
            Actor& actor = table.slots[i];
            if (!actor.active) continue;
            v.Begin(IndexName(size_t(i)), false);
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
