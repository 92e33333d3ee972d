/*
 * Tests for the pack archive reader, its buffer registry and the picture decoder. The archive
 * tests write a file into a scratch directory, open it through the global Pack functions and
 * compare what comes back with the bytes put in. Sound files come from pack::Write, while
 * RawArchive builds ones whose header or directory disagrees with the data. One open archive is
 * shared process-wide, so a test has to open before it reads and close before it ends. The picture
 * tests decode generated bitmaps from memory, and the last one joins both halves by loading
 * pictures out of an archive.
 */
#include "data/bmp.h"
#include "data/pack.h"
#include "pack_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sirelle {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// An archive assembled by hand, so that any field can lie.
struct RawRecord {
    // The offset counts from the first byte after the packed directory, not from the start of the
    // file. For a stored entry unpackedSize plays no part: the tests leave it 0 and still expect
    // storedSize bytes back.
    uint32_t offset, storedSize, unpackedSize;
    uint8_t compressed;
    std::string name; // up to 31 bytes, copied without a NUL when it fills them
};

// Layout: packed directory size (4 bytes), entry count (4 bytes), the deflated directory, then the
// data. Each record takes 3 * 4 + 1 + 31 = 44 bytes before deflating. entryCount replaces the true
// count in the header without touching the records, and extraDirectoryBytes lengthens the
// directory with zeros, or trims it when negative, before it is packed.
Bytes RawArchive(const std::vector<RawRecord>& records, const Bytes& data,
                 std::optional<int32_t> entryCount = {}, int extraDirectoryBytes = 0) {
    Bytes directory;
    for (const RawRecord& r : records) {
        pack::PutU32(directory, r.offset);
        pack::PutU32(directory, r.storedSize);
        pack::PutU32(directory, r.unpackedSize);
        directory.push_back(r.compressed);
        char name[31] = {};
        std::memcpy(name, r.name.data(), std::min<size_t>(r.name.size(), 31));
        directory.insert(directory.end(), name, name + 31);
    }
    directory.resize(size_t(int(directory.size()) + extraDirectoryBytes));
    const Bytes packed = pack::Deflate(directory);
    Bytes file;
    pack::PutU32(file, uint32_t(packed.size()));
    pack::PutU32(file, uint32_t(entryCount.value_or(int32_t(records.size()))));
    file.insert(file.end(), packed.begin(), packed.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Reads an entry; nullopt-like result when the read fails.
struct Read {
    bool ok = false;
    Bytes bytes;
};

// On success the caller owns the buffer and releases it with free, so the bytes are copied out
// first. A successful read must hand out a non-null pointer even when the entry is empty.
Read ReadEntry(const char* name) {
    uint8_t* data = nullptr;
    size_t size = 0;
    Read r;
    r.ok = PackReadEntry(name, &data, &size);
    if (r.ok) {
        EXPECT_NE(data, nullptr) << name;
        r.bytes.assign(data, data + size);
        std::free(data);
    }
    return r;
}

// The archive is global state, so TearDown closes whatever a test left open, even after a failed
// ASSERT. It runs before the fixture's members are destroyed, so the archive is closed while the
// scratch directory still exists.
class PackTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    void TearDown() override { PackClose(); }
    bool Open(const Bytes& file) {
        test::WriteBytes("D001", file);
        return PackOpen("D001");
    }
};

TEST_F(PackTest, ReadsEntriesByExactName) {
    const Bytes big(5000, 'x');
    ASSERT_TRUE(pack::Write("D001", {{"A001", Text("stored bytes"), false},
                                     {"B001", big, true},
                                     {"A001", Text("second of that name"), false},
                                     {"EMPTY", {}, false},
                                     {"ZEMPTY", {}, true}}));
    ASSERT_TRUE(PackOpen("D001"));
    EXPECT_EQ(PackEntryCount(), 5);

    struct Case {
        const char* name;
        bool found;
        Bytes bytes;
    };
    const Case cases[] = {
        {"A001", true, Text("stored bytes")}, // the first of two records wins
        {"B001", true, big},                  // inflated
        {"EMPTY", true, {}},                  // an empty entry is a successful read
        {"ZEMPTY", true, {}},
        {"a001", false, {}}, // names are case-sensitive
        {"A00", false, {}},  // and whole
        {"A0011", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const Read r = ReadEntry(c.name);
        EXPECT_EQ(r.ok, c.found) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
    // Either output may be left out.
    EXPECT_TRUE(PackReadEntry("A001", nullptr, nullptr));
}

// A 31-byte name leaves no room for a NUL in its field, so a lookup that relied on one would run
// on into the next record. The 30 and 32 character names check that neither a prefix nor a longer
// name matches.
TEST_F(PackTest, ANameThatFillsAllItsBytesStillMatchesWhole) {
    const std::string full(31, 'N');
    const Bytes data = Text("payload");
    ASSERT_TRUE(Open(RawArchive({{0, 7, 0, 0, full}}, data)));
    EXPECT_TRUE(ReadEntry(full.c_str()).ok);
    EXPECT_FALSE(ReadEntry(std::string(30, 'N').c_str()).ok);
    EXPECT_FALSE(ReadEntry(std::string(32, 'N').c_str()).ok);
}

TEST_F(PackTest, DamagedArchivesFailToOpenAndStayClosed) {
    const Bytes data = Text("0123456789");
    const std::vector<RawRecord> one{{0, 10, 0, 0, "A001"}};
    Bytes hugeDirectory = RawArchive(one, data);
    // Sizes are little-endian. The packed directory is under 256 bytes, so bytes 1 and 2 are zero
    // and the size becomes 0x7F0000FF.
    hugeDirectory[0] = 0xFF; // the directory "runs" far past the end of the file
    hugeDirectory[3] = 0x7F;
    // A directory size beyond any stream of one record, inside the file.
    Bytes directoryWithTail = RawArchive(one, data);
    // The padding makes the claimed 10000 bytes (0x2710, low byte first) really present in the
    // file. A check against the file length therefore passes, and the refusal has to come from
    // comparing the size with what one 44-byte record could need.
    directoryWithTail.resize(directoryWithTail.size() + 10000);
    directoryWithTail[0] = 0x10;
    directoryWithTail[1] = 0x27; // 10000
    Bytes garbledDirectory = RawArchive(one, data);
    // Byte 10 follows the 8-byte archive header and the 2-byte zlib header, so the damage lands on
    // the start of the deflate data itself.
    garbledDirectory[10] ^= 0xFF;

    struct Case {
        const char* what;
        Bytes file;
    };
    // The counts probe both directions: 2 claims 88 directory bytes where 44 exist, and 44 extra
    // bytes give 88 where a count of 1 explains 44. With 0x7FFFFFF0 entries, count times 44 no
    // longer fits in 32 bits.
    const Case cases[] = {
        {"empty file", {}},
        {"header cut short", Bytes{4, 0, 0, 0, 1, 0}},
        {"negative entry count", RawArchive(one, data, -5)},
        {"huge entry count", RawArchive(one, data, 0x7FFFFFF0)},
        {"directory shorter than its count", RawArchive(one, data, 2)},
        {"directory longer than its count", RawArchive(one, data, 1, 44)},
        {"directory size past the end", hugeDirectory},
        {"directory not a zlib stream", garbledDirectory},
        {"directory far larger than its records", directoryWithTail},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Open(c.file)) << c.what;
        EXPECT_FALSE(PackIsOpen()) << c.what;
        EXPECT_EQ(PackEntryCount(), 0) << c.what;
        EXPECT_FALSE(ReadEntry("A001").ok) << c.what;
    }
    EXPECT_FALSE(PackOpen("no such file"));
    // A directory in place of a file must be refused like a missing one.
    EXPECT_FALSE(PackOpen("."));
}

TEST_F(PackTest, EntriesThatLieFailAloneAndHandNothingOut) {
    const Bytes payload = Text("good entry bytes");
    const Bytes deflated = pack::Deflate(Bytes(1000, 'z'));
    Bytes data = payload;
    data.insert(data.end(), deflated.begin(), deflated.end());
    const uint32_t z = uint32_t(payload.size());
    const uint32_t zs = uint32_t(deflated.size());
    // Payload and deflated stream lie back to back, so z (16) is both the payload's length and the
    // stream's offset. LONG asks for one byte more than the data holds. FAR's offset plus size is
    // 0xFFFFFFF0 + 16, which wraps to 0 in 32 bits, so the range check must not add them in that
    // width.
    const std::vector<RawRecord> records{
        {0, z, 0, 0, "GOOD"},
        {z, zs, 1000, 1, "EXACT"},                  // inflates to exactly its size
        {z, zs, 999, 1, "OVERFLOWS"},               // inflates past unpackedSize
        {z, zs, kPackMaxEntryBytes + 1, 1, "HUGE"}, // refused before allocating
        {0, z + zs + 1, 0, 0, "LONG"},              // runs past the end of the file
        {0xFFFFFFF0u, 16, 0, 0, "FAR"},             // starts past the end of the file
        {0, z, 100, 1, "NOTZLIB"},                  // "compressed" but plain text
    };
    ASSERT_TRUE(Open(RawArchive(records, data)));

    EXPECT_EQ(ReadEntry("GOOD").bytes, payload);
    EXPECT_EQ(ReadEntry("EXACT").bytes, Bytes(1000, 'z'));
    for (const char* name : {"OVERFLOWS", "HUGE", "LONG", "FAR", "NOTZLIB"}) {
        // The outputs start with recognisable values, because a failed read must leave both
        // untouched. A caller that frees its pointer after a failure would otherwise free
        // something it does not own.
        uint8_t sentinel = 0;
        uint8_t* out = &sentinel;
        size_t size = 12345;
        EXPECT_FALSE(PackReadEntry(name, &out, &size)) << name;
        EXPECT_EQ(out, &sentinel) << name;
        EXPECT_EQ(size, 12345u) << name;
    }
    // Failures leave the archive usable, whatever the order of reads.
    EXPECT_EQ(ReadEntry("GOOD").bytes, payload);
}

TEST_F(PackTest, ATruncatedFileStillServesTheEntriesItHolds) {
    ASSERT_TRUE(
        pack::Write("D001", {{"FIRST", Text("first"), false}, {"SECOND", Bytes(300, 's'), false}}));
    Bytes file = test::ReadBytes("D001");
    // SECOND is stored as 300 bytes at the end of the file, so 200 remain. Opening depends on the
    // directory alone; an entry's range matters when it is read, and a short entry fails instead
    // of returning its first 200 bytes.
    file.resize(file.size() - 100);
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(ReadEntry("FIRST").bytes, Text("first"));
    EXPECT_FALSE(ReadEntry("SECOND").ok);
}

TEST_F(PackTest, ClosingIsSafeAnyNumberOfTimes) {
    PackClose();
    ASSERT_TRUE(pack::Write("D001", {{"A001", Text("x"), true}}));
    ASSERT_TRUE(PackOpen("D001"));
    PackClose();
    PackClose();
    EXPECT_FALSE(ReadEntry("A001").ok);
    // Opening again after closing works.
    ASSERT_TRUE(PackOpen("D001"));
    EXPECT_EQ(ReadEntry("A001").bytes, Text("x"));
}

// Entries are inflated in one call over the whole buffer rather than with
// zlib's uncompress; whatever a stream holds, the outcome must be the one
// uncompress gives with the same room: the same bytes, or a failure.
TEST_F(PackTest, InflationAgreesWithZlibOnSoundAndDamagedStreams) {
    Bytes plain;
    // The pattern repeats every 13 bytes and its base rises by 17 every 300, giving the stream
    // repeats as well as changes. The largest value is 12 + 9 * 17 = 165, so nothing wraps in a
    // byte.
    for (int i = 0; i < 3000; ++i) plain.push_back(uint8_t((i * 7) % 13 + (i / 300) * 17));
    const Bytes good = pack::Deflate(plain);
    auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes stream;
        uint32_t unpackedSize;
        bool reads;
    };
    const uint32_t n = uint32_t(plain.size());
    std::vector<Case> cases = {
        {"EXACT", good, n, true},
        {"ROOMY", good, n + 50, true}, // shorter than its room: the length it gave
        {"TIGHT", good, n - 1, false},
        {"ADLER", with([](Bytes& b) { b.back() ^= 1; }), n, false},
        {"NOTRAILER", with([](Bytes& b) { b.resize(b.size() - 4); }), n, false},
        {"HALF", with([](Bytes& b) { b.resize(b.size() / 2); }), n, false},
        {"DICT", with([](Bytes& b) { // asks for a preset dictionary, check bits fixed
             // Keeps the level bits and sets the dictionary flag, then refills the low five bits
             // so that the two header bytes, read as a big-endian number, divide by 31. For 0x78
             // 0x9C the flags become 0xA0; 0x78A0 leaves 4, so 27 is added and 0x78BB is a
             // multiple. Without this the header check would fail before the dictionary request
             // was seen.
             const int flags = (b[1] & 0xC0) | 0x20;
             b[1] = uint8_t(flags + (31 - (b[0] * 256 + flags) % 31) % 31);
         }),
         n, false},
        {"METHOD", with([](Bytes& b) { b[0] = 0x79; }), n, false},
        {"TAIL", with([](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
         }),
         n, true},
        {"EMPTY", pack::Deflate({}), 0, true},
    };
    // Damage anywhere in the stream, one byte at a time.
    for (size_t at = 0; at < good.size(); at += 3) {
        Bytes b = good;
        b[at] ^= uint8_t(0x5A + at);
        // These cases have no name, so their reads value is not checked; zlib's own verdict
        // decides what is expected. The name is made later from the index.
        cases.push_back({nullptr, b, n, false});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        std::string name = c.name ? c.name : "BYTE" + std::to_string(i);
        // What zlib makes of it, with the same room.
        Bytes expected(std::max<uint32_t>(c.unpackedSize, 1));
        uLongf length = c.unpackedSize;
        const bool zlibReads =
            uncompress(expected.data(), &length, c.stream.data(), uLong(c.stream.size())) == Z_OK;
        expected.resize(zlibReads ? length : 0);
        // Checks the reference itself: the listed cases must behave in zlib as the table says, or
        // agreement with it would prove little.
        if (c.name) {
            EXPECT_EQ(zlibReads, c.reads) << name << " (zlib)";
        }

        ASSERT_TRUE(
            Open(RawArchive({{0, uint32_t(c.stream.size()), c.unpackedSize, 1, name}}, c.stream)));
        const Read read = ReadEntry(name.c_str());
        EXPECT_EQ(read.ok, zlibReads) << name;
        if (read.ok && zlibReads) {
            EXPECT_EQ(read.bytes, expected) << name;
        }
        // The next round rewrites the same D001 file, so the archive is closed first.
        PackClose();
    }
}

TEST(PackBuffers, KeepsBuffersUntilClearedAndRefusesWhenFull) {
    ResetPackBuffers();
    // Filling every slot needs an empty registry, which is why the test resets it first. A
    // registered buffer belongs to the registry, whereas a refused one stays with the caller and
    // is freed here by hand.
    for (int i = 0; i < kPackBufferSlots; ++i) ASSERT_TRUE(RegisterPackBuffer(std::malloc(8)));
    void* extra = std::malloc(8);
    EXPECT_FALSE(RegisterPackBuffer(extra));
    std::free(extra);
    EXPECT_EQ(PackBufferCount(), kPackBufferSlots);
    ClearPackBuffers(); // frees them: the leak checker of the sanitizer build sees it
    EXPECT_EQ(PackBufferCount(), 0);
    ClearPackBuffers();
    EXPECT_TRUE(RegisterPackBuffer(nullptr));
    ResetPackBuffers();
    EXPECT_EQ(PackBufferCount(), 0);
}

// --- Pictures ------------------------------------------------------------------------

TEST(Picture, DecodesRowsTopDownWhateverTheirStoredOrder) {
    struct Case {
        const char* what;
        test::BmpShape shape;
        PictResult result;
        uint32_t sizeImage; // after decoding; 0: not looked at
    };
    // The expected size counts rows without padding: a 3 by 2 picture at 24 bits stores 12 bytes
    // per row but decodes to 3 * 3 * 2 = 18. Several refused pictures are still expected to have
    // their size filled in, such as 32 for 4 by 2 at 32 bits.
    const Case cases[] = {
        {"bottom-up 24-bit", {4, 3, 24, 0}, PictResult::Ok, 36},
        {"top-down 24-bit", {4, -3, 24, 0}, PictResult::Ok, 36},
        {"image size given", {4, 3, 24, 36}, PictResult::Ok, 36},
        {"rows with padding", {3, 2, 24, 0}, PictResult::Ok, 18},
        {"16-bit", {2, 3, 16, 0}, PictResult::Ok, 12},
        {"8-bit", {4, 2, 8, 0}, PictResult::Unsupported, 8},
        {"32-bit", {4, 2, 32, 0}, PictResult::Unsupported, 32},
        {"bad signature", {4, 2, 24, 0, 0x4142}, PictResult::BadFileType, 0},
        {"short pixel data", {4, 3, 24, 0, kBmpSignature, 1}, PictResult::Unsupported, 36},
        {"headers only", {4, 0, 24, 0}, PictResult::Unsupported, 0},
        {"16-bit image size past the data", {2, 3, 16, 200}, PictResult::Unsupported, 200},
        {"16-bit image size short of the rows", {2, 3, 16, 4}, PictResult::Unsupported, 4},
        {"width of zero", {0, 3, 24, 0}, PictResult::Unsupported, 0},
        {"negative width", {-4, 3, 24, 0}, PictResult::Unsupported, 0},
        {"absurd height", {4, 1 << 30, 24, 0, kBmpSignature, 0}, PictResult::Unsupported, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The absurd height would make an absurd file: only its header is built.
        test::BmpShape shape = c.shape;
        Bytes file;
        if (shape.height == (1 << 30)) {
            shape.height = 1;
            file = test::MakeBmp(shape);
            // The height is a little-endian field at bytes 22 to 25, so clearing the 1 and setting
            // the top byte to 0x40 gives 1 << 30. At 4 pixels of 3 bytes per row that is 12 * 2^30
            // bytes, which wraps to exactly 0 in 32 bits.
            file[22] = 0;
            file[25] = 0x40;
        } else {
            file = test::MakeBmp(shape);
        }
        PictRecord picture;
        const PictResult result = DecodePict(picture, file.data(), file.size());
        EXPECT_EQ(result, c.result);
        if (c.sizeImage != 0) {
            EXPECT_EQ(picture.biSizeImage, c.sizeImage);
        }
        if (result != PictResult::Ok) {
            EXPECT_EQ(picture.pixels, nullptr);
            continue;
        }
        // A negative stored height means top-down rows; after decoding the record holds the
        // positive row count in either case.
        const int rows = picture.biHeight;
        EXPECT_EQ(rows, c.shape.height < 0 ? -c.shape.height : c.shape.height);
        const int bpp = picture.biBitCount / 8;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < picture.biWidth; ++x) {
                // Rows are packed without padding, so the index uses the bare width. The generated
                // pixels carry their column in the first byte and their row, counted from the top,
                // in the second, so a flipped or shifted row shows up at once.
                const uint8_t* p = picture.pixels + (y * picture.biWidth + x) * bpp;
                EXPECT_EQ(p[0], x);
                EXPECT_EQ(p[1], y);
                if (bpp == 3) {
                    EXPECT_EQ(p[2], 7);
                }
            }
        FreePictPixels(picture);
        // The second call checks that freeing can be repeated: the first must leave the record
        // with nothing more to release.
        FreePictPixels(picture);
    }
}

TEST(Picture, FlipRowsReversesTheRows) {
    uint8_t rows[] = {1, 2, 3, 4, 5, 6};
    // Three rows of two bytes: the outer rows swap and the middle one stays.
    EXPECT_EQ(FlipRows(rows, 2, 3), 1);
    const uint8_t flipped[] = {5, 6, 3, 4, 1, 2};
    EXPECT_EQ(std::memcmp(rows, flipped, sizeof rows), 0);
}

TEST(Picture, LoadPictReadsFromTheArchiveAndEndsTheGameOnABadPicture) {
    test::ScratchDir dir;
    test::InstalledPlatform installed;
    ASSERT_TRUE(pack::Write("D001", {{"B001", test::MakeBmp({4, 2, 24}), true},
                                     {"B002", test::MakeBmp({4, 2, 8}), true},
                                     {"B003", test::MakeBmp({4, 2, 24, 0, 0x0000}), false}}));
    ASSERT_TRUE(PackOpen("D001"));

    PictRecord picture;
    EXPECT_EQ(LoadPict(picture, "B001"), 1);
    EXPECT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.biWidth, 4);
    FreePictPixels(picture);

    // A missing entry is reported by -1 and is not fatal, and the record keeps what it held
    // before.
    PictRecord untouched;
    untouched.biWidth = 99;
    EXPECT_EQ(LoadPict(untouched, "B009"), -1);
    EXPECT_EQ(untouched.biWidth, 99);
    // Nothing read for a picture is kept once it is decoded.
    EXPECT_EQ(PackBufferCount(), 0);

    const std::pair<const char*, const char*> fatal[] = {
        {"B002", "Failed to load B002.\nUnsupported format.\n"},
        {"B003", "Failed to load B003.\nBad file type.\n"},
    };
    for (const auto& [name, message] : fatal) {
        // The fatal error shuts everything down, the archive included.
        ASSERT_TRUE(PackOpen("D001"));
        // Cleared so that the front entry is the message box of this picture and not one from the
        // round before.
        installed.platform.log.clear();
        PictRecord bad;
        EXPECT_THROW(LoadPict(bad, name), FatalExit);
        ASSERT_FALSE(installed.platform.log.empty());
        EXPECT_EQ(installed.platform.log.front(),
                  std::string("MessageBox Fatal error: ") + message);
    }
    // This test has no fixture to close the archive, so it does so itself.
    PackClose();
}

} // namespace
} // namespace sirelle
