#include "frontend/title_screen_parts.h"

#include "gfx/display.h"
#include "gfx/surface.h"
#include "platform/platform.h"

namespace sirelle {

void TitleBackground() {
    FillRect(0, 0, kFrameWidth, kFrameHeight, kFlatSea, BackBuffer);
}

void SchoolInit() {}

void SchoolFrame() {}

void ScoresReset() {}

void ScoresFrame() {}

} // namespace sirelle
