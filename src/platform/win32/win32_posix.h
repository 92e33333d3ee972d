// The few POSIX file calls the archive reader and the settings use, as they
// behave on Linux, for the Windows build. Force-included (-include) into just
// those sources by cmake/windows.cmake, so the game's code stays one code.
//
// - Every file is opened in binary mode: the game opens all of its files with
//   O_CLOEXEC, which here means binary and not inherited.
// - pread reads at an offset without moving the file position.
// - rename replaces an existing target, as the settings' safe save expects.
// - mkdir takes (and ignores) a mode; fsync is _commit.
// - Every path is UTF-8 and goes to the wide call, so a folder named in any
//   script opens (open, fopen, mkdir, rename, unlink).
#pragma once

#include <cerrno>
#include <cstdio>
#include <direct.h>
#include <fcntl.h>
#include <fstream> // before the macros below, which would rename its members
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
int SirelleOpen(const char* path, int flags, int mode = 0);
int SirelleMkdir(const char* path);
int SirelleUnlink(const char* path);
FILE* SirelleFopen(const char* path, const char* mode);
namespace std {
using ::SirelleFopen;
}

inline ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return ssize_t(SirellePread(fd, buffer, size, offset));
}
inline int fsync(int fd) {
    return SirelleFsync(fd);
}
inline int mkdir(const char* path, int /*mode*/) {
    return SirelleMkdir(path);
}
#define rename SirelleRename
#define open SirelleOpen
#define unlink SirelleUnlink
#define fopen SirelleFopen
