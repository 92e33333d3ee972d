// Sound effects: the audio device, a table of 256 sound slots, the WAV loader
// and playing. A slot's index is the sound's handle; -1 stands for no sound.
// Every sound is a static clip of 11025 Hz mono 16-bit samples that plays once;
// playing a sound that is still playing restarts it, different sounds overlap.
//
// Every operation returns at once under NoSound (results 0).
#pragma once

namespace sirelle {

constexpr int kSoundSlotCount = 256;
constexpr int kSoundEffectCount = 15;

struct SoundSlot {
    int clip = -1; // the platform's clip, -1 when the slot holds none
    int inUse = 0; // set once a load got as far as the samples; never cleared
    int index = 0; // the slot's own index, its handle
};

// The handles of the effects "A001" to "A015", in that order; -1 until
// loaded, and for an effect that failed to load.
extern int SoundHandles[kSoundEffectCount];

// Opens the audio device on the first call after start or shutdown; 0 when
// there is none. Every call stops and releases any loaded sound and empties
// every slot. 1 on success.
int InitDirectSound();

// Loads the WAV entry `name` of the archive into the first slot not yet in
// use. Returns its handle, or -1 when loading fails. `flags` are kept for the
// callers; the game passes 0 and nothing reads them.
int DSound_Load_WAV(const char* name, int flags);

// Plays the sound once from its start. A handle outside the table or a slot
// without a sound does nothing. 1.
int PlaySound(int handle);
// The fifteen effects by what they mean; the value n is the archive's entry
// "A00n".
enum class Sfx : int {
    Click = 1,           // a button pressed; a letter of a name caught
    Coin = 2,            // a coin caught
    Burst = 3,           // a bad fish destroyed
    PickUp = 4,          // a pick-up caught
    ClawsCatch = 5,      // the claws close on her
    TreasureLost = 6,    // the diver takes a treasure coin
    NextLevel = 7,       // a level of the section is done
    SectionComplete = 8, // a section is done
    DiverHit = 9,        // a shot strikes the diver
    Cry = 10,            // she is killed by an eel or a bad fish; the creature's cry
    Bang = 11,           // the bomb
    Victory = 12,        // the last level is won
    DiverKill = 13,      // the diver catches her
    PlantKill = 14,      // a plant catches her
    Charge = 15,         // a charge is spent
};
// Plays effect number n, the archive's entry "A00n" (1..15); any other number
// plays nothing.
void PlayEffect(int n);
inline void PlayEffect(Sfx s) {
    PlayEffect(int(s));
}
// Stops the sound; it starts from its beginning next time. 1.
int StopSound(int handle);

void StopAllSounds();
// Stops and releases every loaded sound; the slots stay in use.
void ReleaseAllSounds();
// Stops and releases everything and closes the device.
void ShutdownDirectSound();

// The slot of a handle, for looking at; a handle outside 0..255 gives an
// empty slot of index -1.
const SoundSlot& GetSoundSlot(int handle);

} // namespace sirelle
