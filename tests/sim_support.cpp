/*
 * Runs the sirelle-sim program in a child process and turns what it leaves in the current folder
 * into values a test can check. RunSim writes the script, starts the child and waits for it before
 * reading its output files; SimDump goes through RunSim and then parses the dump. The run counter
 * they share keeps the files of successive runs apart. The script builders only return text for
 * the caller to pass in.
 */
#include "sim_support.h"

#include "test_support.h"

#include <cairo.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sirelle::test {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int gRuns = 0;

} // namespace

SimResult RunSim(const std::vector<std::string>& argsIn, const std::string& script) {
    const std::string tag = "sim-run-" + std::to_string(++gRuns);
    std::vector<std::string> args = argsIn;
    if (!script.empty()) {
        const std::string file = tag + ".sim";
        std::ofstream(file) << script;
        args.insert(args.begin(), {"--script", file});
    }
    fs::create_directories("tmp");
    const std::string outFile = tag + ".out", errFile = tag + ".err";
    const pid_t pid = fork();
    // The child leaves through _exit so that exit handlers and buffered output inherited from the
    // test program are not run or written a second time. A failed redirect or execv shows up as
    // status 127.
    if (pid == 0) {
        std::vector<char*> argv;
        std::string program = SIRELLE_SIM;
        argv.push_back(program.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr))
            _exit(127);
        setenv("TMPDIR", (fs::current_path() / "tmp").c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    SimResult r;
    int wstatus = 0;
    // If fork fails or a signal ends the child, status keeps its initial -1.
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    r.out = ReadText(outFile);
    r.err = ReadText(errFile);
    return r;
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

nlohmann::json SimDump(const std::vector<std::string>& argsIn, const std::string& script) {
    // RunSim increments gRuns itself, so gRuns + 1 is the number it is about to use: final-3.json
    // belongs to sim-run-3.
    const std::string file = "final-" + std::to_string(gRuns + 1) + ".json";
    std::vector<std::string> args = argsIn;
    args.insert(args.end(), {"--dump", file});
    const SimResult r = RunSim(args, script);
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadJson(file);
}

Picture ReadPng(const std::string& path) {
    Picture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        // Rows are stride bytes apart, which can be more than 4 * width. The mask below drops the
        // top byte, so 0xFF102030 becomes 0x102030.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] &
                                   0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return p;
}

std::string Click(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "move " + at + "\nframes 1\ndown " + at + "\nframes 1\nup " + at + "\nframes 1\n";
}

std::string NewEasyGame() {
    // The 40 frames let the level's title reach its hold, where the start button shows and can
    // take the second click.
    return "set CurrentDifficulty 0\nset settings.difficulty 0\nframes 2\n" + Click(426, 283) +
           "frames 40\n" + Click(400, 366) + "frames 2\n";
}

} // namespace sirelle::test
