// The release archive reader against Info-ZIP zip/unzip and Python's
// zipfile: what they write unpacks to what they read back, and every unsafe
// or unsupported archive stops before anything is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/zip_extractor.h"
#include "tests/jar/test_util.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;
namespace fs = std::filesystem;

namespace {

// The stage folder in the memory tree; every expected path below is this folder joined by a
// backslash to the entry's relative path, with its slashes also turned to backslashes.
const std::string kOut = "C:\\stage";

// Expects the extraction to fail and returns its text; writes to the caller's tree are not
// checked, so this form suits faults that show only while an entry is being decoded.
std::string extractError(const Bytes& zip, MemoryFiles& files) {
    std::string error;
    EXPECT_FALSE(extractZipBytes(files, zip, kOut, error));
    return error;
}

// With a tree of its own, also demands that no file was created: the refusal has to come from
// checks made before the first createFile.
std::string extractError(const Bytes& zip) {
    MemoryFiles files;
    const std::string error = extractError(zip, files);
    EXPECT_EQ(files.writes, 0) << "a file was written before the archive was refused";
    return error;
}

}  // namespace

// Round trip against Info-ZIP: zip packs a tree that has an empty folder, an empty file and
// incompressible data, unzip unpacks it as the reference, and the memory tree after extraction
// must hold the same files and folders.
TEST(ZipExtractor, UnpacksWhatInfoZipPacksAsUnzipDoes) {
    if (!jartest::haveTool("zip") || !jartest::haveTool("unzip")) GTEST_SKIP() << "Info-ZIP zip/unzip missing";
    const fs::path dir = scratchDir("infozip");
    fs::create_directories(dir / "tree" / "bin" / "deep");
    fs::create_directories(dir / "tree" / "empty-folder");
    writeDiskFile((dir / "tree" / "readme.txt").string(), bytesOf(std::string(5000, 'r') + "end"));
    writeDiskFile((dir / "tree" / "bin" / "random.bin").string(), jartest::fillerBytes(200000, 7));
    writeDiskFile((dir / "tree" / "bin" / "deep" / "empty.dat").string(), {});
    // -X leaves out extra file attributes; unzip's output in "unz" is what the extractor is
    // compared with.
    ASSERT_EQ(run("cd '" + (dir / "tree").string() + "' && zip -q -r -X ../a.zip . && cd .. && unzip -q a.zip -d unz"),
              0);
    MemoryFiles files;
    std::string error;
    // extractZipTo reads the archive through the memory tree by path, so it fails until the bytes
    // are put there under "archive".
    ASSERT_TRUE(extractZipTo(files, "archive", kOut, error) == false);  // not in the memory tree
    files.files["archive"] = readDiskFile((dir / "a.zip").string());
    ASSERT_TRUE(extractZipTo(files, "archive", kOut, error)) << error;

    std::map<std::string, Bytes> expected;
    for (const auto& e : fs::recursive_directory_iterator(dir / "unz")) {
        // The memory tree keys paths with backslashes, so the relative path from disk is converted
        // before comparing.
        std::string rel = fs::relative(e.path(), dir / "unz").string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        if (e.is_regular_file()) {
            expected[rel] = readDiskFile(e.path().string());
        } else {
            // Each folder unzip made, the empty ones included, must exist as a folder in the
            // memory tree.
            EXPECT_TRUE(files.folders.count(kOut + "\\" + rel)) << rel;
        }
    }
    // readme.txt, random.bin and the empty empty.dat.
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(files.filesUnder(kOut), expected);
}

// Name forms are normalised: "./" and "/./" parts and doubled slashes drop out, a backslash acts
// as a separator, empty stored and deflated entries both give empty files, and a "folder/" entry
// makes a folder rather than a file.
TEST(ZipExtractor, StoredDeflatedAndEmptyEntriesOfPythonsZipfile) {
    const Bytes text = bytesOf("hello hello hello hello hello");
    const Bytes zip = pythonZip({{"a.txt", text, 0},
                                 {"d/b.txt", text, 8},
                                 {"d/e0.txt", {}, 0},
                                 {"d/e8.txt", {}, 8},
                                 {"./dot.txt", text, 8},
                                 {"x//y.txt", text, 0},
                                 {"f/./g.txt", text, 8},
                                 {"back\\slash.txt", text, 8},
                                 {"folder/", {}, 0, true}});
    ASSERT_FALSE(zip.empty());
    MemoryFiles files;
    std::string error;
    ASSERT_TRUE(extractZipBytes(files, zip, kOut, error)) << error;
    const std::map<std::string, Bytes> expected = {{"a.txt", text},       {"d\\b.txt", text},    {"d\\e0.txt", {}},
                                                   {"d\\e8.txt", {}},     {"dot.txt", text},     {"x\\y.txt", text},
                                                   {"f\\g.txt", text},    {"back\\slash.txt", text}};
    EXPECT_EQ(files.filesUnder(kOut), expected);
    EXPECT_TRUE(files.folders.count(kOut + "\\folder"));
}

// The end record is searched for only within the largest comment a 16-bit length allows (65535
// bytes) plus the record's own 22 bytes, counted back from the end.
TEST(ZipExtractor, EndRecordFoundBehindTheLargestCommentOnly) {
    Bytes zip = pythonZip({{"a.txt", bytesOf("abc"), 8}}, 65535);
    ASSERT_EQ(zip.size() > 65535, true);
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(readCentralDirectory(zip, entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.txt");
    zip.push_back('c');  // the record now lies one byte too far back
    EXPECT_FALSE(readCentralDirectory(zip, entries, error));
    EXPECT_EQ(error, "not a zip archive (no end-of-central-directory record)");
}

// Each unsafe name follows a harmless "first.txt", so the refusal has to cover the whole archive
// before even that first entry is written.
TEST(ZipExtractor, UnsafeNamesStopBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"../evil.txt", "../evil.txt"},
        {"a/../../evil.txt", "a/../../evil.txt"},
        {"a\\..\\..\\evil.txt", "a/../../evil.txt"},
        {"..", ".."},
        {"/etc/evil", "/etc/evil"},
        {"\\evil", "/evil"},
        {"//server/share/evil", "//server/share/evil"},
        {"c:/evil.txt", "c:/evil.txt"},
        {"C:evil.txt", "C:evil.txt"},
        {"file.txt:stream", "file.txt:stream"},
        {"CON", "CON"},
        {"sub/nul", "sub/nul"},
        {"aux.txt", "aux.txt"},
        {"COM1.log", "COM1.log"},
        {"lpt9", "lpt9"},
        // Superscript digits (UTF-8 C2 B9, C2 B2, C2 B3) name devices too.
        {"COM\xC2\xB9", "COM\xC2\xB9"},
        {"sub/com\xC2\xB2.log", "sub/com\xC2\xB2.log"},
        {"LPT\xC2\xB3.txt", "LPT\xC2\xB3.txt"},
        {"lpt\xC2\xB9.dat", "lpt\xC2\xB9.dat"},
        {"dir./file", "dir./file"},
        {"dir /file", "dir /file"},
        {"file.", "file."},
        {"bell\x07.txt", "bell\x07.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const Bytes zip = pythonZip({{"first.txt", bytesOf("x"), 8}, {c.name, bytesOf("evil"), 8}});
        ASSERT_FALSE(zip.empty()) << c.name;
        // The name shown in the error has its backslashes turned into slashes, as the
        // "a\..\..\evil.txt" and "\evil" cases show.
        EXPECT_EQ(extractError(zip), std::string("the archive contains an unsafe path: '") + c.shown + "'")
            << c.name;
        EXPECT_FALSE(isSafeEntryPath(c.name)) << c.name;
    }
    // Device names match only a whole base name, with or without an extension: "console.txt",
    // "com10" and "nullable/x" pass, and so do a leading dot and spaces inside a name.
    for (const char* safe : {"a.txt", "./a.txt", "a//b", "a/./b", "bin/dusk_veil.exe", "console.txt", "com10",
                             "nullable/x", ".hidden", "a b/c d.txt"}) {
        EXPECT_TRUE(isSafeEntryPath(safe)) << safe;
    }
}

// From these cases, a tilde after at least one character followed by digits that end the name or
// meet a dot is refused, and so is each non-ASCII name listed here.
TEST(ZipExtractor, NamesThatCouldStandForAnotherFileAreRefused) {
    // Windows' short names ("UPDATE~1.TXT" can open update-leftovers.txt),
    // and letters outside ASCII, whose case the file system folds.
    for (const char* name : {"UPDATE~1.TXT", "update~12", "bin/DUSK_V~1.EXE", "PROGRA~1/x.dll", "a.tx~2",
                             "x~1.tar.gz", "caf\xC3\xA9.txt", "\xC3\x89TAPE/x", "com\xC2\xB9\xC2\xB9",
                             "lpt\xC2\xB4", "COM\xC2\xB9" "0"}) {
        const Bytes zip = pythonZip({{"first.txt", bytesOf("x"), 8}, {name, bytesOf("evil"), 8}});
        ASSERT_FALSE(zip.empty()) << name;
        EXPECT_EQ(extractError(zip), std::string("the archive contains an unsafe path: '") + name + "'") << name;
        EXPECT_FALSE(isSafeEntryPath(name)) << name;
    }
    // A tilde with no digits, at the start, or with digits followed by a letter does not have the
    // refused form.
    for (const char* safe : {"a~", "a~b.txt", "~1x", "a~1b", "x.~", "release~notes.txt", "a~1x.txt"}) {
        EXPECT_TRUE(isSafeEntryPath(safe)) << safe;
    }
}

// Duplicates are found after normalising: case is folded, backslashes act as slashes, "./" is
// dropped, and a file and a folder entry of one name also clash; the error shows the second entry
// with slashes and its own case.
TEST(ZipExtractor, TwoEntriesOfOneNameInAnyCaseAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"bin/x.dll", "bin/x.dll"},
        {"bin/x.dll", "BIN/X.DLL"},
        {"bin/x.dll", "bin\\x.dll"},
        {"bin/x.dll", "bin/./x.dll"},
        {"lang/", "LANG/"},
        {"data", "Data/"},
    };
    for (const auto& c : cases) {
        const Bytes zip = pythonZip({{"a.txt", bytesOf("a"), 8},
                                     {c.first, bytesOf("first"), 8, std::string(c.first).back() == '/'},
                                     {c.second, bytesOf("second"), 0, std::string(c.second).back() == '/'}});
        ASSERT_FALSE(zip.empty()) << c.second;
        std::string shown = c.second;
        for (char& ch : shown) ch = ch == '\\' ? '/' : ch;
        EXPECT_EQ(extractError(zip), "the archive holds more than one entry named '" + shown + "'") << c.second;
    }
}

// Either order is caught and the name is folded to lower case; the three plain entries in front
// show the check runs over the whole archive before any write.
TEST(ZipExtractor, AFileThatOtherEntriesUseAsAFolderIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* first;
        const char* second;
        const char* shown;  // the file's name, as compared (lower case)
    } cases[] = {
        {"lib", "lib/x.dll", "lib"},
        {"lib/x.dll", "lib", "lib"},
        {"bin/deep", "BIN/Deep/more/x.dll", "bin/deep"},
        {"Lib", "lib\\x.dll", "lib"},
    };
    for (const auto& c : cases) {
        const Bytes zip = pythonZip({{"a.txt", bytesOf("a"), 8}, {"b.txt", bytesOf("b"), 8},
                                     {"c.txt", bytesOf("c"), 0}, {c.first, bytesOf("first"), 8},
                                     {c.second, bytesOf("second"), 0}});
        ASSERT_FALSE(zip.empty()) << c.second;
        EXPECT_EQ(extractError(zip), std::string("the archive holds a file '") + c.shown +
                                         "' that other entries use as a folder")
            << c.first << " " << c.second;
    }
}

// zip -P sets the entry's encryption flag; methods 12 and 14 are ZIP's numbers for bzip2 and LZMA,
// and the error names the entry and the method.
TEST(ZipExtractor, EncryptedAndUnsupportedMethodsAreRefusedByName) {
    if (!jartest::haveTool("zip")) GTEST_SKIP() << "Info-ZIP zip missing";
    const fs::path dir = scratchDir("encrypted");
    writeDiskFile((dir / "secret.txt").string(), bytesOf("secret secret"));
    ASSERT_EQ(run("cd '" + dir.string() + "' && zip -q -P pass e.zip secret.txt"), 0);
    EXPECT_EQ(extractError(readDiskFile((dir / "e.zip").string())), "entry 'secret.txt' is encrypted");
    EXPECT_EQ(extractError(pythonZip({{"ok.txt", bytesOf("x"), 8}, {"b.bin", bytesOf("bzip2 data"), 12}})),
              "entry 'b.bin' uses compression method 12, which this reader does not implement");
    EXPECT_EQ(extractError(pythonZip({{"l.bin", bytesOf("lzma data"), 14}})),
              "entry 'l.bin' uses compression method 14, which this reader does not implement");
}

// Offsets 20 and 24 of a central header hold the compressed and uncompressed sizes; a stored entry
// needs them equal.
TEST(ZipExtractor, DeclaredSizesThatDisagreeWithTheData) {
    const Bytes data = jartest::fillerBytes(3000, 3);
    Bytes stored = pythonZip({{"s.bin", data, 0}});
    put32(stored, centralHeader(stored, 0) + 20, 2999);
    EXPECT_EQ(extractError(stored), "entry 's.bin' is stored but its sizes disagree");

    // A deflated entry whose declared size is one byte short or one byte over what its data
    // decodes to fails as a whole.
    for (uint32_t declared : {2999u, 3001u}) {
        Bytes deflated = pythonZip({{"d.bin", data, 8}});
        put32(deflated, centralHeader(deflated, 0) + 24, declared);
        MemoryFiles files;
        EXPECT_EQ(extractError(deflated, files), "entry 'd.bin' did not decompress cleanly") << declared;
    }
}

// The declared 1000 bytes cap the output, so the 64 MiB of zeros stop at the cap and fail instead
// of being unpacked in full.
TEST(ZipExtractor, BombsAreBoundedByTheDeclaredSizeAndTheLimits) {
    // 64 MiB of zeros deflate to about 64 KiB; declared as 1000 bytes.
    Bytes bomb = pythonZip({{"zeros.bin", {}, 8, false, 64 << 20}});
    ASSERT_LT(bomb.size(), 200000u);
    put32(bomb, centralHeader(bomb, 0) + 24, 1000);
    MemoryFiles files;
    EXPECT_EQ(extractError(bomb, files), "entry 'zeros.bin' did not decompress cleanly");

    Bytes big = pythonZip({{"big.bin", bytesOf("x"), 8}});
    put32(big, centralHeader(big, 0) + 24, uint32_t(kMaxEntryBytes + 1));
    EXPECT_EQ(extractError(big), "entry 'big.bin' unpacks to more than 256 MiB");

    std::vector<ZipItem> items;
    for (int i = 0; i < 5; ++i) items.push_back({"part" + std::to_string(i), bytesOf("x"), 8});
    Bytes total = pythonZip(items);
    // Each 250 MiB is under the 256 MiB per-entry limit, but five of them make 1250 MiB, over the
    // 1 GiB total.
    for (int i = 0; i < 5; ++i) put32(total, centralHeader(total, i) + 24, 250u << 20);
    EXPECT_EQ(extractError(total), "the archive unpacks to more than 1 GiB");
}

// Offset 42 of a central header holds the local header's offset; the sums of offsets and sizes
// must be checked without wrapping at 2^32.
TEST(ZipExtractor, OffsetsNear4GiBDoNotWrapAround) {
    const Bytes base = pythonZip({{"a.bin", bytesOf("abcdef"), 0}});
    const size_t header = centralHeader(base, 0);

    Bytes farLocal = base;
    put32(farLocal, header + 42, 0xFFFFFFF0u);
    EXPECT_EQ(extractError(farLocal), "entry 'a.bin' has no local header");

    // Data offset 35 + this size wraps to 1 in 32 bits.
    Bytes hugeSize = base;
    // 35 is the 30-byte local header plus the 5-byte name; 35 + 4294967262 = 2^32 + 1, which is 1
    // in 32 bits.
    put32(hugeSize, header + 20, 0xFFFFFFFFu - 35 + 2);
    EXPECT_EQ(extractError(hugeSize), "entry 'a.bin' runs past the end of the file");

    Bytes farDirectory = base;
    // The end record is the last 22 bytes here; its offsets 12 and 16 hold the central directory's
    // size and start, and 0xFFFFFFF0 + 0x20 passes 2^32.
    const size_t end = base.size() - 22;
    put32(farDirectory, end + 12, 0x20);
    put32(farDirectory, end + 16, 0xFFFFFFF0u);
    EXPECT_EQ(extractError(farDirectory), "the zip's central directory is outside the file");
}

TEST(ZipExtractor, BrokenArchivesGiveTheirTexts) {
    MemoryFiles files;
    std::vector<ZipEntry> entries;
    std::string error;
    files.files["empty.zip"] = {};
    // 21 bytes are one short of the smallest end record.
    files.files["tiny.zip"] = Bytes(21, 0);
    EXPECT_FALSE(listZipEntries(files, "missing.zip", entries, error));
    EXPECT_EQ(error, "could not open missing.zip");
    EXPECT_FALSE(listZipEntries(files, "empty.zip", entries, error));
    EXPECT_EQ(error, "empty.zip is empty");
    EXPECT_FALSE(listZipEntries(files, "tiny.zip", entries, error));
    EXPECT_EQ(error, "not a zip archive (no end-of-central-directory record)");

    const Bytes good = pythonZip({{"a.bin", bytesOf("abc"), 0}, {"b.bin", bytesOf("def"), 0}});
    Bytes malformed = good;
    // Changing the first byte of the second central header's signature makes the directory
    // malformed.
    malformed[centralHeader(good, 1)] = 'X';
    EXPECT_FALSE(readCentralDirectory(malformed, entries, error));
    EXPECT_EQ(error, "the zip's central directory is malformed");
    Bytes truncated = good;
    // Offset 28 holds the name length; 60000 runs the header past the directory's end.
    put16(truncated, centralHeader(good, 1) + 28, 60000);
    EXPECT_FALSE(readCentralDirectory(truncated, entries, error));
    EXPECT_EQ(error, "the zip's central directory is truncated");
}

TEST(ZipExtractor, AStoredEntrysCorruptedByteIsNotDetected) {
    Bytes zip = pythonZip({{"a.txt", bytesOf("abcdef"), 0}});
    // 30 bytes of local header and the 5-byte name put the data at 35, so this replaces its third
    // byte, the 'c'; the test records that the extraction still succeeds with the changed byte.
    zip[30 + 5 + 2] = 'X';  // local header, name "a.txt", then the data
    MemoryFiles files;
    std::string error;
    ASSERT_TRUE(extractZipBytes(files, zip, kOut, error)) << error;
    EXPECT_EQ(files.files[kOut + "\\a.txt"], bytesOf("abXdef"));
}
