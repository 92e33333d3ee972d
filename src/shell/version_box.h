// Ctrl+Alt+V: the version and build information box.
#pragma once

#include <cstdint>
#include <string>

namespace sirelle {

// The version record Data/V001 (72 bytes, little-endian).
struct VersionRecord {
    int32_t libMajor = 1;
    int32_t libMinor = 0;
    int32_t buildNumber = 1;
    char libText1[31] = "(unknown)"; // 30 stored bytes and a NUL of our own
    char libText2[31] = "(unknown)";
};

constexpr int kVersionRecordSize = 72;

// Reads the record (by default Data/V001); the defaults when the file is
// missing or short.
VersionRecord ReadVersionRecord();
VersionRecord ReadVersionRecord(const char* path);
// The box's four lines, with the graphics library's version last.
std::string VersionBoxText(const VersionRecord& record, const std::string& graphicsVersion);
// Reads Data/V001 anew and shows the box.
void ShowVersionBox();

} // namespace sirelle
