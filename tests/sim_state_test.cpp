// The runner's names for the game's variables: every field of a record is
// named, and every name the dump shows is one `set` accepts.
#include "fields.h"
#include "state.h"

#include "frontend/title_loop.h"

#include <cstring>
#include <gtest/gtest.h>

namespace sirelle {
namespace {

using sim::Leaf;
using sim::Visitor;

// Collects every variable with its dotted path.
class PathCollector final : public Visitor {
  public:
    // leaf.p points into the record that was described, so an entry is of use only while that
    // record lives.
    struct Entry {
        std::string path;
        Leaf leaf;
    };
    std::vector<Entry> entries;

    void Value(std::string_view name, Leaf leaf) override {
        entries.push_back({Prefix() + std::string(name), leaf});
    }
    // Begin and End have to come in pairs: End drops the innermost name, and popping an empty list
    // is undefined. Inside settings, latest and 1, the names give the prefix "settings.latest.1."
    // and Value adds the last part.
    void Begin(std::string_view name, bool) override { names_.emplace_back(name); }
    void End(bool) override { names_.pop_back(); }

  private:
    std::vector<std::string> names_;
    std::string Prefix() const {
        std::string p;
        for (const auto& n : names_) p += n + ".";
        return p;
    }
};

// Bytes of a record that no named variable covers.
template <typename T> size_t UnnamedBytes(T& record) {
    // Every byte starts as 0xA5, the named variables are then zeroed through their leaves, and
    // whatever is still non-zero was not named. The record's old contents are lost, and since they
    // are never read, callers can pass an uninitialised one.
    std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
    PathCollector c;
    Describe(c, record);
    for (const auto& e : c.entries) std::memset(e.leaf.p, 0, e.leaf.size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    size_t left = 0;
    for (size_t i = 0; i < sizeof record; ++i) left += bytes[i] != 0;
    return left;
}

TEST(SimState, EveryFieldOfTheRecordsIsNamed) {
    SettingsRecord settings;
    EXPECT_EQ(UnnamedBytes(settings), 0u); // the stored record has no padding
    ProgressRecord progress;
    EXPECT_EQ(UnnamedBytes(progress), 0u);
    // The actor record has only the padding before its rectangle.
    Actor actor;
    // active takes one byte, so the gap up to hitRect is the difference of the two offsets less
    // one.
    EXPECT_EQ(UnnamedBytes(actor), offsetof(Actor, hitRect) - offsetof(Actor, active) - 1);
    Game game;
    EXPECT_EQ(UnnamedBytes(game), 0u);
    TitleState title;
    EXPECT_EQ(UnnamedBytes(title), 0u);
}

TEST(SimState, EveryDumpedVariableIsFoundByItsPath) {
    World w{};
    PathCollector all;
    sim::DescribeVariables(w, all);
    // A nearly empty list would let the loop below pass while checking next to nothing.
    ASSERT_GT(all.entries.size(), 100u);
    for (const auto& e : all.entries) {
        Leaf found;
        std::string error;
        ASSERT_TRUE(sim::FindVariable(w, e.path, found, error)) << e.path << ": " << error;
        // Comparing addresses also catches two variables that share a path: the lookup can return
        // only one of them, so the other's entry would fail here.
        EXPECT_EQ(found.p, e.leaf.p) << e.path;
        EXPECT_EQ(found.type, e.leaf.type) << e.path;
    }
    Actor actor{};
    PathCollector fields;
    Describe(fields, actor);
    for (const auto& e : fields.entries) {
        Leaf found;
        std::string error;
        ASSERT_TRUE(sim::FindActorField(actor, e.path, found, error)) << e.path;
        EXPECT_EQ(found.p, e.leaf.p) << e.path;
    }
}

TEST(SimState, PathsThatAreNotOneVariable) {
    World w{};
    struct Case {
        const char* path;
        const char* why;
    };
    // The messages separate a path that stops at a group from one that leads nowhere. latest has
    // entries 0 to 2, so 7 is past its end, and an empty part between two dots is not skipped.
    const Case cases[] = {
        {"settings", "record or a list"},
        {"settings.latest.1", "record or a list"},
        {"settings.latest.1.nothing", "no variable"},
        {"settings.latest.7.score", "no variable"},
        {"settings.playerName.0", "no variable"}, // a text is one variable
        {"latest.0.score", "no variable"},        // settings fields keep their prefix
        {"", "no variable"},
        {"settings..difficulty", "no variable"},
        {"CurrentDifficulty.x", "no variable"},
    };
    for (const auto& c : cases) {
        Leaf leaf;
        std::string error;
        EXPECT_FALSE(sim::FindVariable(w, c.path, leaf, error)) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    }
}

TEST(SimState, ValuesAreCheckedAgainstTheirVariable) {
    World w{};
    struct Case {
        const char* path;
        const char* text;
        bool ok;
    };
    // Many values sit at the edge of their type: 255 is the largest byte, 2147483648 is one above
    // the largest 32-bit integer, and nine characters plus the NUL fill the 10-byte name. An empty
    // string is refused for a number but is a valid text.
    const Case cases[] = {
        {"settings.optWaves", "255", true},
        {"settings.optWaves", "256", false},
        {"settings.optWaves", "-1", false},
        {"settings.difficulty", "-2147483648", true},
        {"settings.difficulty", "2147483648", false},
        {"settings.difficulty", "+7", true},
        {"settings.difficulty", "7 ", false},
        {"settings.difficulty", "", false},
        {"settings.latest.0.shotSpeed", "-2.5e1", true},
        {"settings.latest.0.shotSpeed", "inf", false},
        {"settings.latest.0.shotSpeed", "nan", false},
        {"settings.playerName", "123456789", true},
        {"settings.playerName", "1234567890", false},
        {"settings.playerName", "", true},
    };
    for (const auto& c : cases) {
        Leaf leaf;
        std::string error;
        ASSERT_TRUE(sim::FindVariable(w, c.path, leaf, error)) << c.path;
        EXPECT_EQ(sim::ParseLeaf(leaf, c.text, error), c.ok) << c.path << " " << c.text;
    }
    // A refused value leaves the variable as it was; text is NUL-padded.
    Settings = SettingsRecord{};
    Leaf name;
    std::string error;
    ASSERT_TRUE(sim::FindVariable(w, "settings.playerName", name, error));
    // This writes straight into the global Settings, which is where the leaf found through w
    // points.
    ASSERT_TRUE(sim::ParseLeaf(name, "Ondine", error));
    EXPECT_FALSE(sim::ParseLeaf(name, "far too long a name", error));
    EXPECT_STREQ(Settings.playerName, "Ondine");
    EXPECT_EQ(sim::LeafJson(name), "\"Ondine\"");
    std::memcpy(Settings.playerName, "\"A\\\x01\xE9", 6);
    EXPECT_EQ(sim::LeafJson(name), R"("\"A\\\u0001\u00e9")");
    // A name that fills its whole field is read no further than the field.
    std::memset(Settings.playerName, 'Z', sizeof Settings.playerName);
    EXPECT_EQ(sim::LeafJson(name), "\"ZZZZZZZZZZ\"");
}

} // namespace
} // namespace sirelle
