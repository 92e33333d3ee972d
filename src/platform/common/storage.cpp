/*
 * Saves a file by writing the new contents to a temporary name beside it and putting that in place
 * of the real one once it is complete. A failed write therefore never touches the previous file.
 * Saved is told of the path only after every step has worked, and Files gives the storage set by
 * UseStorage, or the machine's own while none is set.
 */
#include "platform/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sirelle {

namespace {
Storage* gStorage = nullptr;
}

Storage& Files() {
    return gStorage ? *gStorage : MachineStorage();
}

void UseStorage(Storage* storage) {
    gStorage = storage;
}

bool Storage::Save(const std::string& path, const void* bytes, size_t size,
                   const std::string& keepAside, bool* keptAside) {
    // A bare file name has no folder to make, and neither has "/name", whose only slash is at 0;
    // "a/b/c" asks for "a/b".
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        if (!MakeFolder(folder)) {
            std::fprintf(stderr, "Sirelle: cannot create the folder %s: %s\n", folder.c_str(),
                         std::strerror(errno));
            return false;
        }
    }
    const std::string tempPath = path + ".tmp";
    if (!WriteNewFile(tempPath, bytes, size)) {
        const int why = errno;
        // What was made of it goes; the message says why it failed.
        Remove(tempPath);
        // Remove can change errno, so the cause of the failed write is put back for the message
        // and the caller.
        errno = why;
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    bool ok = true;
    if (!keepAside.empty()) {
        // ENOENT means there was no old file to move away, which does not stop the save.
        if (Replace(path, keepAside) || errno == ENOENT) {
            if (keptAside) *keptAside = true;
        } else {
            std::fprintf(stderr, "Sirelle: cannot keep the unreadable %s aside as %s: %s\n",
                         path.c_str(), keepAside.c_str(), std::strerror(errno));
            ok = false;
        }
    }
    if (ok) ok = Replace(tempPath, path);
    if (!ok) {
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", path.c_str(),
                     std::strerror(errno));
        Remove(tempPath);
        return false;
    }
    Saved(path);
    return true;
}

} // namespace sirelle
