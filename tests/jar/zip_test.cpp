// The JAR reader against archives made by outside tools at test time
// (Info-ZIP zip and Python's zipfile), and against damaged copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "host/jar_reader.h"
#include "tests/jar/test_util.h"
#include "tests/support/allocation_counter.h"

using namespace jartest;
namespace fs = std::filesystem;

namespace {

// Takes the output folder and the source folder as arguments, walks the sources in sorted order,
// and stores names relative to the source folder with '/' separators. The fake-end comment holds
// 65,535 − 40 '#', a 22-byte end signature with zeroed fields, then 18 '#', which is 65,535 bytes
// in total; that puts the fake record 40 bytes from the end of the file, nearer than the real one.
// Writing through a wrapper with no seek forces zipfile to use data descriptors.
const char* kMakeArchives = R"PY(
import io, os, sys, zipfile, zlib
out, src = sys.argv[1], sys.argv[2]
names = []
for root, dirs, files in os.walk(src):
    dirs.sort()
    for f in sorted(files):
        full = os.path.join(root, f)
        names.append((full, os.path.relpath(full, src).replace(os.sep, '/')))

def write(path, method, comment=b''):
    with zipfile.ZipFile(path, 'w', method) as z:
        for full, arc in names:
            z.write(full, arc)
        z.comment = comment

write(os.path.join(out, 'py_deflated.zip'), zipfile.ZIP_DEFLATED)
write(os.path.join(out, 'py_stored.zip'), zipfile.ZIP_STORED)
write(os.path.join(out, 'py_comment.zip'), zipfile.ZIP_DEFLATED, b'#' * 65535)
fake_end = b'PK\x05\x06' + bytes(18)
write(os.path.join(out, 'py_fake_end.zip'), zipfile.ZIP_DEFLATED, b'#' * (65535 - 40) + fake_end + b'#' * 18)

class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(os.path.join(out, 'py_stream.zip'), 'wb') as raw:
    with zipfile.ZipFile(Unseekable(raw), 'w', zipfile.ZIP_DEFLATED) as z:
        for full, arc in names:
            with open(full, 'rb') as f, z.open(arc, 'w') as w:
                w.write(f.read())

with zipfile.ZipFile(os.path.join(out, 'py_empty.zip'), 'w') as z:
    pass

import warnings
warnings.simplefilter('ignore')
with zipfile.ZipFile(os.path.join(out, 'py_dup.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('x', b'first')
    z.writestr('y', b'between')
    z.writestr('x', b'second')

with zipfile.ZipFile(os.path.join(out, 'py_bomb.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('bomb.bin', bytes(64 << 20))
)PY";

// One central directory record, as found by `centralHeaders`.
struct CentralHeader {
    size_t offset;  // of the central header
    std::string name;
};

// Walks a well-formed archive's central directory (test scaffolding only).
size_t endRecordOffset(const std::vector<uint8_t>& zip) {
    // Scans backward from the last position where a 22-byte end record could start; it returns
    // SIZE_MAX when no signature is found, which the callers do not expect on their well-formed
    // archives.
    for (size_t i = zip.size() - 22;; --i) {
        if (get32(zip, i) == 0x06054B50) return i;
        if (i == 0) return SIZE_MAX;
    }
}
// Starts at the directory offset stored at end+16 and reads the total count at end+10; each record
// is 46 fixed bytes, then its name (length at +28), extra field (+30) and comment (+32), and the
// next record begins right after them.
std::vector<CentralHeader> centralHeaders(const std::vector<uint8_t>& zip) {
    std::vector<CentralHeader> list;
    size_t end = endRecordOffset(zip);
    size_t at = get32(zip, end + 16);
    for (int k = 0; k < get16(zip, end + 10); ++k) {
        size_t nameLen = get16(zip, at + 28);
        list.push_back({at, std::string(zip.begin() + at + 46, zip.begin() + at + 46 + nameLen)});
        at += 46 + nameLen + get16(zip, at + 30) + get16(zip, at + 32);
    }
    return list;
}
// A missing name records a non-fatal failure and returns 0, so the test keeps running and then
// patches the first central header's fields instead.
size_t headerOf(const std::vector<uint8_t>& zip, const std::string& name) {
    for (const CentralHeader& h : centralHeaders(zip))
        if (h.name == name) return h.offset;
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

// Builds the source tree and every tool-made archive once for the whole suite; `haveZip_` and
// `havePython_` end up true only if the tool exists and all of its runs succeeded, and each test
// checks them before reading an archive.
class ZipArchives : public ::testing::Test {
protected:
    // `sources_` maps each relative name to its bytes; it is used both to write the tree and as
    // the expected result of extraction.
    static void SetUpTestSuite() {
        dir_ = new ScratchDir();
        const fs::path src = *dir_ / "src";
        fs::create_directories(src / "dir" / "deeper");
        sources_ = new std::map<std::string, std::vector<uint8_t>>();
        std::string text;
        for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i % 37) + " of the test text\n";
        (*sources_)["a.txt"] = std::vector<uint8_t>(text.begin(), text.end());
        (*sources_)["bin.dat"] = fillerBytes(70000, 7);
        (*sources_)["empty.txt"] = {};
        (*sources_)["dir/nested.png"] = fillerBytes(300, 3);
        (*sources_)["dir/deeper/1"] = std::vector<uint8_t>(5000, 0x41);
        // `writeFile` creates no folders, so the nested paths depend on `create_directories` at
        // 457.
        for (const auto& [name, bytes] : *sources_) writeFile(src / name, bytes);

        haveZip_ = haveTool("zip");
        havePython_ = haveTool("python3");
        if (havePython_) {
            writeFile(*dir_ / "make.py", std::string(kMakeArchives));
            // A failing script clears the flag, so every py_ archive then counts as unavailable
            // rather than missing.
            havePython_ = run("python3 '" + (*dir_ / "make.py").string() + "' '" + dir_->path().string() + "' '" +
                              src.string() + "'") == 0;
        }
        if (haveZip_) {
            const std::string cd = "cd '" + src.string() + "' && ";
            // `-X` leaves out extra file attributes. In the third command, `-` sends the archive
            // to stdout and `cat` receives it through a pipe, so zip cannot seek back to fill in
            // sizes; the `&&` chain clears the flag if any of the three runs fails.
            haveZip_ = run(cd + "zip -q -r -X ../iz_deflated.zip .") == 0 &&
                       run(cd + "zip -q -r -X -0 ../iz_stored.zip .") == 0 &&
                       run(cd + "zip -q -r -X - . | cat > ../iz_stream.zip") == 0;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete sources_;
    }

    // Names starting with "py_" come from the Python script and all others from zip; an
    // unavailable tool gives an empty vector.
    std::vector<uint8_t> archive(const std::string& name) {
        const bool fromPython = name.rfind("py_", 0) == 0;
        if (fromPython && !havePython_) return {};
        if (!fromPython && !haveZip_) return {};
        return readFile(*dir_ / name);
    }
    bool available(const std::string& name) {
        return name.rfind("py_", 0) == 0 ? havePython_ : haveZip_;
    }

    static ScratchDir* dir_;
    static std::map<std::string, std::vector<uint8_t>>* sources_;
    static bool haveZip_, havePython_;
};
ScratchDir* ZipArchives::dir_ = nullptr;
std::map<std::string, std::vector<uint8_t>>* ZipArchives::sources_ = nullptr;
bool ZipArchives::haveZip_ = false;
bool ZipArchives::havePython_ = false;

// Skips the test, naming the tool that would have made the archive; the expansion is a bare `if`
// statement, so the macro must stand alone as a statement.
#define REQUIRE_ARCHIVE(name)                                                                        \
    if (!available(name))                                                                            \
    GTEST_SKIP() << (std::string(name).rfind("py_", 0) == 0 ? "python3 with zipfile" : "Info-ZIP zip") \
                 << " not available to make " << name

TEST_F(ZipArchives, ToolArchivesExtractToTheirSources) {
    for (const char* name : {"py_deflated.zip", "py_stored.zip", "py_stream.zip", "py_comment.zip",
                             "iz_deflated.zip", "iz_stored.zip", "iz_stream.zip"}) {
        SCOPED_TRACE(name);
        // Prints and continues instead of skipping, so the archives from whichever tool is
        // installed are still checked.
        if (!available(name)) {
            std::printf("skipping %s: its tool is not installed\n", name);
            continue;
        }
        std::vector<dkv::JarFile> files;
        std::string error;
        ASSERT_TRUE(dkv::extractJarEntries(archive(name), files, error)) << error;
        std::map<std::string, std::vector<uint8_t>> got;
        for (auto& [entryName, bytes] : files) {
            // `back()` assumes every name is non-empty.
            EXPECT_NE(entryName.back(), '/') << "folder entries are not listed";
            got[entryName] = bytes;
        }
        // The map compare alone would let duplicate names collapse; the size check catches them.
        EXPECT_EQ(files.size(), sources_->size());
        EXPECT_TRUE(got == *sources_);
    }
}

// The streamed archives carry their sizes in data descriptors; the local
// headers hold zeros. The central directory is what counts.
TEST_F(ZipArchives, DataDescriptorEntriesReadFromTheCentralDirectory) {
    for (const char* name : {"py_stream.zip", "iz_stream.zip"}) {
        SCOPED_TRACE(name);
        if (!available(name)) continue;
        std::vector<uint8_t> zip = archive(name);
        // Central offset +42 holds the local header offset; in the local header, +6 is the flags
        // field, where bit 3 marks a data descriptor, and +18 is the compressed size.
        const size_t local = get32(zip, headerOf(zip, "bin.dat") + 42);
        ASSERT_EQ(get32(zip, local), 0x04034B50u);
        EXPECT_TRUE(get16(zip, local + 6) & 8) << "fixture should use a data descriptor";
        EXPECT_EQ(get32(zip, local + 18), 0u) << "sizes should be left out of the local header";
        std::vector<dkv::JarFile> files;
        std::string error;
        ASSERT_TRUE(dkv::extractJarEntries(zip, files, error)) << error;
        EXPECT_EQ(files.size(), sources_->size());
    }
}

TEST_F(ZipArchives, EndRecordSearch) {
    REQUIRE_ARCHIVE("py_empty.zip");
    std::vector<dkv::JarEntry> entries;
    std::string error;

    std::vector<uint8_t> empty = archive("py_empty.zip");
    // An archive with no entries is just its 22-byte end record.
    ASSERT_EQ(empty.size(), 22u);
    EXPECT_TRUE(dkv::listJarEntries(empty, entries, error)) << error;
    EXPECT_TRUE(entries.empty());

    // 21 bytes is below the smallest possible archive, so this is refused before any search.
    empty.pop_back();
    EXPECT_FALSE(dkv::listJarEntries(empty, entries, error));
    EXPECT_EQ(error, "file is too small to be a JAR");

    std::vector<uint8_t> text(5000, 'x');
    EXPECT_FALSE(dkv::listJarEntries(text, entries, error));
    EXPECT_EQ(error, "not a ZIP/JAR archive");

    // A comment of the largest size still leaves the end record within reach.
    std::vector<uint8_t> commented = archive("py_comment.zip");
    ASSERT_TRUE(dkv::listJarEntries(commented, entries, error)) << error;
    EXPECT_EQ(entries.size(), sources_->size());

    // A signature inside the comment is nearer the end and wins: it claims no entries.
    ASSERT_TRUE(dkv::listJarEntries(archive("py_fake_end.zip"), entries, error)) << error;
    EXPECT_TRUE(entries.empty());

    // Pushed further back than any comment allows, the end record is not found.
    std::vector<uint8_t> far = archive("py_deflated.zip");
    // 66,000 trailing bytes exceed the 65,535-byte comment maximum plus the 22-byte record, so the
    // real record is outside the search window.
    far.insert(far.end(), 66000, '#');
    EXPECT_FALSE(dkv::listJarEntries(far, entries, error));
    EXPECT_EQ(error, "not a ZIP/JAR archive");
}

TEST_F(ZipArchives, DuplicatesAndFoldersInTheList) {
    REQUIRE_ARCHIVE("py_dup.zip");
    std::vector<dkv::JarFile> files;
    std::string error;
    ASSERT_TRUE(dkv::extractJarEntries(archive("py_dup.zip"), files, error)) << error;
    // Both "x" records are kept, in archive order; extraction does not merge them, and the later
    // one keeps its own bytes.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].first, "x");
    EXPECT_EQ(files[2].first, "x");
    EXPECT_EQ(std::string(files[2].second.begin(), files[2].second.end()), "second");

    if (!available("iz_deflated.zip")) return;
    // Folder entries are skipped without looking at their local headers.
    std::vector<uint8_t> zip = archive("iz_deflated.zip");
    // The folder's local header offset now points far past the file; the listing still succeeds
    // and its size equals `sources_`, which holds files only.
    patch32(zip, headerOf(zip, "dir/") + 42, 0xFFFFFFFF);
    std::vector<dkv::JarEntry> entries;
    ASSERT_TRUE(dkv::listJarEntries(zip, entries, error)) << error;
    EXPECT_EQ(entries.size(), sources_->size());
}

// Damaged copies of good archives: each gives its exact error text.
TEST_F(ZipArchives, DamagedArchivesGiveTheirErrorText) {
    REQUIRE_ARCHIVE("py_stored.zip");
    const std::vector<uint8_t> stored = archive("py_stored.zip");
    const std::vector<uint8_t> deflated = archive("py_deflated.zip");
    // The offsets below are taken from py_stored.zip; the deflated copy gets its own offsets at
    // 681.
    const size_t end = endRecordOffset(stored);
    const size_t cdStart = get32(stored, end + 16);
    const size_t aTxt = headerOf(stored, "a.txt");
    const auto headers = centralHeaders(stored);

    struct Case {
        const char* what;
        std::vector<uint8_t> zip;
        std::string error;
    };
    std::vector<Case> cases;
    auto patched = [](std::vector<uint8_t> zip, size_t at, uint32_t value) {
        patch32(zip, at, value);
        return zip;
    };
    // End-record field +16 is the central directory offset; this value lies far beyond the file.
    cases.push_back({"directory offset near 4 GiB", patched(stored, end + 16, 0xFFFFFFF0), "corrupt central directory"});
    // 0xFFFFFFD2 plus a 46-byte central header is 0x100000000, which wraps to 0 in 32 bits, so a
    // check made in 32-bit arithmetic would pass.
    cases.push_back({"directory offset wrapping to 0", patched(stored, end + 16, 0xFFFFFFD2 + 0), "corrupt central directory"});
    {
        std::vector<uint8_t> more = stored;
        // Only the low byte of the total count at end+10 is changed; with fewer than 256 sources
        // this gives one record more than the directory holds.
        more[end + 10] = uint8_t(headers.size() + 1);
        cases.push_back({"more entries claimed than held", more, "corrupt central directory"});
    }
    {
        // Central directory cut after its first header; the end record stays.
        const size_t second = headers[1].offset;
        std::vector<uint8_t> cut(stored.begin(), stored.begin() + second);
        cut.insert(cut.end(), stored.begin() + end, stored.end());
        cases.push_back({"truncated central directory", cut, "corrupt central directory"});
        // The cut lands 60 bytes into the directory, which drops the end record, so the search
        // fails before any entry is read.
        std::vector<uint8_t> noEnd(stored.begin(), stored.begin() + cdStart + 60);
        cases.push_back({"archive cut inside the central directory", noEnd, "not a ZIP/JAR archive"});
    }
    {
        std::vector<uint8_t> longName = stored;
        const size_t last = headers.back().offset;
        // Name length 0xFFFF in the last record runs the name past the end of the file.
        longName[last + 28] = 0xFF;
        longName[last + 29] = 0xFF;
        cases.push_back({"name past the end", longName, "corrupt entry name"});
    }
    cases.push_back({"local offset 0xFFFFFFFF", patched(stored, aTxt + 42, 0xFFFFFFFF), "corrupt local header"});
    // 0xFFFFFFE2 plus the 30-byte fixed local header wraps to 0 in 32 bits.
    cases.push_back({"local offset wrapping past 4 GiB", patched(stored, aTxt + 42, 0xFFFFFFE2), "corrupt local header"});
    // The directory's start holds a central signature, not a local one.
    cases.push_back({"local offset onto the wrong record", patched(stored, aTxt + 42, uint32_t(cdStart)), "corrupt local header"});
    // Central +20 is the compressed size; a stored entry this large cannot fit in the file.
    cases.push_back({"compressed size near 4 GiB", patched(stored, aTxt + 20, 0xFFFFFFFF), "truncated entry a.txt"});
    {
        std::vector<uint8_t> local = stored;
        const size_t at = get32(stored, aTxt + 42);
        for (size_t field : {at + 26, at + 28}) {  // local name and extra lengths push the data past the end
            local[field] = 0xFF;
            local[field + 1] = 0xFF;
        }
        cases.push_back({"local extra length past the end", local, "truncated entry a.txt"});
    }
    {
        std::vector<uint8_t> method = stored;
        // Central offset +10 is the compression method.
        method[aTxt + 10] = 12;
        cases.push_back({"bzip2 method", method, "unsupported compression in a.txt"});
    }
    {
        // Entries whose bytes or records were damaged in ways the sizes and
        // signatures do not show.
        std::vector<uint8_t> flipped = stored;
        // The 30-byte fixed local header plus the 5-byte name "a.txt" reaches the data, assuming
        // zipfile wrote no extra field; the byte flipped is 100 bytes into the data.
        flipped[get32(stored, aTxt + 42) + 30 + 5 + 100] ^= 0x01;  // inside a.txt's data
        cases.push_back({"one byte of a stored entry flipped", flipped, "checksum mismatch in a.txt"});
        // Central +24 is the uncompressed size; a stored entry whose two sizes disagree cannot be
        // decoded.
        cases.push_back({"stored entry declaring 0 bytes and holding its text", patched(stored, aTxt + 24, 0),
                         "cannot decompress a.txt"});
        // The entry stored last pointed at the first entry's local header:
        // it would get the first entry's bytes.
        CentralHeader last = headers[0];
        // The entry with the highest local offset is chosen; pointing it at offset 0, the first
        // local header in the file, gives it a local header whose name differs from its own.
        for (const CentralHeader& h : headers)
            if (get32(stored, h.offset + 42) > get32(stored, last.offset + 42)) last = h;
        cases.push_back({"record pointing at another entry's local header", patched(stored, last.offset + 42, 0),
                         "local header does not match " + last.name});
    }
    if (!deflated.empty()) {
        const size_t dA = headerOf(deflated, "a.txt");
        // Central +16 is the CRC-32; flipping its top bit leaves the data intact, so only the
        // checksum compare can catch it.
        cases.push_back({"CRC-32 of a deflated entry changed in its record",
                         patched(deflated, dA + 16, get32(deflated, dA + 16) ^ 0x80000000u),
                         "checksum mismatch in a.txt"});
        std::vector<uint8_t> zero = patched(deflated, dA + 20, 0);
        patch32(zero, dA + 24, 0);
        cases.push_back({"deflated entry of compressed size 0", zero, "cannot decompress a.txt"});
        cases.push_back({"declared size below the real one", patched(deflated, dA + 24, 1000), "cannot decompress a.txt"});
        cases.push_back({"declared size 4 GiB", patched(deflated, dA + 24, 0xFFFFFFFF), "cannot decompress a.txt"});
        std::vector<uint8_t> garbage = deflated;
        // Deflated data starts after the 30-byte local header, the name (+26) and the extra field
        // (+28), both lengths read from the local header itself.
        const size_t data = get32(deflated, dA + 42) + 30 + get16(deflated, get32(deflated, dA + 42) + 26) +
                            get16(deflated, get32(deflated, dA + 42) + 28);
        garbage[data] = 0xFF;  // reserved block type 3
        cases.push_back({"malformed deflate stream", garbage, "cannot decompress a.txt"});
    }
    if (available("py_bomb.zip")) {
        // 64 MiB of zeros declared as 4 KiB: decoding stops at the declared size.
        std::vector<uint8_t> bomb = archive("py_bomb.zip");
        // Only the declared uncompressed size changes; the compressed stream still holds 64 MiB of
        // zeros.
        cases.push_back({"deflate bomb", patched(bomb, headerOf(bomb, "bomb.bin") + 24, 4096), "cannot decompress bomb.bin"});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<dkv::JarFile> files;
        std::string error;
        EXPECT_FALSE(dkv::extractJarEntries(c.zip, files, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ZipArchives, TheDeclaredBombSizeStillDecodes) {
    REQUIRE_ARCHIVE("py_bomb.zip");
    const std::vector<uint8_t> bomb = archive("py_bomb.zip");
    std::vector<dkv::JarFile> files;
    std::string error;
    {
        // The output grows by doubling: never more than twice what it holds.
        allocation_counter::Peak peak;
        ASSERT_TRUE(dkv::extractJarEntries(bomb, files, error)) << error;
        // 64 MiB of output, at most doubled, plus 1 MiB of slack for everything else extraction
        // allocates.
        EXPECT_LT(peak.bytesAbove(), (128ll << 20) + (1 << 20));
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].second.size(), size_t(64) << 20);
    EXPECT_EQ(std::count(files[0].second.begin(), files[0].second.end(), 0), 64 << 20);
    // With a total bound below its size, the same archive is refused.
    files.clear();
    // The optional fourth argument bounds the total extracted bytes; 32 MiB is below the entry's
    // 64 MiB.
    EXPECT_FALSE(dkv::extractJarEntries(archive("py_bomb.zip"), files, error, 32u << 20));
    EXPECT_EQ(error, "archive content too large at bomb.bin");
}

}  // namespace

// Hand-made archives for cases no tool writes.
TEST(JarReader, StoredEntryOneBytePastTheEnd) {
    std::vector<uint8_t> zip = storedZip({{"one", "abc"}, {"two", "defg"}});
    std::vector<dkv::JarEntry> entries;
    std::string error;
    ASSERT_TRUE(dkv::listJarEntries(zip, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "two");
    EXPECT_EQ(entries[1].method, 0);
    EXPECT_EQ(entries[1].size, 4u);

    // Make "two" run exactly to the end, then one byte beyond it.
    const uint64_t exactSize = zip.size() - entries[1].dataOffset;
    const size_t end = zip.size() - 22;
    // The second central record follows the first's 46 fixed bytes and its 3-byte name "one";
    // `storedZip` writes no extra field or comment. +20 is the compressed size.
    const size_t secondHeader = get32(zip, end + 16) + 46 + 3;
    patch32(zip, secondHeader + 20, uint32_t(exactSize));
    EXPECT_TRUE(dkv::listJarEntries(zip, entries, error)) << error;
    patch32(zip, secondHeader + 20, uint32_t(exactSize + 1));
    EXPECT_FALSE(dkv::listJarEntries(zip, entries, error));
    EXPECT_EQ(error, "truncated entry two");
}

// Many central records pointing at the same stored data cannot multiply
// memory beyond the total bound.
TEST(JarReader, OverlappingEntriesAreBoundedInTotal) {
    std::vector<uint8_t> zip = storedZip({{"big", std::string(10000, 'z')}});
    const size_t end = zip.size() - 22;
    const size_t cd = get32(zip, end + 16);
    // `storedZip` writes one 46 + 3 byte record here, which is copied 49 more times so that all 50
    // records name the same local header.
    std::vector<uint8_t> header(zip.begin() + cd, zip.begin() + end);
    std::vector<uint8_t> record(zip.begin() + end, zip.end());
    zip.resize(end);
    for (int i = 1; i < 50; ++i) zip.insert(zip.end(), header.begin(), header.end());
    zip.insert(zip.end(), record.begin(), record.end());
    // Sets the total count (+10) and the on-this-disk count (+8), low bytes only; 50 fits.
    zip[zip.size() - 22 + 10] = 50;
    zip[zip.size() - 22 + 8] = 50;
    std::vector<dkv::JarFile> files;
    std::string error;
    EXPECT_TRUE(dkv::extractJarEntries(zip, files, error)) << error;
    EXPECT_EQ(files.size(), 50u);
    files.clear();
    EXPECT_FALSE(dkv::extractJarEntries(zip, files, error, 200000));
    EXPECT_EQ(error, "archive content too large at big");
    // With a bound of 200,000 and 10,000 bytes per record, 20 entries total exactly 200,000; the
    // 21st would make 210,000 and is refused, while the 20 already extracted stay in `files`.
    EXPECT_EQ(files.size(), 20u);
}
