// Runs the headless runner, sirelle-sim, as a separate process, the way
// scenario scripts use it from outside, and reads back what it wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sirelle::test {

struct SimResult {
    int status = -1; // the exit status
    std::string out; // what it printed on stdout
    std::string err; // and on stderr
};

// Runs sirelle-sim with `args` in the current folder; `script` (when not
// empty) is written to a file and passed with --script. TMPDIR is the current
// folder's "tmp", so a temporary home can be seen.
SimResult RunSim(const std::vector<std::string>& args, const std::string& script = {});

// Runs it with --dump and returns the parsed final state; the run must exit 0.
nlohmann::json SimDump(const std::vector<std::string>& args, const std::string& script = {});

nlohmann::json ReadJson(const std::filesystem::path& path);

// Script lines: press and release the left button at (x, y), a frame for
// each message.
std::string Click(int x, int y);
// Script lines: from the title screen into a new game on easy, its first
// level started with the mermaid at rest at (400, 366).
std::string NewEasyGame();

// A PNG the runner wrote, as 0xRRGGBB pixels row by row; empty when it
// cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
Picture ReadPng(const std::string& path);

} // namespace sirelle::test
