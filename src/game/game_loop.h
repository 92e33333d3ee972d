// One game, from its start to its end.
#pragma once

#include "game/world.h"
#include "platform/platform.h"

namespace sirelle {

constexpr int kStartNewGame = 0;
constexpr int kStartLatest = 1;
constexpr int kStartBest = 2;

// Plays one game; returns to the title screen when it ends or QuitRequested.
int GameLoop(World& w, int startType);

// What is drawn over the field at the end of each frame: the texts, the
// buttons and the head-up display. The front end draws them; the shell
// connects it at start-up (without overlays the frame draws none).
class GameOverlays {
  public:
    virtual ~GameOverlays() = default;
    virtual void Draw(World& w) = 0;
};
void SetGameOverlays(GameOverlays* overlays);

// The start of a game: the new game's values, then the start type (a new
// game writes its start into `latest`; a continue loads `latest` or `best`),
// then the first level's field.
void StartGame(World& w, int startType);

// What one message does to the game (the buttons, the mermaid, the charges).
// True when the player has chosen to leave the game.
bool GameHandleMessage(World& w, const Message& m);

// The death of the mermaid takes effect (once, on the frame after it).
void DeathTakesEffect(Game& g);

} // namespace sirelle
