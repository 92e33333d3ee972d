// What the soak checks after each run: the settings file the game saved, the
// state of every dump the script asked for, and across the whole soak that
// the bot reached each screen on each difficulty.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sirelle::soak {

// The saved settings file, byte by byte: its faults, none when it is sound.
std::vector<std::string> CheckSettingsFile(const std::string& path);

// The same rules on the settings as a dump shows them.
std::vector<std::string> CheckSettingsJson(const nlohmann::json& settings);

// What the dumps of runs showed, counted by difficulty and event name
// ("game", "gameover", "continue", ...).
class Tally {
  public:
    // Takes one run's dumps in order; adds their faults to `faults`.
    void AddRun(const std::vector<nlohmann::json>& dumps, std::vector<std::string>& faults);
    int Count(int difficulty, const std::string& event) const;

    // One "difficulty event count" line each.
    std::string Text() const;
    // Reads Text() back; false on a malformed line.
    bool Read(const std::string& text);
    void Merge(const Tally& other);

    // The events every difficulty must show before a soak passes.
    static const std::vector<std::string>& Required();

  private:
    std::map<std::pair<int, std::string>, int> counts_;
    void Add(int d, const std::string& event) { ++counts_[{d, event}]; }
};

} // namespace sirelle::soak
