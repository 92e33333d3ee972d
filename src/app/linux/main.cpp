// Sirelle: the executable reads its command line, settles where the data and
// the settings are, then hands the real platform to the game.
#include "app/linux/home.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/command_line.h"
#include "shell/kept_recordings.h"
#include "shell/run_log.h"
#include "shell/startup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// Where an installed game's data lies, seen from the executable's folder
// (set by the install rules when the install folders are not the usual ones).
#ifndef SIRELLE_DATA_FROM_BIN
#define SIRELLE_DATA_FROM_BIN "../share/sirelle"
#endif
#ifndef SIRELLE_VERSION
#define SIRELLE_VERSION "unknown"
#endif

namespace {

// What the run prints on stderr still reaches the terminal, and is also
// appended to the run log (up to its limit).
struct RunLogTee {
    std::FILE* log = nullptr;
    size_t written = 0;
};
RunLogTee gTee;

ssize_t WriteToBoth(void* cookie, const char* data, size_t size) {
    auto* tee = static_cast<RunLogTee*>(cookie);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, data + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    if (tee->log && tee->written < sirelle::kRunLogRunBytes) {
        const size_t n = std::min(size, sirelle::kRunLogRunBytes - tee->written);
        std::fwrite(data, 1, n, tee->log);
        std::fflush(tee->log);
        tee->written += n;
    }
    return ssize_t(size);
}

// Starts this run's part of Settings/sirelle.log, in the settings folder
// SettleHome made the working directory. Without it the run goes on.
void StartRunLog() {
    std::error_code ec;
    std::filesystem::create_directories("Settings", ec);
    std::string earlier;
    if (std::ifstream in{sirelle::kRunLogPath, std::ios::binary})
        earlier.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    gTee.log = std::fopen(sirelle::kRunLogPath, "wb");
    if (!gTee.log) return;
    const std::string kept =
        sirelle::RunLogKept(earlier, sirelle::kRunLogEarlierRuns, sirelle::kRunLogEarlierBytes) +
        sirelle::RunLogHeader(SIRELLE_VERSION, std::time(nullptr));
    std::fwrite(kept.data(), 1, kept.size(), gTee.log);
    std::fflush(gTee.log);
    const cookie_io_functions_t io{nullptr, WriteToBoth, nullptr, nullptr};
    if (std::FILE* tee = fopencookie(&gTee, "w", io)) {
        std::setvbuf(tee, nullptr, _IONBF, 0);
        std::fflush(stderr);
        stderr = tee; // glibc's stderr is a variable made to be set
    }
}

// Set while the game runs: a process that ends meanwhile was ended from
// outside the game's own shutdown, typically by Xlib calling exit() when the
// display went away under the game.
bool gGameRunning = false;

void SayWhenEndedFromOutside() {
    if (!gGameRunning) return;
    std::fprintf(stderr, "Sirelle: the game was stopped before its own shutdown (its display went "
                         "away?): this session's settings and scores were not saved; those saved "
                         "before are kept\n");
}

} // namespace

int main(int argc, char** argv) {
    sirelle::RunOptions options;
    const sirelle::CommandLineResult command =
        sirelle::ParseCommandLine(argc, argv, options, SIRELLE_VERSION);
    switch (command.action) {
    case sirelle::CommandAction::Help:
    case sirelle::CommandAction::Version:
        std::printf("%s\n", command.text.c_str());
        return 0;
    case sirelle::CommandAction::Error:
        std::fprintf(stderr, "%s\n", command.text.c_str());
        return 2;
    case sirelle::CommandAction::Run:
    case sirelle::CommandAction::ListRecordings:
        break;
    }
    // A recording named on the command line is where the player was.
    for (std::string* file : {&options.recordFile, &options.replayFile}) {
        std::error_code ec;
        if (!file->empty()) *file = std::filesystem::absolute(*file, ec).string();
    }
    options.gameVersion = SIRELLE_VERSION;
    options.dataFolder = sirelle::SettleHome(SIRELLE_DATA_FROM_BIN);
    if (command.action == sirelle::CommandAction::ListRecordings) {
        std::printf("%s\n", sirelle::KeptRecordingsText(sirelle::kRecordingsFolder).c_str());
        return 0;
    }
    StartRunLog();
    std::atexit(SayWhenEndedFromOutside);
    sirelle::SdlPlatform platform;
    gGameRunning = true;
    const int exitCode = sirelle::RunGame(platform, options);
    gGameRunning = false;
    return exitCode;
}
