// The title screen.
#pragma once

namespace sirelle {

// Runs the title screen, starting games from it, until QuitRequested.
int TitleLoop();

} // namespace sirelle
