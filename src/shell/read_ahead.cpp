#include "shell/read_ahead.h"

#include "audio/sound.h"
#include "data/preload.h"

#include <cstdio>

namespace sirelle {

void StartReadingAhead(FirstScreen first) {
    const bool title = first == FirstScreen::Title;
    std::vector<PreloadItem> plan;
    auto picture = [&plan](const char* name, int uses) {
        if (uses > 0) plan.push_back({name, true, uses});
    };
    // The display set-up loads the game's sheets (the title screen is not up
    // yet); the first screen loads its own. B005, B008 and B009 are the same
    // on both, so both loads draw them from one decoding.
    const int gameUses = title ? 1 : 2;
    picture("B002", gameUses);
    picture("B004", gameUses);
    picture("B005", 2);
    picture("B007", gameUses);
    picture("B008", 2);
    picture("B009", 2);
    // Then the music, the effects and the menu maps, as the devices and the
    // resources come up.
    plan.push_back({"D001"});
    plan.push_back({"D002"});
    for (int i = 0; i < kSoundEffectCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "A%03d", i + 1);
        plan.push_back({name});
    }
    plan.push_back({"C001"});
    plan.push_back({"C002"});
    // Last the title screen's own pictures.
    picture("B001", title ? 1 : 0);
    picture("B003", title ? 1 : 0);
    picture("B006", title ? 1 : 0);
    PreloadStart(std::move(plan));
}

} // namespace sirelle
