#include "app/linux/home.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sirelle {

namespace fs = std::filesystem;

HomePlan PlanHome(const HomeFacts& facts) {
    // A folder holding the data is a complete game folder, as it always was.
    if (facts.workingFolderHasData) return {};
    // Without knowing where the program lies there is no installed data to
    // find: the working directory is all there is.
    const fs::path executable(facts.executable);
    if (!executable.is_absolute()) return {};

    HomePlan plan;
    plan.dataFolder =
        (executable.parent_path() / facts.dataFromExecutable).lexically_normal().string();
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored as if
    // it were unset.
    fs::path base;
    if (fs::path(facts.xdgDataHome).is_absolute())
        base = facts.xdgDataHome;
    else if (fs::path(facts.home).is_absolute())
        base = fs::path(facts.home) / ".local" / "share";
    if (!base.empty()) plan.settingsFolder = (base / "sirelle").lexically_normal().string();
    return plan;
}

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    // No HOME (a bare service environment): the account's own entry.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

// Creates the folder and any missing parent, private to the player as the
// data folders of a desktop session are.
bool MakeFolders(const fs::path& folder, std::string& problem) {
    fs::path sofar;
    for (const fs::path& part : folder) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST) continue;
        problem = sofar.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string SettleHome(const std::string& dataFromExecutable) {
    HomeFacts facts;
    facts.dataFromExecutable = dataFromExecutable;
    std::error_code error;
    facts.workingFolderHasData = fs::exists("Data/D001", error);
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) facts.executable = executable.string();
    facts.xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    facts.home = HomeFolder();

    const HomePlan plan = PlanHome(facts);
    if (!plan.settingsFolder.empty()) {
        std::string problem;
        if (!MakeFolders(plan.settingsFolder, problem)) {
            std::fprintf(stderr,
                         "Sirelle: cannot create the settings folder %s; the settings stay in "
                         "the working directory\n",
                         problem.c_str());
        } else if (::chdir(plan.settingsFolder.c_str()) != 0) {
            std::fprintf(stderr,
                         "Sirelle: cannot enter the settings folder %s: %s; the settings stay "
                         "in the working directory\n",
                         plan.settingsFolder.c_str(), std::strerror(errno));
        }
    } else if (!plan.dataFolder.empty()) {
        std::fprintf(stderr, "Sirelle: no folder for the settings (neither XDG_DATA_HOME nor HOME "
                             "is an absolute path); they stay in the working directory\n");
    }
    return plan.dataFolder;
}

} // namespace sirelle
