#include "app/windows/portable_home.h"

namespace sirelle {

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

} // namespace

PortablePlan PlanPortableHome(const PortableFacts& facts) {
    PortablePlan plan;
    // Without knowing where the program lies, the working directory is all
    // there is, for the data and the settings alike.
    if (facts.executableFolder.empty()) return plan;
    plan.dataFolder = facts.executableFolder;
    if (facts.settingsWritable)
        plan.settingsFolder = facts.executableFolder;
    else if (!facts.appData.empty())
        plan.settingsFolder = Joined(facts.appData, "Sirelle");
    else
        plan.settingsFolder = facts.executableFolder; // nowhere better: saving will say why
    return plan;
}

} // namespace sirelle
