// Music: the MIDI player and a table of 64 music slots. A slot's index is the
// piece's handle; -1 stands for none. A piece plays once and is not repeated;
// starting one piece stops the one playing.
//
// Every operation returns at once under NoSound or NoMusic (results 0).
#pragma once

namespace sirelle {

constexpr int kMusicSlotCount = 64;
constexpr int kMusicPieceCount = 2;

enum MusicStatus : int {
    kMusicEmpty = 0,
    kMusicLoaded = 1,
    kMusicPlaying = 2,
    kMusicStopped = 3,
};

struct MusicSlot {
    int piece = -1;           // the platform's piece, -1 when the slot holds none
    int status = kMusicEmpty; // MusicStatus
    int index = 0;            // the slot's own index, its handle
};

// The handles of "D001" (title music) and "D002" (game music); -1 until
// loaded, and for a piece that failed to load.
extern int MusicHandles[kMusicPieceCount];
// The handle of the piece last started, -1 when none.
extern int CurrentMusic;

// Makes MIDI music playable (a General MIDI soundfont is needed), empties
// every slot and forgets the current piece. 1 or 0.
int InitDirectMusic();

// Loads the Standard MIDI File entry `name` of the archive into the first
// empty slot. Returns its handle, or -1 when loading fails. The entry's bytes
// are kept in the archive's buffer registry until shutdown.
int LoadMusic(const char* name);

// Stops the current piece and plays this one once from its beginning. 1 when
// started; 0 for a handle outside the table or an empty slot.
int PlayMusic(int handle);
// Stops the piece and forgets the current one. 1 when stopped; 0 for a
// handle outside the table or an empty slot.
int StopMusic(int handle);

// Releases every loaded piece and empties its slot.
void ReleaseAllMusic();
// Stops everything, releases every piece and shuts the MIDI player down.
void ShutdownDirectMusic();

// The slot of a handle, for looking at; a handle outside 0..63 gives an
// empty slot of index -1.
const MusicSlot& GetMusicSlot(int handle);

} // namespace sirelle
