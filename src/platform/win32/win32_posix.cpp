// The Windows side of win32_posix.h.
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <io.h>

long long SirellePread(int fd, void* buffer, size_t size, long long offset) {
    const HANDLE file = HANDLE(_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE || offset < 0) {
        errno = EBADF;
        return -1;
    }
    // An OVERLAPPED offset on a synchronous handle reads there without
    // disturbing anything else.
    OVERLAPPED at{};
    at.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    const DWORD wanted = size > 0x40000000u ? 0x40000000u : DWORD(size);
    DWORD got = 0;
    if (!ReadFile(file, buffer, wanted, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        errno = EIO;
        return -1;
    }
    return got;
}

int SirelleRename(const char* from, const char* to) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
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
