/*
 * Reads a small version record from disk and turns it into the text of an information box.
 * ShowVersionBox drives the whole path: the reader without arguments supplies the default path to
 * the other one, and the record then goes with the platform's graphics version to VersionBoxText.
 * Nothing is kept between calls.
 */
#include "shell/version_box.h"

#include "core/bytes.h"
#include "core/process.h"
#include "platform/platform.h"
#include "platform/storage.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace sirelle {

namespace {

// A stored text of 30 bytes, cut at its NUL or at the field's end.
void ReadText(const unsigned char* p, char (&out)[31]) {
    std::memcpy(out, p, 30);
    out[30] = '\0';
}

} // namespace

VersionRecord ReadVersionRecord() {
    return ReadVersionRecord(DataPath("V001").c_str());
}

VersionRecord ReadVersionRecord(const char* path) {
    VersionRecord record;
    std::vector<uint8_t> bytes;
    const ReadResult result = Files().ReadFile(path, bytes, kVersionRecordSize);
    // A longer file still serves with its leading 72 bytes. Fewer bytes return before any field is
    // set, so a record is never half filled.
    if ((result != ReadResult::Read && result != ReadResult::TooLarge) ||
        bytes.size() < size_t(kVersionRecordSize))
        return record;
    record.libMajor = int32_t(LoadLE32(bytes.data()));
    record.libMinor = int32_t(LoadLE32(bytes.data() + 4));
    record.buildNumber = int32_t(LoadLE32(bytes.data() + 8));
    // Three 4-byte integers come first, then the texts at 12 and 42: 12 + 30 + 30 = 72.
    ReadText(bytes.data() + 12, record.libText1);
    ReadText(bytes.data() + 42, record.libText2);
    return record;
}

std::string VersionBoxText(const VersionRecord& r, const std::string& graphicsVersion) {
    char compiler[16];
    std::snprintf(compiler, sizeof compiler, "%d", 1400);
    // A point before the last two digits: 1400 reads 14.00.
    const size_t n = std::strlen(compiler);
    // Moves the last two digits and the NUL one place right. The ranges overlap, hence memmove.
    std::memmove(compiler + n - 1, compiler + n - 2, 3);
    compiler[n - 2] = '.';
    char version[15];
    // Keeps at most 14 characters of the graphics version.
    std::snprintf(version, sizeof version, "%s", graphicsVersion.c_str());
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s v%d.%d.%d, %s    \nKivo v%d.%d, %s    \nOyl v%d.%d (%s) %s   \nMSC v%s, "
                  "DXSDK %d.%d %d.%d, DX v%s%s%s    ",
                  "Sirelle", 1, 1, r.buildNumber, "Thu Apr  6 12:09:10 2006", 1, 1,
                  "Sat Jun 10 23:02:02 2006", r.libMajor, r.libMinor, r.libText1, r.libText2,
                  compiler, 9, 6, 168, 0, version, "", "");
    return text;
}

void ShowVersionBox() {
    Platform& p = ThePlatform();
    const std::string text = VersionBoxText(ReadVersionRecord(), p.GraphicsVersionText());
    p.MessageBox(text, "Version and build information", BoxButtons::Ok, BoxIcon::Information);
}

} // namespace sirelle
