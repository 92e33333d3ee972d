/*
 * Stands in for the machine without a screen or a sound device. Start-up and window calls answer
 * from config and leave their traces in log, counters and fields, which the driver of a run can
 * read afterwards. Time is virtual: Sleep and Spin move now forward and return at once. Messages
 * come out of queue_, and the hooks onPeek and answer let the driver act in the middle of a run.
 */
#include "platform/headless_platform.h"

#include <cstdio>

namespace sirelle {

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
    // A negative result such as kDisplayModeFailed leaves fullscreen as it was, though the request
    // is logged either way.
    if (config.displayModeResult >= 0) fullscreen = fs;
    return config.displayModeResult;
}

bool HeadlessPlatform::Present(const uint32_t* pixels, bool vs) {
    ++presents;
    // Keeps the pointer, not the pixels: it is good only as long as the caller's buffer lives.
    lastFrame = pixels;
    vsync = vs;
    return true;
}

bool HeadlessPlatform::PeekMessage(Message& out) {
    ++peeks;
    // Runs before the queue is read, so a message the hook queues can be taken by this same call.
    if (onPeek) onPeek();
    return queue_.Pop(out);
}

BoxAnswer HeadlessPlatform::MessageBox(const std::string& text, const std::string& title,
                                       BoxButtons buttons, BoxIcon) {
    log.push_back("MessageBox " + title + ": " + text);
    if (!quiet) std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // The hook decides when set, even if quiet; otherwise a Yes/No box gets Yes.
    if (answer) return answer(text, title, buttons);
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

void HeadlessPlatform::Sleep(uint32_t ms) {
    sleeps.push_back(ms);
    // With now at 100, Sleep(16) makes it 116.
    now += ms;
}

void HeadlessPlatform::Spin() {
    ++spins;
    ++now;
}

bool HeadlessPlatform::OpenAudio() {
    log.push_back("OpenAudio");
    return config.audioDevice;
}

void HeadlessPlatform::CloseAudio() {
    log.push_back("CloseAudio");
}

bool HeadlessPlatform::InitMusic() {
    log.push_back("InitMusic");
    return config.music;
}

void HeadlessPlatform::ShutdownMusic() {
    log.push_back("ShutdownMusic");
}

int HeadlessPlatform::LoadClip(const int16_t*, size_t) {
    // Ids count upwards and ReleaseClip gives none back, so loads return -1 once nextClip_ reaches
    // 256.
    return nextClip_ < 256 ? nextClip_++ : -1;
}

void HeadlessPlatform::PlayClip(int clip) {
    clipsPlayed.push_back(clip);
}

void HeadlessPlatform::StopClip(int) {}

void HeadlessPlatform::ReleaseClip(int) {}

int HeadlessPlatform::LoadPiece(const uint8_t* bytes, size_t size) {
    // A Standard MIDI File begins with its header chunk.
    if (size < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd')
        return -1;
    return nextPiece_ < 64 ? nextPiece_++ : -1;
}

void HeadlessPlatform::PlayPiece(int piece) {
    piecePlaying = piece;
}

void HeadlessPlatform::StopPiece() {
    piecePlaying = -1;
}

void HeadlessPlatform::ReleasePiece(int piece) {
    // Releasing another piece leaves the playing one alone; -1 stands for silence.
    if (piecePlaying == piece) piecePlaying = -1;
}

} // namespace sirelle
