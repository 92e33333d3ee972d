// Files: the data files the game reads and the player's files it reads and
// writes (Settings/S001, Settings/sirelle.cfg, recordings), through the
// machine's storage. Every path is relative to the game's home or absolute,
// with / between folders. Each call leaves errno as the machine's failing
// call set it, so the caller can say why.
//
// The machine's storage is linked in with the platform (POSIX on Linux,
// Win32 on Windows); a test can put another in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sirelle {

// A file open for reading at any offset, from any thread at once.
class StoredFile {
  public:
    virtual ~StoredFile() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly `size` bytes at `offset`; false on any shortfall.
    virtual bool ReadAt(uint64_t offset, void* out, size_t size) = 0;
};

// A file written from its start, a piece at a time (a recording as it is
// made). Dropping it closes the file.
class StoredWriter {
  public:
    virtual ~StoredWriter() = default;
    // Hands the bytes to the machine; false when not all could be written.
    virtual bool Append(const void* bytes, size_t size) = 0;
    // Closes the file; false when it could not be closed in order.
    virtual bool Close() = 0;
};

enum class ReadResult : uint8_t {
    Read,       // the whole file is in `out`
    TooLarge,   // the file holds more than was asked for: its first bytes are in `out`
    CannotOpen, // no such file, or no permission (errno says which)
    Unreadable, // not a plain file, or reading it failed
};

class Storage {
  public:
    virtual ~Storage() = default;

    // Opens a plain file for positioned reads; null when it cannot be opened
    // or is not a plain file. Never waits for a pipe or a device.
    virtual std::unique_ptr<StoredFile> OpenForReading(const std::string& path) = 0;
    // Reads a plain file of at most `maxBytes` into `out`. Never waits for a
    // pipe or a device.
    virtual ReadResult ReadFile(const std::string& path, std::vector<uint8_t>& out,
                                size_t maxBytes) = 0;

    // Creates or empties the file for writing from its start; null when it
    // cannot.
    virtual std::unique_ptr<StoredWriter> OpenForWriting(const std::string& path) = 0;

    // The pieces of a safe save (Save below puts them together):
    // creates or empties the file and writes the bytes through to the disk;
    virtual bool WriteNewFile(const std::string& path, const void* bytes, size_t size) = 0;
    // moves a file over another, replacing it in one step;
    virtual bool Replace(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Creates the folder (its parent must exist); true when it is there.
    virtual bool MakeFolder(const std::string& path) = 0;
    // The names in the folder (not "." or ".."), sorted; false when it
    // cannot be read.
    virtual bool ListFolder(const std::string& path, std::vector<std::string>& names) = 0;
    // Called after each completed save (a browser syncs its storage here).
    virtual void Saved(const std::string& path) { (void)path; }

    // The one rule for replacing a player's file: the bytes go into a new
    // file beside it (`path.tmp`), then take its place in one step, so a
    // crash or a full disk mid-save leaves the old file whole. The folder of
    // `path` is made when missing. When `keepAside` names a file, the old
    // file is first moved there (it may hold someone's scores), and
    // `*keptAside` says whether that is done (true too when there was no old
    // file). Problems are said on stderr; false when the file was not
    // written.
    bool Save(const std::string& path, const void* bytes, size_t size,
              const std::string& keepAside = {}, bool* keptAside = nullptr);
};

// The storage in use: the machine's, unless UseStorage put another in place.
Storage& Files();
// Puts `storage` in place of the machine's (null: the machine's again).
void UseStorage(Storage* storage);
// The machine's storage, from the platform library linked in.
Storage& MachineStorage();

} // namespace sirelle
