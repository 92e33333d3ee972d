// sirelle-soak: the helper of the soak of whole games (tests/soak/soak.sh).
//
//   sirelle-soak script --data DIR --seed N --difficulty D --frames N
//                       [--settings FILE] [--dumps DIR] --out FILE
//       writes a random script for sirelle-sim and prints the --start it needs
//   sirelle-soak check --settings FILE --dumps DIR [--final FILE] --tally FILE
//       checks a run's saved settings and its dumps, adds what they showed to
//       the tally and prints the frames the run played; exit 1 with the
//       faults on stderr
//   sirelle-soak cover --tally FILE --difficulty D
//       prints the tally; exit 1 when difficulty D missed a screen
#include "bot.h"
#include "checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace sirelle::soak;

namespace {

// Returns 2, so callers can tell a wrong command line from a failed check, which returns 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: sirelle-soak script --data DIR --seed N --difficulty D --frames N "
        "[--settings FILE] [--dumps DIR] --out FILE\n"
        "       sirelle-soak check --settings FILE --dumps DIR [--final FILE] --tally FILE\n"
        "       sirelle-soak cover --tally FILE --difficulty D\n");
    return 2;
}

// --name value pairs after the command.
bool ParseOptions(int argc, char** argv, std::map<std::string, std::string>& options) {
    // Starts after the command and steps by pairs. A name without a value fails, a repeated name
    // keeps its last value, and unknown names are accepted here and simply not looked at later.
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) return false;
        options[name.substr(2)] = argv[i + 1];
    }
    return true;
}

// Accepts the text only when the number uses all of it: "12" passes, "12x" does not. Empty text
// and values out of range make stoll throw, which also ends as false.
bool ToInt(const std::string& text, long long& value) {
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// A file that cannot be opened reads as empty text, not as an error. The callers rely on that:
// empty text is a parse error for a dump but an empty tally for a tally.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int WriteScriptCommand(std::map<std::string, std::string>& o) {
    long long seed = 0, difficulty = 0, frames = 0;
    // Indexing the map with a missing name yields empty text, which ToInt refuses, so seed,
    // difficulty and frames are required without a count test of their own.
    if (!o.count("data") || !o.count("out") || !ToInt(o["seed"], seed) ||
        !ToInt(o["difficulty"], difficulty) || difficulty < 0 || difficulty > 2 ||
        !ToInt(o["frames"], frames) || frames < 1)
        return Usage();
    Places places;
    std::string error;
    if (!LoadPlaces(o["data"], places, error)) {
        std::fprintf(stderr, "sirelle-soak: %s\n", error.c_str());
        return 1;
    }
    BotOptions bot;
    bot.seed = uint64_t(seed);
    bot.difficulty = int(difficulty);
    bot.frames = frames;
    if (o.count("dumps")) bot.dumpDir = o["dumps"];
    // Without a settings file the script is written from the defaults in Known.
    const Known known = o.count("settings") ? ReadKnown(o["settings"], int(difficulty)) : Known{};
    const Script s = WriteScript(bot, places, known);
    std::ofstream out(o["out"], std::ios::binary);
    out << s.text;
    // Output is buffered, so a failed write may only show at the flush; testing the stream earlier
    // could miss it.
    if (!out.flush()) {
        std::fprintf(stderr, "sirelle-soak: cannot write %s\n", o["out"].c_str());
        return 1;
    }
    // The start value is the only thing written to stdout; errors go to stderr, so a calling shell
    // can capture it directly.
    std::printf("%s\n", s.start.c_str());
    return 0;
}

int CheckCommand(std::map<std::string, std::string>& o) {
    if (!o.count("settings") || !o.count("dumps") || !o.count("tally")) return Usage();
    std::vector<std::string> faults;
    for (const std::string& f : CheckSettingsFile(o["settings"]))
        faults.push_back("settings file: " + f);

    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the run is then reported as having no dump unless a final one was given.
    for (const auto& entry : fs::directory_iterator(o["dumps"], ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified and AddRun needs the run's order, so the file names must sort
    // in that order as text: 9.json would come after 10.json, while 09.json comes before it.
    std::sort(files.begin(), files.end());
    // Added after sorting, so the final dump is last whatever its name or folder; its frame is
    // then the one printed below.
    if (o.count("final")) files.push_back(o["final"]);
    std::vector<json> dumps;
    for (const fs::path& file : files) {
        try {
            dumps.push_back(json::parse(ReadText(file.string())));
        } catch (const json::exception& e) {
            // A file that does not parse is left out of the list, so the dump numbers in later
            // messages count only the parsed ones.
            faults.push_back(file.string() + ": not JSON: " + e.what());
        }
    }
    if (dumps.empty()) faults.push_back("the run wrote no dump");

    Tally run;
    run.AddRun(dumps, faults);
    // The frames the run played, for the soak's count.
    if (!dumps.empty() && dumps.back().contains("frame"))
        std::printf("%s\n", dumps.back()["frame"].dump().c_str());
    Tally all;
    // Read before the file is opened for writing, as opening it truncates it. On the first run
    // there is no file yet, and the tally starts empty.
    all.Read(ReadText(o["tally"]));
    all.Merge(run);
    // Written even when the run had faults, so the coverage of a failed run still counts.
    std::ofstream(o["tally"], std::ios::binary) << all.Text();
    for (const std::string& f : faults) std::fprintf(stderr, "sirelle-soak: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}

int CoverCommand(std::map<std::string, std::string>& o) {
    long long difficulty = 0;
    if (!o.count("tally") || !ToInt(o["difficulty"], difficulty) || difficulty < 0 ||
        difficulty > 2)
        return Usage();
    Tally all;
    if (!all.Read(ReadText(o["tally"]))) {
        std::fprintf(stderr, "sirelle-soak: %s is not a tally\n", o["tally"].c_str());
        return 1;
    }
    // A copy, because the table also shows title and victory, which are not required.
    std::vector<std::string> events = Tally::Required();
    for (const char* extra : {"title", "victory"}) events.push_back(extra);
    std::printf("%-16s %8s %8s %8s\n", "dumps showing", "easy", "medium", "hard");
    for (const std::string& e : events)
        std::printf("%-16s %8d %8d %8d\n", e.c_str(), all.Count(0, e), all.Count(1, e),
                    all.Count(2, e));
    std::vector<std::string> missed;
    // The table covers all three difficulties, but only the requested one decides the exit code,
    // so each can be soaked and judged separately.
    for (const std::string& e : Tally::Required())
        if (all.Count(int(difficulty), e) == 0) missed.push_back(e);
    if (missed.empty()) return 0;
    std::string list;
    for (const std::string& e : missed) list += " " + e;
    std::fprintf(stderr, "sirelle-soak: difficulty %lld never showed:%s\n", difficulty,
                 list.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::map<std::string, std::string> options;
    // Options are parsed before the command is looked at, so a broken pair gives the usage text
    // whatever the command.
    if (!ParseOptions(argc, argv, options)) return Usage();
    const std::string command = argv[1];
    if (command == "script") return WriteScriptCommand(options);
    if (command == "check") return CheckCommand(options);
    if (command == "cover") return CoverCommand(options);
    return Usage();
}
