/*
 * Decides what becomes of a session's recording when the session ends, and lists the recordings
 * that were kept. NewTableEntry compares the settings from before and after for the best new
 * score; KeepSession takes its answer with the policy, deletes or renames the file, thins out the
 * folder and rewrites names.cfg. The listing later puts file names, recordings and names.cfg
 * together again. The file name is the format they share: KeptRecordingName writes it, and
 * IsKeptName and ListKeptRecordings read it with the same pattern, so the three have to change
 * together.
 */
#include "shell/kept_recordings.h"

#include "data/config_file.h"
#include "platform/storage.h"
#include "shell/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sirelle {

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be listed counts as an empty one, and anything gathered before the
    // failure is dropped.
    if (!Files().ListFolder(folder, names)) names.clear();
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// It lies among the recordings, but without the .rec ending IsKeptName refuses it, so it is
// neither listed nor thinned out.
constexpr const char* kNamesFile = "names.cfg";

struct Entry {
    int32_t score;
    std::string name;
    // Score and name both count, so a known name with a new score is a new entry.
    bool operator==(const Entry&) const = default;
};

std::string StoredName(const char (&field)[kNameSize]) {
    // A name that fills its whole field has no closing zero, so the length is bounded by the
    // field.
    return std::string(field, strnlen(field, kNameSize));
}

// A table's named entries, best first.
std::vector<Entry> TableOf(const int32_t (&scores)[kTableSlots],
                           const char (&names)[kTableEntries][kNameSize]) {
    std::vector<Entry> t;
    // The score array has its own size, kTableSlots; only the slots that have a name beside them
    // are read.
    for (int i = 0; i < kTableEntries; ++i) t.push_back({scores[i], StoredName(names[i])});
    return t;
}

// The best entry of `after` that `before` does not hold (as many times).
bool NewIn(std::vector<Entry> before, const std::vector<Entry>& after, Entry& out) {
    // The copy of before is used up: each match is struck out, so it can excuse only one entry.
    // With "500 A" once before and twice after, the second one is new. When nothing is new, out is
    // left as it was.
    bool found = false;
    for (const Entry& e : after) {
        const auto it = std::find(before.begin(), before.end(), e);
        if (it != before.end()) {
            before.erase(it);
            continue;
        }
        if (!found || e.score > out.score) out = e;
        found = true;
    }
    return found;
}

bool IsKeptName(const std::string& name) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    char word[16] = {};
    // The length is tested first, so that size() - 4 cannot wrap below zero. All eight fields must
    // be read, but what follows the score is not looked at, so a numbered name such as
    // "20270104-193012-medium-41250-2.rec" passes too. The word's limit of 15 leaves a place for
    // its closing zero.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".rec") == 0 &&
           std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d-%15[a-z0-9]-%d", &y, &mo, &d, &h, &mi, &s,
                       word, &n) == 8;
}

} // namespace

TableEntry NewTableEntry(const SettingsRecord& before, const SettingsRecord& after) {
    TableEntry best;
    for (int d = 0; d < kDifficulties; ++d) {
        Entry e{};
        const bool accumulated =
            NewIn(TableOf(before.accumulatedScore[d], before.accumulatedName[d]),
                  TableOf(after.accumulatedScore[d], after.accumulatedName[d]), e);
        Entry c{};
        const bool clean = NewIn(TableOf(before.cleanScore[d], before.cleanName[d]),
                                 TableOf(after.cleanScore[d], after.cleanName[d]), c);
        for (const auto& [is, entry] : {std::pair{accumulated, e}, std::pair{clean, c}}) {
            // Only a higher score replaces the best so far. Of equal ones the first met stays: the
            // lower difficulty, and within one difficulty the accumulated table before the clean
            // one. Testing best.entered lets the first entry in even with a score of 0.
            if (!is || (best.entered && entry.score <= best.score)) continue;
            best = TableEntry{true, d, entry.score, entry.name};
        }
    }
    return best;
}

std::string DifficultyWord(int difficulty) {
    // The words have to fit the name pattern, which takes up to 15 characters out of a to z and 0
    // to 9.
    static constexpr const char* kWords[kDifficulties] = {"easy", "medium", "hard"};
    return difficulty >= 0 && difficulty < kDifficulties ? kWords[difficulty]
                                                         : std::to_string(difficulty);
}

std::string KeptRecordingName(std::time_t when, int difficulty, int32_t score) {
    // These zeros stay when the time cannot be converted; they have the stamp's shape, so the name
    // is still recognised as a kept recording.
    char stamp[32] = "00000000-000000";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    return std::string(stamp) + "-" + DifficultyWord(difficulty) + "-" +
           std::to_string(std::max<int32_t>(score, 0)) + ".rec";
}

std::string KeepSession(const std::string& part, const std::string& folder, KeepRecordings policy,
                        const TableEntry& entry, int difficulty, int32_t score, std::time_t when) {
    Storage& files = Files();
    // With Best, a session that entered no table goes the same way as with None.
    const bool keep =
        policy == KeepRecordings::All || (policy == KeepRecordings::Best && entry.entered);
    if (!keep) {
        files.Remove(part);
        return {};
    }
    // The file is named after the entry that earned its place, which may differ from the score and
    // difficulty the caller passed.
    if (entry.entered) {
        difficulty = entry.difficulty;
        score = entry.score;
    }
    const std::vector<std::string> there = Names(folder);
    const std::string base = KeptRecordingName(when, difficulty, score);
    // The number goes in before the ending, so "...-41250.rec" is followed by "...-41250-2.rec",
    // and so on up to 99.
    std::string name = base;
    // Two sessions ended in the same second: the second gets a number.
    for (int n = 2; Holds(there, name) && n < 100; ++n)
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".rec";
    const std::string kept = folder + "/" + name;
    // A recording that cannot be moved is deleted, and the caller gets the same empty path as for
    // one not wanted. The message comes first, while errno still belongs to the move.
    if (!files.Replace(part, kept)) {
        std::fprintf(stderr, "Sirelle: cannot keep the recording %s as %s: %s\n", part.c_str(),
                     kept.c_str(), std::strerror(errno));
        files.Remove(part);
        return {};
    }
    // Listed again, so that the file just moved in is among them.
    std::vector<std::string> now = Names(folder);
    if (policy == KeepRecordings::All) {
        std::vector<std::string> all;
        for (const std::string& f : now)
            if (IsKeptName(f)) all.push_back(f);
        std::sort(all.begin(), all.end()); // by date and time
        // Written as a sum because all.size() - kMostKeptRecordings would wrap with fewer than 50
        // files. With 52 files, numbers 0 and 1 go; with 50, none.
        for (size_t i = 0; i + kMostKeptRecordings < all.size(); ++i)
            files.Remove(folder + "/" + all[i]);
        now = Names(folder);
    }
    // The names entered, of the recordings there are.
    const std::string namesPath = folder + "/" + kNamesFile;
    // The names are built anew from the old ones whose files are still there, so entries for
    // deleted recordings drop out.
    ConfigFile old, names;
    old.Load(namesPath);
    for (const std::string& key : old.Keys())
        if (const std::string* v = old.Get(key); v && Holds(now, key)) names.Set(key, *v);
    if (entry.entered) names.Set(name, entry.name);
    // An existing file is rewritten even when no names are left, which clears it; without names
    // and without a file, none is made.
    if (!names.Keys().empty() || Holds(now, kNamesFile)) names.Save(namesPath);
    return kept;
}

std::vector<KeptRecording> ListKeptRecordings(const std::string& folder) {
    std::vector<KeptRecording> list;
    ConfigFile names;
    names.Load(folder + "/" + kNamesFile);
    for (const std::string& file : Names(folder)) {
        if (!IsKeptName(file)) continue;
        KeptRecording k;
        k.file = file;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, score = 0;
        char word[16] = {};
        // The count of fields read needs no check here, since IsKeptName has just matched the same
        // pattern.
        std::sscanf(file.c_str(), "%4d%2d%2d-%2d%2d%2d-%15[a-z0-9]-%d", &y, &mo, &d, &h, &mi, &s,
                    word, &score);
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
        k.when = when;
        k.difficulty = word;
        k.score = score;
        Recording r;
        std::string error;
        // A file that cannot be read stays in the list with its reason; the date, difficulty and
        // score come from its name, while frames and length stay 0.
        if (!ReadRecordingFile(folder + "/" + file, r, error)) {
            k.problem = error;
        } else {
            k.frames = r.framesRecorded;
            bool first = true;
            uint64_t from = 0, to = 0;
            // The length runs from the first clock reading to the last, whichever of the two kinds
            // they are: 1000, 1016 and 61000 give 60000 ms. Without any reading it is 0.
            for (const RecordingEvent& e : r.events) {
                if (e.kind != RecordingEvent::Kind::Tick &&
                    e.kind != RecordingEvent::Kind::WaitTick)
                    continue;
                if (first) from = e.value;
                first = false;
                to = e.value;
            }
            k.lengthMs = to - from;
            SettingsRecord start{};
            // The header keeps the settings as raw bytes, so they are copied into a record before
            // its fields are read.
            std::memcpy(&start, r.header.settings, sizeof start);
            k.name = StoredName(start.playerName);
        }
        // The name entered in a table, where one was noted, takes the place of the one the
        // settings held at the start.
        if (const std::string* entered = names.Get(file)) k.name = *entered;
        list.push_back(k);
    }
    // The date and time lead the name in fixed-width digits, so the order of the names is the
    // order in time.
    std::sort(list.begin(), list.end(),
              [](const KeptRecording& a, const KeptRecording& b) { return a.file < b.file; });
    return list;
}

std::string KeptRecordingsText(const std::string& folder) {
    const std::vector<KeptRecording> list = ListKeptRecordings(folder);
    if (list.empty()) return "No kept recordings in " + folder + ".";
    std::string out = "Kept recordings in " + folder + " (sirelle --replay FILE plays one):\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-19s  %-10s %8s  %-9s %8s  %s", "date", "difficulty",
                  "score", "name", "length", "file");
    out += line;
    for (const KeptRecording& k : list) {
        char length[32];
        // Minutes and seconds: 125000 ms give "2:05". The frames' count is not shown.
        if (k.problem.empty())
            std::snprintf(length, sizeof length, "%llu:%02llu",
                          (unsigned long long)(k.lengthMs / 60000),
                          (unsigned long long)(k.lengthMs / 1000 % 60));
        else
            std::snprintf(length, sizeof length, "?");
        // Each row brings its own newline in front, so the text ends without one. The reason for
        // an unreadable file is added outside the buffer, so its 256 bytes do not cut it short.
        std::snprintf(line, sizeof line, "\n%-19s  %-10s %8d  %-9s %8s  %s", k.when.c_str(),
                      k.difficulty.c_str(), k.score, k.name.c_str(), length, k.file.c_str());
        out += line;
        if (!k.problem.empty()) out += " (unreadable: " + k.problem + ")";
    }
    return out;
}

} // namespace sirelle
