/*
 * Checks what a run left behind and counts what its dumps showed. The settings are checked twice
 * by the same rules, once from the bytes of the saved file and once from the JSON in each dump.
 * These checks collect their faults as text instead of stopping at the first bad value, so one run
 * can report several. The tally walks a run's dumps in order, keeps a pointer to the previous one
 * to recognise changes between neighbours, and counts events by difficulty. Its text form lets
 * counts be stored, read back and added up over many runs.
 */
#include "checks.h"

#include "data/settings.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace sirelle::soak {

using nlohmann::json;

namespace {

// Taken from the record itself, so the length tests below follow the field; the messages spell the
// size out as 10.
constexpr size_t kNameBytes = sizeof SettingsRecord{}.playerName;

// These names serve both as JSON keys and as the first half of the tally's event names, such as
// optWaves=1, so they must match the strings in Required().
const char* const kOptionNames[4] = {"optWaves", "optBubbles", "optBackground", "optVsync"};

// Each slot is compared with the one before it, so equal neighbours pass. Scores 500, 300, 400,
// 100 give one fault, at slot 2 (300 then 400).
void CheckTable(const std::string& what, const int32_t* scores, // the table's four slots
                std::vector<std::string>& faults) {
    for (int i = 1; i < 4; ++i)
        if (scores[i] > scores[i - 1])
            faults.push_back(what + " is not in descending order at slot " + std::to_string(i) +
                             " (" + std::to_string(scores[i - 1]) + " then " +
                             std::to_string(scores[i]) + ")");
}

// The two tests are independent: level 0 with continues -1 adds two faults.
void CheckRecord(const std::string& what, int32_t level, int32_t continues,
                 std::vector<std::string>& faults) {
    if (level < 1 || level > 50)
        faults.push_back(what + ".levelNumber is " + std::to_string(level) + ", not 1..50");
    if (continues < 0)
        faults.push_back(what + ".continues is " + std::to_string(continues) + ", below 0");
}

// Builds the label for one table entry: Name("cleanName", 2, 1) gives cleanName[2][1].
std::string Name(const char* table, int d, int i) {
    return std::string(table) + "[" + std::to_string(d) + "][" + std::to_string(i) + "]";
}

} // namespace

std::vector<std::string> CheckSettingsFile(const std::string& path) {
    std::vector<std::string> faults;
    std::ifstream in(path, std::ios::binary);
    if (!in) return {"the settings file " + path + " is missing"};
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // This must come before the header test and the copy below, which read the buffer without any
    // bounds check of their own. A file of the wrong size gets this single fault, since its fields
    // could not be placed.
    if (b.size() != size_t(kSettingsFileSize))
        return {"the settings file holds " + std::to_string(b.size()) + " bytes, not 682"};
    if (b[0] != 0xA8 || b[1] != 0x02)
        faults.push_back("the settings file does not begin with A8 02");
    // The record is stored byte for byte as the game holds it.
    SettingsRecord r;
    // The record starts right after the two header bytes, hence the offset of 2.
    std::memcpy(&r, b.data() + 2, sizeof r);

    if (r.windowed != 0 && r.windowed != 1)
        faults.push_back("windowed is " + std::to_string(r.windowed) + ", not 0 or 1");
    if (r.difficulty < 0 || r.difficulty > 2)
        faults.push_back("difficulty is " + std::to_string(r.difficulty) + ", not 0..2");
    // The options are unsigned bytes, so testing for more than 1 is enough; there is no negative
    // case.
    const uint8_t options[4] = {r.optWaves, r.optBubbles, r.optBackground, r.optVsync};
    for (int i = 0; i < 4; ++i)
        if (options[i] > 1)
            faults.push_back(std::string(kOptionNames[i]) + " is " + std::to_string(options[i]) +
                             ", not 0 or 1");
    // Taking the array by reference keeps its length in the type, so a name field of another size
    // would not compile here.
    auto nameEnds = [&](const char(&name)[kNameBytes], const std::string& what) {
        // The search is bounded by the field, so a name without a terminator is reported and not
        // read past its end.
        if (std::memchr(name, 0, kNameBytes) == nullptr)
            faults.push_back(what + " has no NUL in its 10 bytes");
    };
    nameEnds(r.playerName, "playerName");
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 4; ++i) {
            nameEnds(r.accumulatedName[d][i], Name("accumulatedName", d, i));
            nameEnds(r.cleanName[d][i], Name("cleanName", d, i));
        }
        CheckTable("accumulatedScore[" + std::to_string(d) + "]", r.accumulatedScore[d], faults);
        CheckTable("cleanScore[" + std::to_string(d) + "]", r.cleanScore[d], faults);
        CheckRecord("latest[" + std::to_string(d) + "]", r.latest[d].levelNumber,
                    r.latest[d].continues, faults);
        CheckRecord("best[" + std::to_string(d) + "]", r.best[d].levelNumber, r.best[d].continues,
                    faults);
    }
    return faults;
}

// Any missing key or wrong type throws out of the whole block. The faults found up to then are
// kept, one more describes the exception, and the checks after that point are skipped.
std::vector<std::string> CheckSettingsJson(const json& s) {
    std::vector<std::string> faults;
    try {
        const int windowed = s.at("windowed");
        if (windowed != 0 && windowed != 1)
            faults.push_back("windowed is " + std::to_string(windowed) + ", not 0 or 1");
        const int difficulty = s.at("difficulty");
        if (difficulty < 0 || difficulty > 2)
            faults.push_back("difficulty is " + std::to_string(difficulty) + ", not 0..2");
        for (const char* option : kOptionNames)
            if (s.at(option) != 0 && s.at(option) != 1)
                faults.push_back(std::string(option) + " is " + s.at(option).dump() +
                                 ", not 0 or 1");
        // A JSON string has no terminator to look for, so the length stands in for it: 9
        // characters leave room for the NUL in the 10 bytes, 10 do not.
        for (const char* table : {"accumulatedName", "cleanName"})
            for (int d = 0; d < 3; ++d)
                for (int i = 0; i < 4; ++i)
                    if (s.at(table).at(d).at(i).get<std::string>().size() >= kNameBytes)
                        faults.push_back(Name(table, d, i) + " fills its 10 bytes");
        if (s.at("playerName").get<std::string>().size() >= kNameBytes)
            faults.push_back("playerName fills its 10 bytes");
        for (int d = 0; d < 3; ++d) {
            for (const char* table : {"accumulatedScore", "cleanScore"}) {
                int32_t scores[4];
                // Copied into a plain array so that CheckTable serves both the file and the dumps.
                for (int i = 0; i < 4; ++i) scores[i] = s.at(table).at(d).at(i);
                CheckTable(std::string(table) + "[" + std::to_string(d) + "]", scores, faults);
            }
            for (const char* record : {"latest", "best"}) {
                const json& r = s.at(record).at(d);
                CheckRecord(std::string(record) + "[" + std::to_string(d) + "]",
                            r.at("levelNumber"), r.at("continues"), faults);
            }
        }
    } catch (const json::exception& e) {
        faults.push_back(std::string("the dump's settings are not as expected: ") + e.what());
    }
    return faults;
}

// Counts are of dumps, not of occurrences: a game-over menu visible in three dumps adds 3. The
// dumps must be in the order the run wrote them, because several events are found by comparing a
// dump with the one before.
void Tally::AddRun(const std::vector<json>& dumps, std::vector<std::string>& faults) {
    const json* prev = nullptr;
    for (size_t n = 0; n < dumps.size(); ++n) {
        const json& j = dumps[n];
        const std::string where = "dump " + std::to_string(n) + ": ";
        try {
            const std::string screen = j.at("screen");
            const int d = j.at("CurrentDifficulty");
            if (screen != "title" && screen != "game" && screen != "quit")
                faults.push_back(where + "screen is " + screen);
            // A difficulty outside 0..2 would make keys that Read() refuses, so nothing is counted
            // for this dump. It still becomes the previous one, which is why the old difficulty is
            // range-checked again below.
            if (d < 0 || d > 2) {
                faults.push_back(where + "CurrentDifficulty is " + std::to_string(d));
                prev = &j;
                continue;
            }
            for (const std::string& f : CheckSettingsJson(j.at("settings")))
                faults.push_back(where + f);
            const json& s = j.at("settings");
            // The value goes into the event name, so optWaves at 1 counts as optWaves=1. Both
            // settings of a switch are thus tracked as separate events.
            for (const char* option : kOptionNames)
                Add(d, std::string(option) + "=" + s.at(option).dump());
            Add(d, "windowed=" + s.at("windowed").dump());
            // Counted for both sides: a change from 0 to 2 adds one to difficulty 0 and one to
            // difficulty 2.
            if (prev && prev->at("CurrentDifficulty") != d) {
                // Changed: from one difficulty and to another.
                const int was = prev->at("CurrentDifficulty");
                if (was >= 0 && was <= 2) Add(was, "difficulty");
                Add(d, "difficulty");
            }

            if (screen == "title") Add(d, "title");
            if (screen == "game") {
                const json& g = j.at("game");
                const int waiting = g.at("waiting"), dead = g.at("dead"),
                          over = g.at("gameOverMenu"), naming = g.at("nameEntry"),
                          continues = g.at("continues");
                if (continues < 0) faults.push_back(where + "game.continues is below 0");
                if (g.at("score") < 0) faults.push_back(where + "game.score is below 0");
                // Plain play only: a dump taken while waiting, dead or entering a name does not
                // count as game.
                if (!waiting && !dead && !naming) Add(d, "game");
                if (over) Add(d, "gameover");
                if (g.at("gameWon") == 1) Add(d, "victory");
                if (naming) Add(d, "nameentry");
                // Name entry with either timer running is counted as named, on top of the
                // nameentry count above.
                if (naming && (g.at("thankYouTimer") > 0 || g.at("closeTimer") > 0))
                    Add(d, "named");
                // Both neighbours must show the game. A continue is the menu open before and gone
                // now, with the count exactly one higher, for example 2 then 3; closing the menu
                // with any other count is not a continue.
                if (prev && prev->at("screen") == "game") {
                    const json& p = prev->at("game");
                    // Out of the game-over menu and on with the same game.
                    if (p.at("gameOverMenu") == 1 && !over && !dead && !naming &&
                        continues == p.at("continues").get<int>() + 1)
                        Add(d, "continue");
                }
                // Into a game from the title at a section start: only the
                // continue buttons start anywhere but level 1.
                if (prev && prev->at("screen") == "title" && waiting && g.at("levelNumber") >= 5)
                    Add(d, "titlecontinue");
            }
        } catch (const json::exception& e) {
            // Events counted before the exception stay in the tally.
            faults.push_back(where + "not the dump expected: " + e.what());
        }
        // Points into the caller's vector, which stays unchanged during the loop, so no copy of
        // the dump is needed.
        prev = &j;
    }
}

// Looks the key up with find, so asking for an event never seen gives 0 and adds no empty entry.
int Tally::Count(int difficulty, const std::string& event) const {
    const auto it = counts_.find({difficulty, event});
    return it == counts_.end() ? 0 : it->second;
}

// The map is ordered by difficulty and then event, so equal tallies give equal text.
std::string Tally::Text() const {
    std::string text;
    for (const auto& [key, count] : counts_)
        text += std::to_string(key.first) + " " + key.second + " " + std::to_string(count) + "\n";
    return text;
}

// Adds to the counts already held instead of replacing them, and two lines with the same key sum
// up. Empty text is a valid, empty tally. On a malformed line it stops, with the lines before it
// already added.
bool Tally::Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        int d = -1, count = -1;
        std::string event;
        // Fields are split at white space, so an event name must not contain any. A line such as
        // "0 optWaves=1 12" passes; "3 game 1" fails on the difficulty.
        if (!(fields >> d >> event >> count) || d < 0 || d > 2 || count < 0) return false;
        counts_[{d, event}] += count;
    }
    return true;
}

void Tally::Merge(const Tally& other) {
    for (const auto& [key, count] : other.counts_) counts_[key] += count;
}

// Each string must equal one that AddRun builds, character for character, or its count stays 0 and
// the soak cannot pass. The title and victory events are counted but not demanded.
const std::vector<std::string>& Tally::Required() {
    static const std::vector<std::string> events = {
        "game",         "gameover",        "continue",        "titlecontinue", "nameentry",
        "named",        "difficulty",      "optWaves=0",      "optWaves=1",    "optBubbles=0",
        "optBubbles=1", "optBackground=0", "optBackground=1", "optVsync=0",    "optVsync=1",
        "windowed=0",   "windowed=1"};
    return events;
}

} // namespace sirelle::soak
