// Sirelle for Windows: the executable finds its data beside itself, settles
// where the settings live, then hands the Win32 platform to the game.
#include "platform/win32/win32_platform.h"
#include "shell/command_line.h"
#include "app/windows/portable_home.h"
#include "shell/startup.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ExecutableFolder() {
    char path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, path, DWORD(sizeof path));
    if (n == 0 || n >= sizeof path) return "";
    std::string folder(path, n);
    const size_t cut = folder.find_last_of("\\/");
    return cut == std::string::npos ? "" : folder.substr(0, cut);
}

// Creates the folder and any missing parent.
bool MakeFolders(const std::string& folder) {
    for (size_t at = folder.find_first_of("\\/", 3); at != std::string::npos;
         at = folder.find_first_of("\\/", at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

// True when a file can be made in Settings\ beside the executable (made if
// missing): the unpacked folder is then a portable install.
bool SettingsFolderWritable(const std::string& folder) {
    const std::string settings = folder + "\\Settings";
    if (!MakeFolders(settings)) return false;
    const std::string probe = settings + "\\.write-test";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string SettleHome() {
    sirelle::PortableFacts facts;
    facts.executableFolder = ExecutableFolder();
    if (!facts.executableFolder.empty())
        facts.settingsWritable = SettingsFolderWritable(facts.executableFolder);
    if (const char* appData = std::getenv("APPDATA")) facts.appData = appData;
    const sirelle::PortablePlan plan = sirelle::PlanPortableHome(facts);
    if (!plan.settingsFolder.empty()) {
        if (!MakeFolders(plan.settingsFolder) || !SetCurrentDirectoryA(plan.settingsFolder.c_str()))
            std::fprintf(stderr,
                         "Sirelle: cannot use the settings folder %s; the settings stay in the "
                         "working directory\n",
                         plan.settingsFolder.c_str());
    }
    return plan.dataFolder;
}

// A recording named on the command line is where the player was, not where
// the settings folder is.
std::string FullPath(const std::string& file) {
    char full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(file.c_str(), DWORD(sizeof full), full, nullptr);
    return n == 0 || n >= sizeof full ? file : std::string(full, n);
}

} // namespace

#ifndef SIRELLE_VERSION
#define SIRELLE_VERSION "unknown"
#endif

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    sirelle::RunOptions options;
    // A windowed program has no console to print to: help, the version and a
    // mistaken option are shown in a box.
    const sirelle::CommandLineResult command =
        sirelle::ParseCommandLine(__argc, __argv, options, SIRELLE_VERSION);
    switch (command.action) {
    case sirelle::CommandAction::Help:
    case sirelle::CommandAction::Version:
        MessageBoxA(nullptr, command.text.c_str(), "Sirelle", MB_OK | MB_ICONINFORMATION);
        return 0;
    case sirelle::CommandAction::Error:
        MessageBoxA(nullptr, command.text.c_str(), "Sirelle", MB_OK | MB_ICONERROR);
        return 2;
    case sirelle::CommandAction::Run:
        break;
    }
    for (std::string* file : {&options.recordFile, &options.replayFile})
        if (!file->empty()) *file = FullPath(*file);
    options.gameVersion = SIRELLE_VERSION;
    options.dataFolder = SettleHome();
    sirelle::Win32Platform platform;
    return sirelle::RunGame(platform, options);
}
