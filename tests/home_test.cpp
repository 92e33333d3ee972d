/*
 * Checks how the folders for the game's data and for the player's settings are chosen. PlanHome
 * turns a set of facts into two paths and is checked against a table of cases; an empty path there
 * means the working directory stays in use. SettleHome is run for real and judged by the path it
 * returns, the working directory afterwards and what is on the disk. Those runs change state the
 * whole process shares, so each test holds a scratch folder and a scoped XDG_DATA_HOME until it
 * ends.
 */
#include "app/linux/home.h"
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

struct HomeCase {
    const char* what;
    HomeFacts facts;
    HomePlan expected;
};

// Leaves dataFromExecutable at HomeFacts' own default, which the expected paths rely on: from
// /usr/bin/sirelle it must lead to /usr/share/sirelle. An unknown fact is passed as "".
HomeFacts Facts(bool dataHere, const char* executable, const char* xdg, const char* home) {
    HomeFacts facts;
    facts.workingFolderHasData = dataHere;
    facts.executable = executable;
    facts.xdgDataHome = xdg;
    facts.home = home;
    return facts;
}

TEST(Home, PlanFromTheFacts) {
    // The only case with its own relative data path: ../share/games/sirelle taken from /usr/games
    // gives /usr/share/games/sirelle.
    HomeFacts otherLayout = Facts(false, "/usr/games/sirelle", "", "/home/ann");
    otherLayout.dataFromExecutable = "../share/games/sirelle";

    const HomeCase cases[] = {
        {"a folder holding the data keeps everything, whatever else is known",
         Facts(true, "/usr/bin/sirelle", "/home/ann/xdg", "/home/ann"),
         {"", ""}},
        {"the build's run folder (no executable known) stays too",
         Facts(true, "", "", ""),
         {"", ""}},
        {"installed: data beside bin, settings under XDG_DATA_HOME",
         Facts(false, "/usr/bin/sirelle", "/home/ann/xdg", "/home/ann"),
         {"/usr/share/sirelle", "/home/ann/xdg/sirelle"}},
        {"XDG_DATA_HOME unset: the default under HOME",
         Facts(false, "/usr/local/bin/sirelle", "", "/home/ann"),
         {"/usr/local/share/sirelle", "/home/ann/.local/share/sirelle"}},
        {"a relative XDG_DATA_HOME is ignored",
         Facts(false, "/usr/bin/sirelle", "xdg", "/home/ann"),
         {"/usr/share/sirelle", "/home/ann/.local/share/sirelle"}},
        {"trailing and doubled slashes are tidied",
         Facts(false, "/usr/bin/sirelle", "/home/ann//xdg/", "/home/ann/"),
         {"/usr/share/sirelle", "/home/ann/xdg/sirelle"}},
        {"a staged or unpacked install finds its own data",
         Facts(false, "/tmp/root/usr/bin/sirelle", "", "/home/ann"),
         {"/tmp/root/usr/share/sirelle", "/home/ann/.local/share/sirelle"}},
        {"no home anywhere: data found, settings stay put",
         Facts(false, "/usr/bin/sirelle", "", ""),
         {"/usr/share/sirelle", ""}},
        {"a relative HOME is no home",
         Facts(false, "/usr/bin/sirelle", "", "ann"),
         {"/usr/share/sirelle", ""}},
        {"an unknown executable leaves the working directory in charge",
         Facts(false, "", "/home/ann/xdg", "/home/ann"),
         {"", ""}},
        {"a relative executable path is as good as unknown",
         Facts(false, "bin/sirelle", "/home/ann/xdg", "/home/ann"),
         {"", ""}},
        {"install folders other than the usual ones",
         otherLayout,
         {"/usr/share/games/sirelle", "/home/ann/.local/share/sirelle"}},
    };
    for (const HomeCase& c : cases) {
        const HomePlan plan = PlanHome(c.facts);
        EXPECT_EQ(plan.dataFolder, c.expected.dataFolder) << c.what;
        EXPECT_EQ(plan.settingsFolder, c.expected.settingsFolder) << c.what;
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        // Copied into a string before setenv runs, since the pointer getenv returns may not
        // survive a change to the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        // A variable that was not set is removed again, because set-but-empty is a different state
        // from unset.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Home, SettleMakesAndEntersTheSettingsFolder) {
    test::ScratchDir scratch; // the working directory, holding no data
    // Neither folder exists yet, so SettleHome has to make three levels: deep, xdg and sirelle.
    const fs::path xdg = scratch.Path() / "deep" / "xdg";
    ScopedEnvironment environment("XDG_DATA_HOME", xdg.string());

    const std::string dataFolder = SettleHome("../share/sirelle");
    // The expected path comes from the running test program itself: for /b/tests/prog, two parents
    // up is /b, giving /b/share/sirelle.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(dataFolder, (executable.parent_path().parent_path() / "share/sirelle").string());
    EXPECT_EQ(fs::current_path(), xdg / "sirelle");
    // Made private to the player, parents included.
    struct stat info {};
    ASSERT_EQ(::stat((xdg / "sirelle").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(xdg.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Home, SettleStaysInAFolderHoldingTheData) {
    test::ScratchDir scratch;
    test::WriteBytes("Data/D001", {1, 2, 3});
    ScopedEnvironment environment("XDG_DATA_HOME", (scratch.Path() / "xdg").string());

    EXPECT_EQ(SettleHome("../share/sirelle"), "");
    EXPECT_EQ(fs::current_path(), scratch.Path());
    // Not even the parent folder may be made when the settings stay where they are.
    EXPECT_FALSE(fs::exists(scratch.Path() / "xdg"));
}

TEST(Home, SettleStaysWhenTheSettingsFolderCannotBeMade) {
    test::ScratchDir scratch;
    test::WriteBytes("blocker", {0}); // a file where a folder is wanted
    ScopedEnvironment environment("XDG_DATA_HOME", (scratch.Path() / "blocker").string());

    // The data folder is still reported; only the move to the settings folder is given up.
    EXPECT_NE(SettleHome("../share/sirelle"), "");
    EXPECT_EQ(fs::current_path(), scratch.Path());
}

} // namespace
} // namespace sirelle
