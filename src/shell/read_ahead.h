// What the start-up reads ahead of time (see data/preload.h): the pictures,
// sounds, music and menu maps that the display set-up, the devices and the
// first screen will ask for, in the order they ask.
#pragma once

#include "shell/startup.h"

namespace sirelle {

// Starts reading ahead for a run whose first screen is `first`. The archive
// must be open.
void StartReadingAhead(FirstScreen first);

} // namespace sirelle
