// Files on Windows through the wide Win32 calls (every path is UTF-8 in the
// game, UTF-16 here, so a folder named in any script opens): plain files
// only, positioned reads with an OVERLAPPED offset, writes flushed to the
// disk, moves that replace. errno is set from the system's error, so the
// game's messages say why.
#include "platform/storage.h"

#include "platform/common/utf16.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>

namespace sirelle {

namespace {

// The UTF-16 form of a path; empty (errno set) for one that is not UTF-8 or
// is longer than any Windows path.
std::wstring Wide(const std::string& path) {
    std::u16string wide;
    if (path.empty()) {
        errno = ENOENT;
        return {};
    }
    if (!Utf8ToUtf16(path, wide)) {
        // UTF-8 never takes fewer bytes than UTF-16 takes units (three bytes for one unit, four
        // for two), so a path within the limit in bytes cannot be too long and must be malformed.
        errno = path.size() > kMaxUtf16Units ? ENAMETOOLONG : EILSEQ;
        return {};
    }
    return std::wstring(wide.begin(), wide.end());
}

std::string Utf8Name(const wchar_t* name) {
    std::string utf8;
    const size_t n = wcslen(name);
    Utf16ToUtf8(std::u16string(name, name + n), utf8);
    return utf8;
}

// Must run straight after the failing call, since another system call may overwrite the last
// error. MakeFolder relies on the EEXIST mapping to recognise a name that is already taken.
void SetErrnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    default:
        errno = EIO;
        break;
    }
}

// A plain file opened for reading (shared with readers and writers), or
// INVALID_HANDLE_VALUE; `opened` tells whether anything was there to open.
HANDLE OpenPlainFile(const std::string& path, uint64_t& size, bool& opened) {
    const std::wstring wide = Wide(path);
    opened = false;
    if (wide.empty()) return INVALID_HANDLE_VALUE;
    // Sharing writes lets a file be read while a writer still holds it, so the size taken below
    // can go out of date. Deletion is not shared: while this handle is open, Remove on the same
    // path fails with EACCES.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    opened = file != INVALID_HANDLE_VALUE;
    if (!opened) {
        SetErrnoFromLastError();
        return INVALID_HANDLE_VALUE;
    }
    LARGE_INTEGER length{};
    // Pipes and consoles open like files but have no fixed size or offsets. They are turned away
    // with `opened` still true, which ReadFile reports as Unreadable, not CannotOpen.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length)) {
        CloseHandle(file);
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    size = uint64_t(length.QuadPart);
    return file;
}

// Reads at `offset` without moving anything else; the count read, 0 at the
// end, -1 on failure.
long long ReadSome(HANDLE file, uint64_t offset, void* buffer, size_t size) {
    OVERLAPPED at{};
    // The offset travels as two 32-bit halves: 5 GiB, 0x140000000, becomes Offset 0x40000000 and
    // OffsetHigh 1.
    at.Offset = DWORD(offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(offset >> 32);
    const DWORD wanted = size > 0x40000000u ? 0x40000000u : DWORD(size);
    DWORD got = 0;
    if (!::ReadFile(file, buffer, wanted, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        errno = EIO;
        return -1;
    }
    return got;
}

// Owns the handle from construction until destruction. The size is the one measured at opening and
// does not follow later writes.
class Win32File final : public StoredFile {
  public:
    Win32File(HANDLE file, uint64_t size) : file_(file), size_(size) {}
    ~Win32File() override { CloseHandle(file_); }
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* out, size_t size) override {
        auto* dst = static_cast<uint8_t*>(out);
        // ReadSome may return less than asked, at most 1 GiB a call, so the loop goes on until the
        // whole range is in. Meeting the end first is a failure, with `out` partly filled; a size
        // of 0 succeeds without reading.
        while (size > 0) {
            const long long got = ReadSome(file_, offset, dst, size);
            if (got <= 0) return false;
            dst += got;
            offset += uint64_t(got);
            size -= size_t(got);
        }
        return true;
    }

  private:
    HANDLE file_;
    uint64_t size_;
};

bool WriteAll(HANDLE file, const void* bytes, size_t size) {
    const auto* src = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < size) {
        const size_t left = size - done;
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : DWORD(left);
        DWORD put = 0;
        // A write that succeeds but takes no bytes counts as failure, or the loop would never end.
        if (!WriteFile(file, src + done, chunk, &put, nullptr) || put == 0) {
            SetErrnoFromLastError();
            return false;
        }
        done += put;
    }
    return true;
}

// Owns the handle; INVALID_HANDLE_VALUE marks it as closed, after which Append and a second Close
// return false.
class Win32Writer final : public StoredWriter {
  public:
    explicit Win32Writer(HANDLE file) : file_(file) {}
    ~Win32Writer() override {
        // Reached with an open handle only if Close was not called; an error from this close goes
        // unreported.
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    bool Append(const void* bytes, size_t size) override {
        return file_ != INVALID_HANDLE_VALUE && WriteAll(file_, bytes, size);
    }
    bool Close() override {
        const HANDLE file = file_;
        // Cleared before closing, so the destructor cannot close the same handle again, even when
        // CloseHandle fails.
        file_ = INVALID_HANDLE_VALUE;
        if (file == INVALID_HANDLE_VALUE) return false;
        if (CloseHandle(file)) return true;
        SetErrnoFromLastError();
        return false;
    }

  private:
    HANDLE file_;
};

HANDLE CreateForWriting(const std::string& path) {
    const std::wstring wide = Wide(path);
    if (wide.empty()) return INVALID_HANDLE_VALUE;
    // CREATE_ALWAYS empties an existing file at once, before any byte is written. Only reading is
    // shared, so a second writer on the same path is refused while this handle is open.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) SetErrnoFromLastError();
    return file;
}

class Win32Storage final : public Storage {
  public:
    std::unique_ptr<StoredWriter> OpenForWriting(const std::string& path) override {
        const HANDLE file = CreateForWriting(path);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<Win32Writer>(file);
    }

    std::unique_ptr<StoredFile> OpenForReading(const std::string& path) override {
        uint64_t size = 0;
        bool opened = false;
        const HANDLE file = OpenPlainFile(path, size, opened);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<Win32File>(file, size);
    }

    ReadResult ReadFile(const std::string& path, std::vector<uint8_t>& out,
                        size_t maxBytes) override {
        out.clear();
        uint64_t size = 0;
        bool opened = false;
        const HANDLE file = OpenPlainFile(path, size, opened);
        if (file == INVALID_HANDLE_VALUE)
            return opened ? ReadResult::Unreadable : ReadResult::CannotOpen;
        // Asking for one byte past the limit tells a file that just fits from one that is too
        // large. With maxBytes 4 and a 10-byte file, five bytes are read, cut back to four, and
        // the result is TooLarge.
        const size_t wanted = maxBytes + 1;
        out.resize(size_t(std::min<uint64_t>(size, wanted)));
        size_t done = 0;
        bool failed = false;
        for (;;) {
            // The size from opening is only a first guess, so a full buffer grows by up to 4096
            // bytes and reading goes on until a read returns 0. A 10-byte file with maxBytes 100
            // fills 10 bytes, grows to 101, reads 0 and is trimmed to 10.
            if (done == out.size()) {
                if (out.size() >= wanted) break;
                out.resize(std::min(wanted, out.size() + 4096));
            }
            const long long got = ReadSome(file, done, out.data() + done, out.size() - done);
            if (got < 0) failed = true;
            if (got <= 0) break;
            done += size_t(got);
        }
        CloseHandle(file);
        out.resize(done);
        if (failed) return ReadResult::Unreadable;
        if (done > maxBytes) {
            out.resize(maxBytes);
            return ReadResult::TooLarge;
        }
        return ReadResult::Read;
    }

    bool WriteNewFile(const std::string& path, const void* bytes, size_t size) override {
        const HANDLE file = CreateForWriting(path);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool ok = WriteAll(file, bytes, size);
        // Flushing needs the open handle, so it comes before the close; success then means the
        // system was told to put the data on the disk, not just in its cache.
        if (ok && !FlushFileBuffers(file)) {
            SetErrnoFromLastError();
            ok = false;
        }
        // CloseHandle stands first in the condition so that it runs even after a failed write. Its
        // error is recorded only if nothing failed earlier, which keeps the first errno.
        if (!CloseHandle(file) && ok) {
            SetErrnoFromLastError();
            ok = false;
        }
        return ok;
    }

    bool Replace(const std::string& from, const std::string& to) override {
        const std::wstring wideFrom = Wide(from), wideTo = Wide(to);
        if (wideFrom.empty() || wideTo.empty()) return false;
        // Write-through makes the call wait until the move has reached the disk. A target on
        // another volume fails, as copying is not allowed.
        if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        SetErrnoFromLastError();
        return false;
    }

    bool Remove(const std::string& path) override {
        const std::wstring wide = Wide(path);
        if (wide.empty()) return false;
        if (DeleteFileW(wide.c_str())) return true;
        SetErrnoFromLastError();
        return false;
    }

    bool MakeFolder(const std::string& path) override {
        const std::wstring wide = Wide(path);
        if (wide.empty()) return false;
        if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
        // A folder that already exists counts as success. If the name belongs to a plain file, the
        // attributes lack the directory bit and the result is false, with errno still EEXIST.
        SetErrnoFromLastError();
        if (errno != EEXIST) return false;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool ListFolder(const std::string& path, std::vector<std::string>& names) override {
        names.clear();
        WIN32_FIND_DATAW found{};
        // The search takes a pattern, not a folder: "data" becomes "data\*", which matches every
        // entry inside it.
        const std::wstring wide = Wide(path + "\\*");
        if (wide.empty()) return false;
        const HANDLE search = FindFirstFileW(wide.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            SetErrnoFromLastError();
            return false;
        }
        // FindFirstFileW has already filled in the first entry, so it is handled before
        // FindNextFileW asks for another.
        do {
            const std::string name = Utf8Name(found.cFileName);
            // The entries for the folder itself and its parent are left out, as is a name whose
            // conversion left nothing.
            if (!name.empty() && name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        // The system's order depends on the file system; sorting by bytes gives the same list
        // everywhere, with capitals before small letters.
        std::sort(names.begin(), names.end());
        return true;
    }
};

} // namespace

Storage& MachineStorage() {
    // Built on the first call and shared by all callers. It has no fields, so calls share no state
    // through it beyond the files themselves.
    static Win32Storage storage;
    return storage;
}

} // namespace sirelle
