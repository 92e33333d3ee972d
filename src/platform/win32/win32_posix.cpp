// The Windows side of win32_posix.h.
#include "platform/common/utf16.h"

#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>

namespace {

// The wide form of a UTF-8 path; false (errno set) when it is not one.
bool WidePath(const char* path, std::wstring& out) {
    std::u16string wide;
    if (!path || !sirelle::Utf8ToUtf16(path, wide)) {
        errno = path ? ENAMETOOLONG : EFAULT;
        return false;
    }
    // wchar_t holds 16 bits on Windows, so the units copy across one for one and surrogate pairs
    // stay whole.
    out.assign(wide.begin(), wide.end());
    return true;
}

} // namespace

int SirelleOpen(const char* path, int flags, int mode) {
    std::wstring wide;
    if (!WidePath(path, wide)) return -1;
    // The runtime knows only read and write permission, so any non-zero mode, 0600 and 0644 alike,
    // becomes both. It counts only when the flags create the file.
    return _wopen(wide.c_str(), flags, mode != 0 ? (_S_IREAD | _S_IWRITE) : 0);
}

int SirelleMkdir(const char* path) {
    std::wstring wide;
    if (!WidePath(path, wide)) return -1;
    return _wmkdir(wide.c_str());
}

int SirelleUnlink(const char* path) {
    std::wstring wide;
    if (!WidePath(path, wide)) return -1;
    return _wunlink(wide.c_str());
}

FILE* SirelleFopen(const char* path, const char* mode) {
    std::wstring wide, wideMode;
    if (!WidePath(path, wide) || !WidePath(mode, wideMode)) return nullptr;
    return _wfopen(wide.c_str(), wideMode.c_str());
}

long long SirellePread(int fd, void* buffer, size_t size, long long offset) {
    const HANDLE file = HANDLE(_get_osfhandle(fd));
    // A negative offset would become a huge one in the unsigned casts below, so it is refused here
    // with the same errno as a bad descriptor.
    if (file == INVALID_HANDLE_VALUE || offset < 0) {
        errno = EBADF;
        return -1;
    }
    // An OVERLAPPED offset on a synchronous handle reads there without
    // disturbing anything else.
    OVERLAPPED at{};
    at.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    // ReadFile takes a 32-bit count: a size of 4 GiB would narrow to 0. One call therefore reads
    // at most 1 GiB and may return less than was asked.
    const DWORD wanted = size > 0x40000000u ? 0x40000000u : DWORD(size);
    DWORD got = 0;
    if (!ReadFile(file, buffer, wanted, &got, &at)) {
        // With an OVERLAPPED offset, a read starting at the end of the file fails with this error;
        // pread callers expect 0 there.
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        errno = EIO;
        return -1;
    }
    return got;
}

int SirelleRename(const char* from, const char* to) {
    std::wstring wideFrom, wideTo;
    if (!WidePath(from, wideFrom) || !WidePath(to, wideTo)) return -1;
    // MOVEFILE_COPY_ALLOWED is not given, so a move to another volume fails and ends as EIO below.
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        errno = EACCES;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

int SirelleFsync(int fd) {
    return _commit(fd);
}
