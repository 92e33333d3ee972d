// Files on POSIX: plain files opened without waiting (a pipe or a device put
// where a file should be never hangs the game), positioned reads, writes
// synced to the disk, renames that replace.
#include "platform/storage.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sirelle {

namespace {

// Opens a plain file for reading, or gives -1 (errno says why; EINVAL for
// something that is not a plain file).
int OpenPlainFile(const std::string& path, uint64_t& size, bool& opened) {
    // O_NONBLOCK matters before the file's kind is known: opening a pipe that has no writer would
    // otherwise block right here, ahead of the fstat check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Stays true when a later check fails, which lets ReadFile tell Unreadable from CannotOpen.
    opened = fd >= 0;
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // close may change errno, so the value is kept across it for the caller.
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    size = uint64_t(info.st_size);
    return fd;
}

// Owns the descriptor and closes it when destroyed. The size is the one seen at opening and does
// not follow later changes to the file.
class PosixFile final : public StoredFile {
  public:
    PosixFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~PosixFile() override { ::close(fd_); }
    uint64_t Size() const override { return size_; }
    // All or nothing: reading 10 bytes at offset 95 of a 100-byte file gets 5, then 0 at the end,
    // and returns false with those 5 already in the buffer. pread takes its own offset, so calls
    // may come in any order.
    bool ReadAt(uint64_t offset, void* out, size_t size) override {
        auto* dst = static_cast<uint8_t*>(out);
        while (size > 0) {
            const ssize_t got = ::pread(fd_, dst, size, off_t(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            dst += got;
            offset += uint64_t(got);
            size -= size_t(got);
        }
        return true;
    }

  private:
    int fd_;
    uint64_t size_;
};

// write may take fewer bytes than offered, so the rest is offered again until all are taken or an
// error comes.
bool WriteAll(int fd, const void* bytes, size_t size) {
    const auto* src = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, src + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

class PosixWriter final : public StoredWriter {
  public:
    explicit PosixWriter(int fd) : fd_(fd) {}
    ~PosixWriter() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Append(const void* bytes, size_t size) override {
        return fd_ >= 0 && WriteAll(fd_, bytes, size);
    }
    // Clears fd_ first, so a second Close or a later Append returns false and the destructor does
    // not close the number again. Call it to learn whether closing worked, as the destructor drops
    // that result.
    bool Close() override {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

  private:
    int fd_;
};

class PosixStorage final : public Storage {
  public:
    std::unique_ptr<StoredWriter> OpenForWriting(const std::string& path) override {
        // An existing file is emptied at once, before anything is appended.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        return std::make_unique<PosixWriter>(fd);
    }

    std::unique_ptr<StoredFile> OpenForReading(const std::string& path) override {
        uint64_t size = 0;
        bool opened = false;
        const int fd = OpenPlainFile(path, size, opened);
        if (fd < 0) return nullptr;
        return std::make_unique<PosixFile>(fd, size);
    }

    ReadResult ReadFile(const std::string& path, std::vector<uint8_t>& out,
                        size_t maxBytes) override {
        out.clear();
        uint64_t size = 0;
        bool opened = false;
        const int fd = OpenPlainFile(path, size, opened);
        if (fd < 0) return opened ? ReadResult::Unreadable : ReadResult::CannotOpen;
        // One byte more than asked for tells a file that is too large.
        const size_t wanted = maxBytes + 1;
        // The reported size is only a first guess; the loop below reads on to the real end or the
        // limit. With maxBytes 10 and a 50-byte file, 11 bytes are read, then cut to 10 and
        // reported as TooLarge.
        out.resize(size_t(std::min<uint64_t>(size, wanted)));
        size_t done = 0;
        bool failed = false;
        for (;;) {
            // A full buffer does not prove the end of the file: it grows by up to 4096 bytes and
            // only a read of 0 ends the loop, unless the limit is reached first.
            if (done == out.size()) {
                if (out.size() >= wanted) break;
                out.resize(std::min(wanted, out.size() + 4096));
            }
            const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failed = true;
            if (got <= 0) break;
            done += size_t(got);
        }
        const int why = errno;
        ::close(fd);
        errno = why;
        out.resize(done);
        if (failed) return ReadResult::Unreadable;
        if (done > maxBytes) {
            out.resize(maxBytes);
            return ReadResult::TooLarge;
        }
        return ReadResult::Read;
    }

    bool WriteNewFile(const std::string& path, const void* bytes, size_t size) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, bytes, size);
        ok = ok && ::fsync(fd) == 0;
        // close stands before ok so that the descriptor is released even after a failed write or
        // sync.
        ok = (::close(fd) == 0) && ok;
        return ok;
    }

    bool Replace(const std::string& from, const std::string& to) override {
        // rename puts the new file in place of an existing one in a single step, but only within
        // one file system.
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool MakeFolder(const std::string& path) override {
        // A name that already exists counts as success; missing parent folders are not created.
        return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
    }

    bool ListFolder(const std::string& path, std::vector<std::string>& names) override {
        names.clear();
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return false;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        // readdir promises no order, so sorting makes the listing repeatable.
        std::sort(names.begin(), names.end());
        return true;
    }
};

} // namespace

Storage& MachineStorage() {
    // Built on the first call and shared by every caller.
    static PosixStorage storage;
    return storage;
}

} // namespace sirelle
