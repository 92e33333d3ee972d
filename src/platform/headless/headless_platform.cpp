/*
 * Stands in for a real machine by recording calls and answering from config, so a driver can
 * replay a run and look at what happened. Sleep and Spin move the virtual clock and then let the
 * music catch up with it. PeekMessage moves the pointer by the time that passed and takes the next
 * message from the queue shared by pushed messages, keys and pad. Clips and pieces are kept under
 * small ids that are used again once released.
 */
#include "platform/headless/headless_platform.h"

#include <cstdio>

namespace sirelle {

namespace {

// As many clips and pieces as the real platform holds.
constexpr int kClipIds = 256;
constexpr int kPieceIds = 64;

// The lowest id below `limit` that is not a key of `used`, or -1.
template <typename Container> int LowestFree(const Container& used, int limit) {
    // With ids 0, 1 and 3 in use this gives 2; with all below limit taken, -1, which the loaders
    // pass on as their failure.
    for (int id = 0; id < limit; ++id)
        if (!used.count(id)) return id;
    return -1;
}

} // namespace

bool HeadlessPlatform::InitVideo() {
    log.push_back("InitVideo");
    return config.video;
}

bool HeadlessPlatform::InitAudioBackend() {
    log.push_back("InitAudioBackend");
    return config.audioBackend;
}

void HeadlessPlatform::Shutdown() {
    log.push_back("Shutdown");
}

bool HeadlessPlatform::CreateGameWindow(const char* title) {
    log.push_back(std::string("CreateGameWindow ") + title);
    return config.window;
}

void HeadlessPlatform::ShowGameWindow(bool show) {
    windowShown = show;
    log.push_back(show ? "ShowGameWindow 1" : "ShowGameWindow 0");
}

void HeadlessPlatform::SetClientPosition(int x, int y) {
    clientX = x;
    clientY = y;
    log.push_back("SetClientPosition " + std::to_string(x) + "," + std::to_string(y));
}

int HeadlessPlatform::SetDisplayMode(bool fs) {
    log.push_back(fs ? "SetDisplayMode 1" : "SetDisplayMode 0");
    // A negative result stands for a refused change, so the old mode stays recorded.
    if (config.displayModeResult >= 0) fullscreen = fs;
    return config.displayModeResult;
}

bool HeadlessPlatform::Present(const uint32_t* pixels, bool vs) {
    ++presents;
    // Only the address is kept, so lastFrame shows whatever the caller draws there later; copy the
    // pixels in onPresent to keep a frame.
    lastFrame = pixels;
    vsync = vs;
    if (onPresent) onPresent(pixels);
    return true;
}

void HeadlessPlatform::Push(const Message& m) {
    // Moves the pointer to the place packed in lParam, so later keys and sticks go on from there.
    // MouseAt clamps its own copy, while the message is passed to the queue with its coordinates
    // unchanged.
    if (IsPointerMessage(m.kind))
        pointer.MouseAt(LowWordSigned(m.lParam), HighWordSigned(m.lParam));
    queue_.Push(m);
}

bool HeadlessPlatform::PeekMessage(Message& out) {
    ++peeks;
    // Runs first so that what it pushes, and any change it makes to now, already counts for the
    // Step and Pop below.
    if (onPeek) onPeek();
    pointer.Step(now, queue_);
    lastPeekTook = queue_.Pop(out);
    if (lastPeekTook) lastTaken = out;
    return lastPeekTook;
}

BoxAnswer HeadlessPlatform::MessageBox(const std::string& text, const std::string& title,
                                       BoxButtons buttons, BoxIcon) {
    log.push_back("MessageBox " + title + ": " + text);
    if (!quiet) std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (answer) return answer(text, title, buttons);
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

void HeadlessPlatform::Sleep(uint32_t ms) {
    sleeps.push_back(ms);
    // The clock must move before AdvanceMusic, which compares the piece's start with now.
    now += ms;
    AdvanceMusic();
}

void HeadlessPlatform::Spin() {
    ++spins;
    ++now;
    AdvanceMusic();
}

void HeadlessPlatform::AdvanceMusic() {
    const uint64_t length = config.pieceLengthMs;
    if (piecePlaying < 0 || length == 0) return;
    // One long sleep can pass several ends. With a length of 1000, a start at 0 and now at 2500, a
    // repeating piece starts twice more and pieceStartedMs ends at 2000.
    while (piecePlaying >= 0 && now - pieceStartedMs >= length) {
        if (!musicRepeat) {
            piecePlaying = -1;
            break;
        }
        // Adds the length instead of taking now, so the time already played of the next round is
        // not lost.
        pieceStartedMs += length;
        ++pieceStarts;
        log.push_back("PieceRepeats " + std::to_string(piecePlaying));
    }
}

void HeadlessPlatform::SetWindowSize(ScaleSize size) {
    windowSize = size;
    log.push_back("SetWindowSize " + std::to_string(size.w) + "x" + std::to_string(size.h));
}

bool HeadlessPlatform::OpenAudio() {
    log.push_back("OpenAudio");
    audioOpen = config.audioDevice;
    return audioOpen;
}

void HeadlessPlatform::CloseAudio() {
    log.push_back("CloseAudio");
    // Closing the device drops every clip and piece still loaded on it.
    audioOpen = false;
    // The records of what was played, clipsPlayed, clipStarts and pieceStarts, outlast the device.
    clips.clear();
    clipsSounding.clear();
    pieces.clear();
    piecePlaying = -1;
}

bool HeadlessPlatform::InitMusic() {
    log.push_back("InitMusic");
    return config.music;
}

void HeadlessPlatform::ShutdownMusic() {
    log.push_back("ShutdownMusic");
}

int HeadlessPlatform::LoadClip(const int16_t* samples, size_t count) {
    // Null is accepted with a count of 0, which loads an empty clip that still takes an id.
    if (!audioOpen || (!samples && count > 0)) return -1;
    // The lowest free id, as the real mixer's channels are handed out.
    const int id = LowestFree(clips, kClipIds);
    if (id >= 0) clips[id].assign(samples, samples + count);
    return id;
}

void HeadlessPlatform::PlayClip(int clip) {
    if (!clips.count(clip)) return;
    clipsPlayed.push_back(clip);
    clipsSounding.insert(clip); // already sounding: the one voice starts over
    ++clipStarts[clip];
}

void HeadlessPlatform::StopClip(int clip) {
    clipsSounding.erase(clip);
}

void HeadlessPlatform::ReleaseClip(int clip) {
    clipsSounding.erase(clip);
    // clipStarts keeps its count, so a clip loaded later under the same id adds to it.
    clips.erase(clip);
}

int HeadlessPlatform::LoadPiece(const uint8_t* bytes, size_t size) {
    // The null test has to come before the header bytes are read.
    if (!audioOpen || !bytes) return -1;
    // A Standard MIDI File begins with its header chunk.
    if (size < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd')
        return -1;
    const int id = LowestFree(pieces, kPieceIds);
    if (id >= 0) pieces.insert(id);
    return id;
}

void HeadlessPlatform::PlayPiece(int piece) {
    if (!pieces.count(piece)) return;
    // Only one piece plays at a time: a new one replaces the last, and playing the same one again
    // restarts its time.
    piecePlaying = piece;
    pieceStartedMs = now;
    ++pieceStarts;
}

void HeadlessPlatform::StopPiece() {
    piecePlaying = -1;
}

void HeadlessPlatform::ReleasePiece(int piece) {
    // Releasing a piece that is not the one playing leaves the music running.
    if (piecePlaying == piece) piecePlaying = -1;
    pieces.erase(piece);
}

} // namespace sirelle
