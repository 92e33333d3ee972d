// The start-up's read-ahead: what it hands out must be exactly what reading
// the archive then would have given, once, and closing the archive stops it.
#include "data/bmp.h"
#include "data/pack.h"
#include "data/preload.h"
#include "pack_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace sirelle {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads the same archive entries directly and through the read-ahead, and compares the two. An
// Outcome holds a success flag and the bytes, so one equality check covers both. The fixture
// writes a small archive and opens it before each test and closes it afterwards. Inside a test,
// PreloadStart takes a plan of names; entries are then taken by name, or pictures are borrowed and
// returned by name. The last test closes and reopens the archive itself between plans.
struct Outcome {
    bool ok = false;
    Bytes bytes;
    bool operator==(const Outcome&) const = default;
};

// Takes the reader as a function pointer, so the plain file path and the path that may serve
// read-ahead results go through identical checks. On success the caller owns the buffer and
// releases it with free; on failure the pointer must still be null.
Outcome Read(bool (*reader)(const char*, uint8_t**, size_t*), const char* name) {
    uint8_t* data = nullptr;
    size_t size = 0;
    Outcome out;
    out.ok = reader(name, &data, &size);
    if (out.ok) {
        out.bytes.assign(data, data + size);
        std::free(data);
    } else {
        EXPECT_EQ(data, nullptr) << name;
    }
    return out;
}

class PreloadTest : public ::testing::Test {
  protected:
    // Built before SetUp and destroyed after TearDown, so the archive is closed before this goes.
    test::ScratchDir dir;
    void SetUp() override {
        Bytes wide(200000);
        // The product is formed before the division and then cut to a byte: i = 100 gives 3100 / 7
        // = 442, stored as 186.
        for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint8_t(i * 31 / 7);
        ASSERT_TRUE(pack::Write("D001", {
                                            {"RAW", Bytes{1, 2, 3}, false},
                                            {"ZIP", wide, true},
                                            {"EMPTY", Bytes{}, true},
                                            {"PIC", test::MakeBmp({5, 3, 24}), true},
                                            {"TOPDOWN", test::MakeBmp({3, -2, 24}), true},
                                            {"NOTBMP", test::MakeBmp({4, 2, 24, 0, 0x4D43}), true},
                                            {"EIGHT", test::MakeBmp({4, 2, 8}), true},
                                        }));
        ASSERT_TRUE(PackOpen("D001"));
    }
    void TearDown() override { PackClose(); }
};

TEST_F(PreloadTest, EntriesComeOutAsTheFileGivesThemAndOnlyOnce) {
    const char* names[] = {"RAW", "ZIP", "EMPTY", "ABSENT"};
    std::vector<Outcome> direct;
    // Collected before PreloadStart, so these reference results come from the file with no plan
    // running.
    for (const char* name : names) direct.push_back(Read(PackReadEntryFromFile, name));
    // Index 1 is ZIP. Without this check, two failed reads would compare equal and the test would
    // still pass.
    ASSERT_TRUE(direct[1].ok);
    EXPECT_EQ(direct[1].bytes.size(), 200000u);

    std::vector<PreloadItem> plan;
    for (const char* name : names) plan.push_back({name});
    PreloadStart(plan);
    // Asked for in another order than the plan's: each is waited for or read
    // on the spot, and the outcome is the same.
    for (int i : {2, 0, 3, 1}) {
        bool read = false;
        uint8_t* data = nullptr;
        size_t size = 0;
        // Being held and having been read are separate answers: ABSENT is held too, with read
        // false, because a failed read is also an outcome to hand out.
        const bool held = PreloadTakeEntry(names[i], &read, &data, &size);
        EXPECT_TRUE(held) << names[i];
        Outcome out{read, read ? Bytes(data, data + size) : Bytes{}};
        std::free(data);
        EXPECT_EQ(out, direct[size_t(i)]) << names[i];
        // Handed out once; from then on the file serves it.
        EXPECT_FALSE(PreloadTakeEntry(names[i], &read, &data, &size)) << names[i];
        EXPECT_EQ(Read(PackReadEntry, names[i]), direct[size_t(i)]) << names[i];
    }
    // Not in the plan: straight from the file.
    EXPECT_EQ(Read(PackReadEntry, "PIC").ok, true);
}

TEST_F(PreloadTest, AFailedReadLeavesNothingOutAndErrnoAsTheFileLeftIt) {
    PreloadStart({{"ABSENT"}});
    // The address of a local serves as a marker: a failed read that stored anything, even null, in
    // the out pointer would show.
    uint8_t sentinel = 0;
    uint8_t* out = &sentinel;
    size_t size = 77;
    // A value left over from before the call must not survive it, so the 0 expected below has to
    // be set during the read.
    errno = 1234;
    EXPECT_FALSE(PackReadEntry("ABSENT", &out, &size));
    EXPECT_EQ(out, &sentinel);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(errno, 0); // the read's own: a name not found sets none
}

TEST_F(PreloadTest, PicturesAreLentForTheirUsesWithTheDecodersVerdict) {
    struct Case {
        const char* name;
        bool read;
        PictResult result;
    };
    const Case cases[] = {
        {"PIC", true, PictResult::Ok},
        {"TOPDOWN", true, PictResult::Ok},
        {"NOTBMP", true, PictResult::BadFileType},
        {"EIGHT", true, PictResult::Unsupported},
        {"ABSENT", false, PictResult::Ok},
    };
    std::vector<PreloadItem> plan;
    // Each picture is planned for two uses, matching the two borrows made below.
    for (const Case& c : cases) plan.push_back({c.name, true, 2});
    PreloadStart(plan);
    for (const Case& c : cases) {
        PictRecord own;
        // ABSENT gets here as well, since its result is Ok; its load count goes unchecked because
        // the comparison below also requires read.
        const int loaded = c.result == PictResult::Ok ? LoadPict(own, c.name) : 0;
        for (int use = 0; use < 2; ++use) {
            const PreloadedPicture lent = PreloadBorrowPicture(c.name);
            ASSERT_TRUE(lent.held) << c.name << " use " << use;
            EXPECT_EQ(lent.read, c.read) << c.name;
            EXPECT_EQ(lent.result, c.result) << c.name;
            if (c.read && c.result == PictResult::Ok) {
                ASSERT_EQ(loaded, 1);
                const PictRecord& p = *lent.record;
                ASSERT_EQ(p.biWidth, own.biWidth);
                ASSERT_EQ(p.biHeight, own.biHeight);
                // Rows are packed without padding: a width of 5 gives 15 bytes, so row 2 of the
                // directly loaded pixels starts at byte 30.
                const size_t rowBytes = size_t(p.biWidth) * 3;
                ASSERT_EQ(lent.rows.rowBytes, rowBytes);
                for (int y = 0; y < p.biHeight; ++y) {
                    const uint8_t* row = lent.rows.Row(y);
                    EXPECT_EQ(Bytes(row, row + rowBytes),
                              Bytes(own.pixels + y * rowBytes, own.pixels + (y + 1) * rowBytes))
                        << c.name << " row " << y;
                }
            }
            // Every borrow is paired with a return, including those whose read or decoding failed;
            // the second return uses up the plan's count.
            PreloadReturnPicture(c.name);
        }
        // Both uses are drawn: the picture is let go.
        EXPECT_FALSE(PreloadBorrowPicture(c.name).held) << c.name;
        FreePictPixels(own);
    }
    // An entry of the plan is lent as a picture only if it was planned as one.
    PreloadStart({{"PIC"}});
    EXPECT_FALSE(PreloadBorrowPicture("PIC").held);
}

TEST_F(PreloadTest, ClosingTheArchiveStopsTheReadAheadAtOnce) {
    for (int round = 0; round < 20; ++round) {
        std::vector<PreloadItem> plan;
        // Even positions plan PIC as a picture with one use, odd positions plan ZIP as a plain
        // entry, so both kinds are pending when the archive closes.
        for (int i = 0; i < 30; ++i) plan.push_back({i % 2 ? "ZIP" : "PIC", i % 2 == 0, 1});
        PreloadStart(plan);
        // Odd rounds ask for an entry first, while even rounds close straight after starting.
        if (round % 2) PackReadEntry("ZIP", nullptr, nullptr);
        PackClose();
        EXPECT_FALSE(Read(PackReadEntry, "ZIP").ok);
        EXPECT_FALSE(PreloadBorrowPicture("PIC").held);
        // The next round needs an open archive, and after the last round TearDown closes this one.
        ASSERT_TRUE(PackOpen("D001"));
    }
}

// Xlib ends the process with exit() when the display goes away under the
// game, with the read-ahead's worker still alive (the archive stays open
// while the game runs). The process must end with that exit status, not in
// std::terminate.
TEST(PreloadDeathTest, TheProcessMayEndWhileTheWorkerLives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::ScratchDir dir;
            Bytes wide(2000000);
            for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint8_t(i * 31 / 7);
            if (!pack::Write("D001", {{"ZIP", wide, true}})) std::exit(3);
            if (!PackOpen("D001")) std::exit(4);
            std::vector<PreloadItem> plan(40, PreloadItem{"ZIP"});
            PreloadStart(plan);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
} // namespace sirelle
