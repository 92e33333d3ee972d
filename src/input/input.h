// The input object. The mouse and keys reach the game through window
// messages; nothing needs creating, so this always succeeds.
#pragma once

namespace sirelle {

int InitDirectInput();
void ReleaseDirectInput();

} // namespace sirelle
