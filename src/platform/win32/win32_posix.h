// The few POSIX file calls the archive reader and the settings use, as they
// behave on Linux, for the Windows build. Force-included (-include) into just
// those sources by cmake/windows.cmake, so the game's code stays one code.
//
// - Every file is opened in binary mode: the game opens all of its files with
//   O_CLOEXEC, which here means binary and not inherited.
// - pread reads at an offset without moving the file position.
// - rename replaces an existing target, as the settings' safe save expects.
// - mkdir takes (and ignores) a mode; fsync is _commit.
#pragma once

#include <cerrno>
#include <cstdio>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_BINARY | _O_NOINHERIT)
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif

long long SirellePread(int fd, void* buffer, size_t size, long long offset);
int SirelleRename(const char* from, const char* to);
int SirelleFsync(int fd);

inline ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return ssize_t(SirellePread(fd, buffer, size, offset));
}
inline int fsync(int fd) {
    return SirelleFsync(fd);
}
inline int mkdir(const char* path, int /*mode*/) {
    return _mkdir(path);
}
#define rename SirelleRename
