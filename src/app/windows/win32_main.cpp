// Sirelle for Windows: the executable finds its data beside itself, settles
// where the settings live, then hands the Win32 platform to the game.
// Every path is taken and given in UTF-16 (the wide calls), so the game runs
// from any folder and for any user name; inside the game it is UTF-8.
#include "app/windows/portable_home.h"
#include "platform/common/utf16.h"
#include "platform/win32/win32_platform.h"
#include "shell/command_line.h"
#include "shell/kept_recordings.h"
#include "shell/run_log.h"
#include "shell/startup.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& utf8) {
    std::u16string wide;
    sirelle::Utf8ToUtf16(utf8, wide);
    return std::wstring(wide.begin(), wide.end());
}

std::string Utf8(const wchar_t* wide, size_t length) {
    std::string utf8;
    sirelle::Utf16ToUtf8(std::u16string(wide, wide + length), utf8);
    return utf8;
}
std::string Utf8(const std::wstring& wide) {
    return Utf8(wide.c_str(), wide.size());
}

void Box(const std::string& text, UINT type) {
    MessageBoxW(nullptr, Wide(text).c_str(), L"Sirelle", type);
}

std::string ExecutableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return "";
        if (n < path.size()) {
            std::wstring folder(path.data(), n);
            const size_t cut = folder.find_last_of(L"\\/");
            return cut == std::wstring::npos ? "" : Utf8(folder.substr(0, cut));
        }
        if (path.size() >= sirelle::kMaxUtf16Units) return "";
        path.resize(path.size() * 2);
    }
}

// Creates the folder and any missing parent.
bool MakeFolders(const std::string& folder) {
    for (size_t at = folder.find_first_of("\\/", 3); at != std::string::npos;
         at = folder.find_first_of("\\/", at + 1))
        CreateDirectoryW(Wide(folder.substr(0, at)).c_str(), nullptr);
    if (CreateDirectoryW(Wide(folder).c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

// True when a file can be made in Settings\ beside the executable (made if
// missing): the unpacked folder is then a portable install.
bool SettingsFolderWritable(const std::string& folder) {
    const std::string settings = folder + "\\Settings";
    if (!MakeFolders(settings)) return false;
    const std::string probe = settings + "\\.write-test";
    HANDLE file = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string AppDataFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    return appData ? Utf8(appData, wcslen(appData)) : "";
}

std::string SettleHome() {
    sirelle::PortableFacts facts;
    facts.executableFolder = ExecutableFolder();
    if (!facts.executableFolder.empty())
        facts.settingsWritable = SettingsFolderWritable(facts.executableFolder);
    facts.appData = AppDataFolder();
    const sirelle::PortablePlan plan = sirelle::PlanPortableHome(facts);
    if (!plan.settingsFolder.empty()) {
        if (!MakeFolders(plan.settingsFolder) ||
            !SetCurrentDirectoryW(Wide(plan.settingsFolder).c_str()))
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
    const std::wstring wide = Wide(file);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return file;
    std::vector<wchar_t> full(n);
    const DWORD m = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    return m == 0 || m >= n ? file : Utf8(full.data(), m);
}

// The command line, in UTF-8.
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i], wcslen(wide[i])));
        LocalFree(wide);
    }
    if (args.empty()) args.push_back("sirelle");
    return args;
}

// --- The run log ---------------------------------------------------------------
// A windowed program's stderr goes nowhere: here it goes into
// Settings\sirelle.log, after the last few runs, and what this run wrote is
// added to the boxes that tell of a failure.

std::wstring gLogPath;
long gRunStart = -1; // where this run's notes begin in the log

std::string ReadFile(const std::wstring& path) {
    std::string bytes;
    if (std::FILE* in = _wfopen(path.c_str(), L"rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
        std::fclose(in);
    }
    return bytes;
}

void StartRunLog(const char* version) {
    CreateDirectoryW(L"Settings", nullptr);
    wchar_t full[MAX_PATH * 4];
    const DWORD n =
        GetFullPathNameW(L"Settings\\sirelle.log", DWORD(std::size(full)), full, nullptr);
    if (n == 0 || n >= std::size(full)) return;
    gLogPath.assign(full, n);
    const std::string kept = sirelle::RunLogKept(ReadFile(gLogPath), sirelle::kRunLogEarlierRuns,
                                                 sirelle::kRunLogEarlierBytes) +
                             sirelle::RunLogHeader(version, std::time(nullptr));
    std::FILE* out = _wfopen(gLogPath.c_str(), L"wb");
    if (!out) return;
    std::fwrite(kept.data(), 1, kept.size(), out);
    std::fclose(out);
    if (!_wfreopen(gLogPath.c_str(), L"ab", stderr)) return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    gRunStart = long(kept.size());
}

// This run's notes so far (the last of them when there are many).
std::string RunNotes() {
    if (gRunStart < 0) return "";
    std::fflush(stderr);
    std::string notes = ReadFile(gLogPath);
    notes = notes.size() > size_t(gRunStart) ? notes.substr(size_t(gRunStart)) : "";
    constexpr size_t kMost = 1500;
    if (notes.size() > kMost) notes = "..." + notes.substr(notes.size() - kMost);
    while (!notes.empty() && (notes.back() == '\n' || notes.back() == '\r')) notes.pop_back();
    return notes;
}

} // namespace

#ifndef SIRELLE_VERSION
#define SIRELLE_VERSION "unknown"
#endif

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    sirelle::RunOptions options;
    const std::vector<std::string> args = Arguments();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    // A windowed program has no console to print to: help, the version and a
    // mistaken option are shown in a box.
    const sirelle::CommandLineResult command = sirelle::ParseCommandLine(
        int(argv.size()), argv.data(), options, SIRELLE_VERSION, sirelle::HelpFor::Windows);
    switch (command.action) {
    case sirelle::CommandAction::Help:
    case sirelle::CommandAction::Version:
        Box(command.text, MB_OK | MB_ICONINFORMATION);
        return 0;
    case sirelle::CommandAction::Error:
        Box(command.text, MB_OK | MB_ICONERROR);
        return 2;
    case sirelle::CommandAction::Run:
    case sirelle::CommandAction::ListRecordings:
        break;
    }
    for (std::string* file : {&options.recordFile, &options.replayFile})
        if (!file->empty()) *file = FullPath(*file);
    options.gameVersion = SIRELLE_VERSION;
    options.dataFolder = SettleHome();
    if (command.action == sirelle::CommandAction::ListRecordings) {
        Box(sirelle::KeptRecordingsText(sirelle::kRecordingsFolder), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    StartRunLog(SIRELLE_VERSION);
    std::string replayEnd;
    options.onReplayEnd = [&replayEnd](const std::string& line) { replayEnd = line; };

    sirelle::Win32Platform platform;
    platform.SetBoxNotes(RunNotes);
    const int exitCode = sirelle::RunGame(platform, options);
    // What would have gone unseen: the end of a replay, and a run that
    // failed without a box saying why (a recording that could not be read
    // or written, ...).
    const std::string notes = RunNotes();
    if (!replayEnd.empty()) {
        Box(replayEnd + (notes.empty() ? "" : "\n\n" + notes),
            MB_OK | (exitCode == 0 ? MB_ICONINFORMATION : MB_ICONWARNING));
    } else if (!notes.empty() && !platform.ErrorBoxShown() &&
               (exitCode != 0 || !options.recordFile.empty())) {
        Box("Sirelle ran into trouble:\n\n" + notes + "\n\nThese notes are kept in " +
                Utf8(gLogPath) + ".",
            MB_OK | (exitCode != 0 ? MB_ICONERROR : MB_ICONWARNING));
    }
    return exitCode;
}
