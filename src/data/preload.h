// Reading ahead at start-up: while the main thread brings up the window, the
// audio and the music, a worker thread reads the archive's entries the first
// screens need, inflates them and decodes the pictures, in the order they will
// be asked for.
//
// Nothing of this is seen from outside: every entry is still asked for where
// and when it always was, and what it gives (the bytes, a missing entry, a
// damaged picture and its message) is exactly what reading it then would have
// given. A picture that several sheet loads of the start-up draw is decoded
// once and kept until the last of them has drawn it. An entry the main thread
// asks for before the worker got to it is read on the spot.
#pragma once

#include "data/bmp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sirelle {

struct PreloadItem {
    std::string name;
    bool picture = false; // decoded into a PictRecord; otherwise the entry's bytes
    int uses = 1;         // how many times a picture is drawn from the read-ahead
};

// Starts the worker on the plan (the archive must be open). Any earlier
// read-ahead is stopped first.
void PreloadStart(std::vector<PreloadItem> plan);

// Stops the worker (it finishes the entry in hand) and frees whatever was not
// handed out. Safe when nothing runs. Closing the archive calls it.
void PreloadStop();

// An entry of the plan, handed out once: true when the read-ahead held it,
// with *read the outcome (and, on success, the buffer and its size as
// PackReadEntry gives them). False when the entry is not (or no longer) held.
bool PreloadTakeEntry(const char* name, bool* read, uint8_t** outData, size_t* outSize);

// A picture of the plan, lent for one drawing. `held` false: not held, decode
// it from the archive. Otherwise `read` says whether the entry was found, and
// `result` how its decoding went; with Ok, `record` holds its headers and
// `rows` its pixels, both valid until PreloadReturnPicture.
struct PreloadedPicture {
    bool held = false;
    bool read = false;
    PictResult result = PictResult::Ok;
    const PictRecord* record = nullptr;
    PictRows rows;
};
PreloadedPicture PreloadBorrowPicture(const char* name);
// One drawing of a lent picture is done; after its last one it is freed.
void PreloadReturnPicture(const char* name);

} // namespace sirelle
