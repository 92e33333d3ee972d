// The platform's storage: the one rule for replacing a player's file, and the
// machine's file calls it is built from.
#include "data/pack.h"
#include "platform/storage.h"
#include "test_support.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sirelle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The machine's storage with one step of a save made to fail.
class FailingStorage final : public Storage {
  public:
    // None lets a save run through. The other values each name the one call that is refused, and
    // the number shows in the test's trace, so 4 there means Replace.
    enum class Step { None, MakeFolder, WriteNewFile, KeepAside, Replace };
    explicit FailingStorage(Step step) : step_(step) {}

    std::unique_ptr<StoredFile> OpenForReading(const std::string& path) override {
        return machine_.OpenForReading(path);
    }
    ReadResult ReadFile(const std::string& path, std::vector<uint8_t>& out,
                        size_t maxBytes) override {
        return machine_.ReadFile(path, out, maxBytes);
    }
    std::unique_ptr<StoredWriter> OpenForWriting(const std::string& path) override {
        return machine_.OpenForWriting(path);
    }
    // Fails the way a full disk does, leaving a partial file behind: of the 16 bytes of kNew, 8
    // are written. Save then has a real temporary to clear away, which the test checks for.
    bool WriteNewFile(const std::string& path, const void* bytes, size_t size) override {
        if (step_ == Step::WriteNewFile) {
            // Half the bytes reach the disk, then it is full.
            machine_.WriteNewFile(path, bytes, size / 2);
            // Set after the partial write, since that call may change errno itself.
            errno = ENOSPC;
            return false;
        }
        return machine_.WriteNewFile(path, bytes, size);
    }
    // A save moves files twice through this one call: the old file to its aside name, and the
    // temporary over the real name. They are told apart by ".tmp" in the source path, so the
    // temporary's name must contain it and the player's file must not. A refused move touches
    // nothing on disk.
    bool Replace(const std::string& from, const std::string& to) override {
        const bool keepingAside = from.find(".tmp") == std::string::npos;
        if ((keepingAside && step_ == Step::KeepAside) ||
            (!keepingAside && step_ == Step::Replace)) {
            errno = EACCES;
            return false;
        }
        return machine_.Replace(from, to);
    }
    bool Remove(const std::string& path) override { return machine_.Remove(path); }
    bool MakeFolder(const std::string& path) override {
        if (step_ == Step::MakeFolder) {
            errno = EACCES;
            return false;
        }
        return machine_.MakeFolder(path);
    }
    bool ListFolder(const std::string& path, std::vector<std::string>& names) override {
        return machine_.ListFolder(path, names);
    }
    // Only noted, not passed on to the machine's storage, so the test can see which paths were
    // announced as saved.
    void Saved(const std::string& path) override { saved_.push_back(path); }
    const std::vector<std::string>& SavedPaths() const { return saved_; }

  private:
    // Taken from MachineStorage rather than Files, which would lead back to this object once it is
    // put in place.
    Storage& machine_ = MachineStorage();
    Step step_;
    std::vector<std::string> saved_;
};

// Puts a storage in place for one scope. It must be declared after the storage it points to, so
// that it is destroyed first and Files is never left with a pointer to a dead object.
struct StorageInPlace {
    explicit StorageInPlace(Storage& storage) { UseStorage(&storage); }
    ~StorageInPlace() { UseStorage(nullptr); }
};

const std::vector<unsigned char> kOld = {'o', 'l', 'd', ' ', 's', 'c', 'o', 'r', 'e', 's'};
const std::string kNew = "the new settings";

TEST(StorageSaveTest, EachFailingStepLeavesTheOldFileWholeAndNoTemporary) {
    using Step = FailingStorage::Step;
    struct Case {
        Step step;
        bool keepAside;
        bool saved;
        bool keptAside; // the old file is now at the aside name
    };
    // KeepAside has no row without an aside name, because that move is then not made. In the last
    // row the old file has already been moved when Replace fails, so the save fails and yet
    // keptAside is true: the old bytes are found only under the aside name.
    const Case cases[] = {
        {Step::None, false, true, false},         {Step::None, true, true, true},
        {Step::MakeFolder, false, false, false},  {Step::WriteNewFile, false, false, false},
        {Step::WriteNewFile, true, false, false}, {Step::KeepAside, true, false, false},
        {Step::Replace, false, false, false},     {Step::Replace, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "failing step " << int(c.step) << ", keep aside " << c.keepAside);
        ScratchDir dir;
        fs::create_directory("Settings");
        WriteBytes("Settings/file", kOld);
        FailingStorage storage(c.step);
        StorageInPlace inPlace(storage);
        bool keptAside = false;
        const bool saved = Files().Save("Settings/file", kNew.data(), kNew.size(),
                                        c.keepAside ? "Settings/file.unread" : "", &keptAside);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(keptAside, c.keptAside);
        EXPECT_FALSE(fs::exists("Settings/file.tmp"));
        if (c.saved) {
            const std::vector<unsigned char> now = ReadBytes("Settings/file");
            EXPECT_EQ(std::string(now.begin(), now.end()), kNew);
            // Announced exactly once, and under the final name rather than the temporary's.
            EXPECT_EQ(storage.SavedPaths(), std::vector<std::string>{"Settings/file"});
        } else {
            EXPECT_TRUE(storage.SavedPaths().empty());
            // The old bytes are still there, under their name or aside.
            EXPECT_EQ(ReadBytes(c.keptAside ? "Settings/file.unread" : "Settings/file"), kOld);
        }
        if (c.saved && c.keepAside) {
            EXPECT_EQ(ReadBytes("Settings/file.unread"), kOld);
        }
    }
}

// The flag says that no old file stands in the way, not that an aside file exists: with nothing to
// keep it is still true.
TEST(StorageSaveTest, MakesTheMissingFolderAndKeepingAsideNothingIsDone) {
    ScratchDir dir;
    bool keptAside = false;
    ASSERT_TRUE(
        Files().Save("Settings/new", kNew.data(), kNew.size(), "Settings/new.unread", &keptAside));
    EXPECT_TRUE(keptAside); // there was no old file to keep
    EXPECT_FALSE(fs::exists("Settings/new.unread"));
    EXPECT_EQ(ReadBytes("Settings/new").size(), kNew.size());
}

TEST(MachineStorageTest, ReadsOnlyPlainFilesAndSaysWhatItGot) {
    ScratchDir dir;
    WriteBytes("empty", {});
    WriteBytes("four", {1, 2, 3, 4});
    fs::create_directory("folder");
    // Opening a pipe to read normally blocks until something opens it to write, so a mistake here
    // would show as a hang rather than a failed check.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    struct Case {
        const char* path;
        size_t maxBytes;
        ReadResult result;
        std::vector<uint8_t> bytes;
    };
    // A file of exactly maxBytes still counts as Read. A longer one gives TooLarge and leaves its
    // first maxBytes bytes in the buffer: limit 3 on four bytes gives 1, 2, 3, and limit 0 gives
    // none.
    const Case cases[] = {
        {"empty", 4, ReadResult::Read, {}},
        {"four", 4, ReadResult::Read, {1, 2, 3, 4}},
        {"four", 100, ReadResult::Read, {1, 2, 3, 4}},
        {"four", 3, ReadResult::TooLarge, {1, 2, 3}},
        {"four", 0, ReadResult::TooLarge, {}},
        {"missing", 4, ReadResult::CannotOpen, {}},
        {"folder", 4, ReadResult::Unreadable, {}},
        {"pipe", 4, ReadResult::Unreadable, {}}, // at once: no writer is waited for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " up to " << c.maxBytes);
        // Starts with stale bytes, so the check also proves that ReadFile empties the buffer when
        // it cannot open or read the path.
        std::vector<uint8_t> bytes = {9, 9};
        EXPECT_EQ(MachineStorage().ReadFile(c.path, bytes, c.maxBytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
    }
    // Cleared first, so the ENOENT below can only come from this read.
    errno = 0;
    std::vector<uint8_t> bytes;
    MachineStorage().ReadFile("missing", bytes, 4);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(MachineStorage().OpenForReading("pipe"), nullptr);
    EXPECT_EQ(MachineStorage().OpenForReading("folder"), nullptr);
}

TEST(MachineStorageTest, PositionedReadsStopAtTheEnd) {
    ScratchDir dir;
    WriteBytes("file", {10, 11, 12, 13, 14});
    const auto file = MachineStorage().OpenForReading("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 5u);
    uint8_t got[3] = {};
    // Offset 2 plus 3 bytes ends exactly at the size of 5, the last range that fits.
    ASSERT_TRUE(file->ReadAt(2, got, 3));
    EXPECT_EQ(got[0], 12);
    EXPECT_EQ(got[2], 14);
    // Offset 3 plus 3 would need a sixth byte. The read fails as a whole instead of reporting the
    // two bytes that are there.
    EXPECT_FALSE(file->ReadAt(3, got, 3));
    EXPECT_FALSE(file->ReadAt(9, got, 1));
}

TEST(MachineStorageTest, WritesPiecesListsAndRemoves) {
    ScratchDir dir;
    auto writer = MachineStorage().OpenForWriting("log");
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Append("ab", 2));
    EXPECT_TRUE(writer->Append("cd", 2));
    // The file is read back only after Close, whose own result counts as part of the write's
    // success.
    EXPECT_TRUE(writer->Close());
    EXPECT_EQ(ReadBytes("log"), (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));
    errno = 0;
    // Opening to write does not make missing folders; that is left to MakeFolder.
    EXPECT_EQ(MachineStorage().OpenForWriting("no/such/folder/log"), nullptr);
    EXPECT_EQ(errno, ENOENT);

    ASSERT_TRUE(MachineStorage().MakeFolder("b"));
    EXPECT_TRUE(MachineStorage().MakeFolder("b")); // already there
    WriteBytes("a", {1});
    std::vector<std::string> names;
    ASSERT_TRUE(MachineStorage().ListFolder(".", names));
    // The entries were made in the order log, b, a, so this needs a sorted list, holding files and
    // folders alike but not the "." and ".." entries.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "log"}));
    EXPECT_TRUE(MachineStorage().Remove("a"));
    // Removing a file that is no longer there is reported as a failure, unlike making a folder
    // that already exists.
    EXPECT_FALSE(MachineStorage().Remove("a"));
    EXPECT_FALSE(MachineStorage().ListFolder("missing", names));
}

TEST(MachineStorageTest, AnArchiveThatIsAPipeFailsToOpenWithoutWaiting) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("D001", 0600), 0);
    EXPECT_FALSE(PackOpen("D001")); // would wait for a writer if the pipe were opened to read
    // A failed open must not leave an archive counted as open.
    EXPECT_FALSE(PackIsOpen());
}

} // namespace
} // namespace sirelle
