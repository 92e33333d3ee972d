// The title screen's scenery and its high-score display: the sea behind the
// menu, the school of fish, and the tables shown instead of the menu. For now
// each is a placeholder with its final name, called where it belongs; the
// real ones replace them without the title loop changing.
#pragma once

namespace sirelle {

// The animated sea behind the title (drawn while the background option is
// on). For now the plain sea.
void TitleBackground();

// Puts the school of fish in its starting places; every time the title
// screen is set up.
void SchoolInit();
// Moves the school by one frame and draws it.
void SchoolFrame();

// Starts the high-score display from its beginning: on entering the title
// loop and whenever the display starts.
void ScoresReset();
// Draws the high-score display and advances it by one frame. For now it
// draws nothing; a click ends it.
void ScoresFrame();

} // namespace sirelle
