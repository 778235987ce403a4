// The game-data search and loadGameJar, run against a fake file system and
// scripted dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "host/game_data_locator.h"
#include "host/required_resources.h"
#include "host/sha256.h"
#include "host/utf8.h"
#include "tests/jar/test_util.h"

using namespace jartest;
using dkv::GameDataMessageStyle;

namespace {

// The build description that the locator's refusal texts and its unverified-build question embed;
// the expected texts below are assembled from it, so any change to the wording on either side
// shows up as a mismatch.
const std::string kDescription =
    "Duskveil 1.0.1 for 240x320 (Norvek T7100 build, Duskveil_Norvek_T7100_EN_QXRM_EU_101)";

// Converts UTF-16 paths and message texts to UTF-8, so the log entries and shown texts compare as
// std::string and print readably when an expectation fails.
std::string u8(const std::u16string& s) { return dkv::wideToUtf8(s); }

// An in-memory file system in which files and folders are separate sets, so a path can be a folder
// without being a file. Each isFolder, read and list call appends one entry to log, which lets
// tests check the order in which places are probed. exists is not logged, so a probe made only
// through exists leaves no trace.
class FakeFs : public dkv::GameDataFileSystem {
public:
    // A present key with an empty vector is an existing empty file; addDataFolder relies on this.
    std::map<std::u16string, std::vector<uint8_t>> files;
    std::set<std::u16string> folders;
    // What jarFilesIn returns for a folder: bare file names, which the locator joins to the folder
    // (the listing "v.jar" is read as dir + "\v.jar").
    std::map<std::u16string, std::vector<std::u16string>> jarListing;
    std::vector<std::string> log;  // "isFolder <path>", "read <path>", ...

    // True for either a file or a folder.
    bool exists(const std::u16string& p) override { return files.count(p) || folders.count(p); }
    bool isFolder(const std::u16string& p) override {
        log.push_back("isFolder " + u8(p));
        return folders.count(p) > 0;
    }
    // On a missing path it returns false and leaves out untouched. The locator turns that into
    // "The file could not be read.".
    bool readWholeFile(const std::u16string& p, std::vector<uint8_t>& out) override {
        log.push_back("read " + u8(p));
        auto it = files.find(p);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    }
    // A folder with no listing yields an empty list, the same as a folder holding no JARs.
    std::vector<std::u16string> jarFilesIn(const std::u16string& folder) override {
        log.push_back("list " + u8(folder));
        auto it = jarListing.find(folder);
        return it == jarListing.end() ? std::vector<std::u16string>{} : it->second;
    }

    // A folder holding every required resource (as files).
    void addDataFolder(const std::u16string& folder) {
        // Every required name becomes an empty file under the folder. Contents don't matter
        // because a data folder is judged by which names exist; a folder named logo.png passes
        // too.
        folders.insert(folder);
        for (const std::string& name : dkv::requiredResourceNames()) files[folder + u"\\" + dkv::utf8ToWide(name)] = {};
    }
};

// One message box, recorded as the locator asked for it.
struct Shown {
    GameDataMessageStyle style;
    std::string text;
};

// Scripted dialogs. Every message is recorded whether or not an answer was scripted. Once answers
// run out, showMessage returns false, so an unscripted question counts as No or Cancel.
class FakeDialogs : public dkv::GameDataDialogs {
public:
    std::deque<bool> answers;             // for showMessage, in order
    std::deque<std::u16string> choices;   // for chooseJarFile; empty: cancelled
    std::vector<Shown> shown;
    // Counts chooseJarFile calls, cancelled ones included.
    int fileDialogs = 0;

    bool showMessage(GameDataMessageStyle style, const std::u16string& text) override {
        shown.push_back({style, u8(text)});
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    bool chooseJarFile(std::u16string& path) override {
        ++fileDialogs;
        // With no choices left, the dialog behaves as cancelled and path is left as it was.
        if (choices.empty()) return false;
        path = choices.front();
        choices.pop_front();
        return true;
    }
};

// The manifest comes first, then every required resource with the content "tag:name". resource()
// can then tell which JAR an entry came from: goodJar("other") holds "5" with the content
// "other:5".
std::vector<std::pair<std::string, std::string>> fullResourceSet(const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> list;
    list.push_back({"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"});
    for (const std::string& name : dkv::requiredResourceNames()) list.push_back({name, tag + ":" + name});
    return list;
}

// A stored (uncompressed) ZIP. Different tags give different bytes and so different SHA-256
// digests: only the "verified" JAR matches the digest that locator() passes.
std::vector<uint8_t> goodJar(const std::string& tag = "good") { return storedZip(fullResourceSet(tag)); }

// The fixture owns the state the locator writes through references (jarEntryMap, dataFolderPath,
// jarSetting), so tests inspect it after each call.
class Locator : public ::testing::Test {
protected:
    FakeFs fs;
    FakeDialogs dialogs;
    dkv::JarEntryMap jarEntryMap;
    std::u16string dataFolderPath;
    std::u16string jarSetting;
    // saves counts calls of the save callback; jarSettingAtSave records jarSetting at that moment,
    // to show that the setting was updated before the save.
    int saves = 0;
    std::u16string jarSettingAtSave;
    // The program folder and the per-user folder. The search probes the user folder's "data" right
    // after the program folder's "data".
    dkv::GameDataPlaces places{u"C:\\Games\\Dusk", u"C:\\Users\\me\\AppData\\Local\\Duskveil101"};

    const std::vector<uint8_t> verified = goodJar("verified");
    const std::vector<uint8_t> other = goodJar("other");

    // A fresh locator bound to the fixture's fakes and outputs. With an empty digest, the verified
    // JAR is treated like any other unverified build.
    dkv::GameDataLocator locator(std::string digest) {
        return dkv::GameDataLocator(fs, dialogs, jarEntryMap, dataFolderPath, std::move(digest));
    }
    dkv::GameDataLocator locator() { return locator(dkv::sha256Hex(verified)); }

    // Runs the whole search; the lambda is the save callback.
    bool locate(const std::u16string& data, const std::u16string& jar) {
        auto l = locator();
        return l.locateGameData(data, jar, places, jarSetting, [this] {
            ++saves;
            jarSettingAtSave = jarSetting;
        });
    }
    std::string resource(const std::string& name) {
        auto it = jarEntryMap.find(name);
        return it == jarEntryMap.end() ? "<none>" : std::string(it->second.begin(), it->second.end());
    }
    // The exact Yes/No question. It carries the SHA-256 of the given bytes, so the digest shown
    // must be that of the bytes actually read.
    std::string unverifiedQuestion(const std::vector<uint8_t>& jar) {
        return "This JAR is not the verified build:\n" + kDescription + "\n\nSHA-256: " + dkv::sha256Hex(jar) +
               "\n\nIt has the expected resource layout, so it may still work, but it has not been tested.\n"
               "Use it anyway?";
    }
};

TEST(RequiredResources, NamesInOrder) {
    // 26 names: "1" to "24" in numeric order, then the two PNGs.
    const auto& names = dkv::requiredResourceNames();
    ASSERT_EQ(names.size(), 26u);
    EXPECT_EQ(names[0], "1");
    EXPECT_EQ(names[9], "10");
    EXPECT_EQ(names[23], "24");
    EXPECT_EQ(names[24], "logo.png");
    EXPECT_EQ(names[25], "new.png");
    // Every call returns the same object, not a fresh copy.
    EXPECT_EQ(&names, &dkv::requiredResourceNames());
}

TEST(ResourceMap, ClassFilesLeftOutAndLaterDuplicatesWin) {
    auto bytes = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
    // Six entries become three. "a.class" and "Game.class" are dropped, while a bare ".class" and
    // "class" are kept. Of the two "x" entries the later one wins.
    std::vector<dkv::JarFile> files = {{".class", bytes("kept")},   {"a.class", bytes("code")},
                                       {"Game.class", bytes("code")}, {"x", bytes("first")},
                                       {"class", bytes("kept")},     {"x", bytes("second")}};
    dkv::JarEntryMap map = dkv::makeResourceMap(std::move(files));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_TRUE(map.count(".class"));
    EXPECT_TRUE(map.count("class"));
    EXPECT_EQ(map["x"], bytes("second"));
}

TEST_F(Locator, LoadGameJarErrorTexts) {
    // Drops the last entry, "new.png".
    std::vector<uint8_t> noNew = storedZip([] {
        auto l = fullResourceSet("t");
        l.pop_back();
        return l;
    }());
    // Index 3 is "3" (0 is the manifest). With "new.png" also gone, the text names only "3", the
    // first missing name in required order.
    std::vector<uint8_t> noThree = storedZip([] {
        auto l = fullResourceSet("t");
        l.erase(l.begin() + 3);
        l.pop_back();
        return l;
    }());
    // Renaming to "new.png.class" makes the resource map drop the entry, so "new.png" counts as
    // missing.
    std::vector<uint8_t> classOnly = storedZip([] {
        auto l = fullResourceSet("t");
        l.back().first = "new.png.class";
        return l;
    }());
    fs.files[u"C:\\x\\nonew.jar"] = noNew;
    fs.files[u"C:\\x\\nothree.jar"] = noThree;
    fs.files[u"C:\\x\\class.jar"] = classOnly;
    // 100 bytes of text are not a ZIP. 21 zero bytes are one short of the 22-byte
    // end-of-central-directory record, which gets the separate "too small" text.
    fs.files[u"C:\\x\\text.jar"] = std::vector<uint8_t>(100, 'a');
    fs.files[u"C:\\x\\tiny.jar"] = std::vector<uint8_t>(21, 0);

    const std::pair<std::u16string, std::string> cases[] = {
        {u"C:\\x\\missing.jar", "The file could not be read."},
        {u"C:\\x\\text.jar", "This is not a readable JAR (not a ZIP/JAR archive)."},
        {u"C:\\x\\tiny.jar", "This is not a readable JAR (file is too small to be a JAR)."},
        {u"C:\\x\\nonew.jar", "This JAR is not " + kDescription + ": it has no 'new.png' resource."},
        {u"C:\\x\\nothree.jar", "This JAR is not " + kDescription + ": it has no '3' resource."},
        {u"C:\\x\\class.jar", "This JAR is not " + kDescription + ": it has no 'new.png' resource."},
    };
    auto l = locator();
    // Interactive is true here, yet nothing is shown: loadGameJar returns these texts instead of
    // displaying them. installed starts true to show that each failure clears it.
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(u8(path));
        bool installed = true;
        EXPECT_EQ(l.loadGameJar(path, true, &installed), text);
        EXPECT_FALSE(installed);
    }
    EXPECT_TRUE(jarEntryMap.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Locator, UnverifiedJarNeedsConsent) {
    fs.files[u"C:\\x\\other.jar"] = other;
    dataFolderPath = u"C:\\old";
    auto l = locator();

    // Non-interactive: empty text, nothing installed, nobody asked.
    bool installed = true;
    // Non-interactive, an unverified build gives an empty text, as a success does. Only installed
    // and the untouched map and folder tell the two apart.
    EXPECT_EQ(l.loadGameJar(u"C:\\x\\other.jar", false, &installed), "");
    EXPECT_FALSE(installed);
    EXPECT_TRUE(jarEntryMap.empty());
    EXPECT_EQ(dataFolderPath, u"C:\\old");
    EXPECT_TRUE(dialogs.shown.empty());

    // Interactive, refused.
    dialogs.answers = {false};
    // Refusing turns into a returned text, not a second box.
    EXPECT_EQ(l.loadGameJar(u"C:\\x\\other.jar", true), "Import cancelled.");
    EXPECT_TRUE(jarEntryMap.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::WarningYesNo);
    EXPECT_EQ(dialogs.shown[0].text, unverifiedQuestion(other));

    // Interactive, accepted.
    dialogs.answers = {true};
    // Accepting installs the JAR and clears dataFolderPath, so a loaded JAR replaces a previously
    // chosen data folder.
    EXPECT_EQ(l.loadGameJar(u"C:\\x\\other.jar", true, &installed), "");
    EXPECT_TRUE(installed);
    EXPECT_EQ(resource("new.png"), "other:new.png");
    EXPECT_EQ(dataFolderPath, u"");
}

TEST_F(Locator, VerifiedJarInstallsSilentlyAndEmptyDigestVerifiesNothing) {
    fs.files[u"C:\\x\\v.jar"] = verified;
    bool installed = false;
    // The verified JAR needs no question even when non-interactive. Non-class entries such as the
    // manifest are kept in the map.
    EXPECT_EQ(locator().loadGameJar(u"C:\\x\\v.jar", false, &installed), "");
    EXPECT_TRUE(installed);
    EXPECT_EQ(resource("logo.png"), "verified:logo.png");
    EXPECT_EQ(resource("META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\n");

    jarEntryMap.clear();
    // With an empty digest the same bytes are unverified: silently not installed when
    // non-interactive.
    EXPECT_EQ(locator("").loadGameJar(u"C:\\x\\v.jar", false, &installed), "");
    EXPECT_FALSE(installed);
    EXPECT_TRUE(jarEntryMap.empty());
}

TEST_F(Locator, HasAllResourcesAcceptsFoldersAndStopsAtTheFirstMissing) {
    fs.addDataFolder(u"D:\\data");
    // Replacing the file with a folder of the same name still passes, since only existence is
    // checked.
    fs.files.erase(u"D:\\data\\logo.png");
    fs.folders.insert(u"D:\\data\\logo.png");
    auto l = locator();
    EXPECT_TRUE(l.hasAllResources(u"D:\\data"));
    // Removing any one required name makes the folder fail.
    fs.files.erase(u"D:\\data\\17");
    EXPECT_FALSE(l.hasAllResources(u"D:\\data"));
}

TEST_F(Locator, ExplicitDataArgument) {
    fs.addDataFolder(u"D:\\good");
    fs.folders.insert(u"D:\\empty");
    fs.files[u"D:\\v.jar"] = verified;
    fs.files[u"D:\\bad.jar"] = {1, 2, 3};

    // A folder with every resource is used and becomes dataFolderPath.
    EXPECT_TRUE(locate(u"D:\\good", u""));
    EXPECT_EQ(dataFolderPath, u"D:\\good");

    // A JAR given as --data loads like --jar but is not remembered.
    dataFolderPath.clear();
    // A JAR given as data is loaded and the jar argument is ignored. jarSetting stays empty.
    EXPECT_TRUE(locate(u"D:\\v.jar", u"ignored.jar"));
    EXPECT_EQ(resource("1"), "verified:1");
    EXPECT_EQ(jarSetting, u"");

    // An empty folder, an unreadable JAR and a path that doesn't exist all produce the same
    // ErrorOk text naming the path.
    for (const char16_t* bad : {u"D:\\empty", u"D:\\bad.jar", u"D:\\nothing"}) {
        dialogs.shown.clear();
        EXPECT_FALSE(locate(bad, u""));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::ErrorOk);
        EXPECT_EQ(dialogs.shown[0].text, "No Duskveil game data in:\n" + u8(bad));
    }
    // None of these runs calls the save callback.
    EXPECT_EQ(saves, 0);
}

// A data folder that holds part of the data names what it lacks.
TEST_F(Locator, ExplicitDataFolderWithMissingFilesNamesThem) {
    // One missing file is named on its own line.
    fs.addDataFolder(u"D:\\part");
    fs.files.erase(u"D:\\part\\new.png");
    EXPECT_FALSE(locate(u"D:\\part", u""));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::ErrorOk);
    EXPECT_EQ(dialogs.shown[0].text, "No Duskveil game data in:\nD:\\part\nThe file \"new.png\" is missing.");

    fs.files.erase(u"D:\\part\\1");
    dialogs.shown.clear();
    EXPECT_FALSE(locate(u"D:\\part", u""));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Two missing files: the first in required order is named ("1" comes before "new.png") and the
    // rest are counted.
    EXPECT_EQ(dialogs.shown[0].text, "No Duskveil game data in:\nD:\\part\nThe file \"1\" is missing (and 1 more).");
}

TEST_F(Locator, ExplicitJarArgument) {
    fs.files[u"E:\\v.jar"] = verified;
    // A readable --jar path goes into jarSetting, but saving is left to the caller at exit: the
    // callback isn't called.
    EXPECT_TRUE(locate(u"", u"E:\\v.jar"));
    EXPECT_EQ(jarSetting, u"E:\\v.jar");
    EXPECT_EQ(saves, 0) << "written with the settings at exit, not at once";

    jarSetting.clear();
    // A failed --jar shows the read error and leaves jarSetting empty.
    EXPECT_FALSE(locate(u"", u"E:\\gone.jar"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::ErrorOk);
    EXPECT_EQ(dialogs.shown[0].text, "The file could not be read.");
    EXPECT_EQ(jarSetting, u"");
}

// With nothing anywhere: the places are tried in order, then the user is asked.
TEST_F(Locator, SearchOrderWithNothingFound) {
    // Mixed separators are accepted when walking upward: "C:\Games/Dusk\bin" rises to
    // "C:\Games/Dusk", then "C:\Games", then "C:".
    places.programFolder = u"C:\\Games/Dusk\\bin";
    jarSetting = u"C:\\old\\gone.jar";
    dialogs.answers = {false};
    // The remembered JAR is absent from the fake and leaves no read entry. The single scripted No
    // answers the information box, so no file dialog opens.
    EXPECT_FALSE(locate(u"", u""));
    const std::vector<std::string> expected = {
        "list C:\\Games/Dusk\\bin",
        "isFolder C:\\Games/Dusk\\bin\\data",
        "isFolder C:\\Users\\me\\AppData\\Local\\Duskveil101\\data",
        "isFolder C:\\Games/Dusk\\bin\\dusk\\extracted",
        "isFolder C:\\Games/Dusk\\dusk\\extracted",
        "isFolder C:\\Games\\dusk\\extracted",
        "isFolder C:\\dusk\\extracted",
    };
    EXPECT_EQ(fs.log, expected);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::InformationOkCancel);
    EXPECT_EQ(dialogs.shown[0].text,
              "Duskveil needs the original game's data, which is not included.\n\nSelect your own copy of:\n" +
                  kDescription + "\n\nYou can also simply place the JAR next to this program.");
    EXPECT_EQ(dialogs.fileDialogs, 0);
}

TEST_F(Locator, AtMostSixFoldersUpward) {
    // Seven levels below the drive. Six candidates are tried: the program folder itself and five
    // parents. "C:\a" and "C:" are never tried.
    places.programFolder = u"C:\\a\\b\\c\\d\\e\\f\\g";
    EXPECT_FALSE(locate(u"", u""));
    std::vector<std::string> tried;
    for (const std::string& entry : fs.log)
        if (entry.ends_with("dusk\\extracted")) tried.push_back(entry.substr(9));
    const std::vector<std::string> expected = {
        "C:\\a\\b\\c\\d\\e\\f\\g\\dusk\\extracted", "C:\\a\\b\\c\\d\\e\\f\\dusk\\extracted",
        "C:\\a\\b\\c\\d\\e\\dusk\\extracted",       "C:\\a\\b\\c\\d\\dusk\\extracted",
        "C:\\a\\b\\c\\dusk\\extracted",             "C:\\a\\b\\dusk\\extracted"};
    EXPECT_EQ(tried, expected);

    // An extracted set two levels up is found.
    fs.log.clear();
    // A set placed at the fifth level, two above the program folder, is found by the upward walk.
    fs.addDataFolder(u"C:\\a\\b\\c\\d\\e\\dusk\\extracted");
    EXPECT_TRUE(locate(u"", u""));
    EXPECT_EQ(dataFolderPath, u"C:\\a\\b\\c\\d\\e\\dusk\\extracted");
}

// The upward search stays on the drive or share the program is on: above
// "\\server\share" lie other hosts ("\\server\dusk" would be host "server"'s
// share "dusk", "\\dusk" a host named dusk).
TEST(FolderAboveWithinRoot, StopsAtTheRootOfTheDriveOrShare) {
    // nullopt means there is no folder above within the same drive or share. A trailing separator
    // is ignored. A "\\?\" or "\\?\UNC\" prefix stays part of the root. "\Games" rises to an empty
    // string, the current drive's root, while a relative "Games" has nothing above it.
    const struct {
        std::u16string folder;
        std::optional<std::u16string> above;
    } cases[] = {
        {u"C:\\Games\\Dusk", u"C:\\Games"},
        {u"C:\\Games", u"C:"},
        {u"C:\\Games\\", u"C:"},
        {u"C:\\Games/Dusk", u"C:\\Games"},
        {u"C:", std::nullopt},
        {u"C:\\", std::nullopt},
        {u"\\\\server\\share\\dir", u"\\\\server\\share"},
        {u"\\\\server\\share\\dir\\", u"\\\\server\\share"},
        {u"//server/share/dir", u"//server/share"},
        {u"\\\\server\\share", std::nullopt},
        {u"\\\\server\\share\\", std::nullopt},
        {u"\\\\server", std::nullopt},
        {u"\\\\?\\C:\\Games", u"\\\\?\\C:"},
        {u"\\\\?\\C:", std::nullopt},
        {u"\\\\?\\UNC\\server\\share\\dir", u"\\\\?\\UNC\\server\\share"},
        {u"\\\\?\\UNC\\server\\share", std::nullopt},
        {u"\\Games", u""},  // the root of the current drive
        {u"Games", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dkv::folderAboveWithinRoot(c.folder), c.above) << u8(c.folder);
    }
}

TEST_F(Locator, UpwardSearchOnAShareStopsAtTheShare) {
    // Three candidates: the program folder, "games" and the share root itself. Nothing above
    // "\\server\share" is tried.
    places.programFolder = u"\\\\server\\share\\games\\dusk";
    EXPECT_FALSE(locate(u"", u""));
    std::vector<std::string> tried;
    for (const std::string& entry : fs.log)
        if (entry.ends_with("dusk\\extracted")) tried.push_back(entry.substr(9));
    const std::vector<std::string> expected = {"\\\\server\\share\\games\\dusk\\dusk\\extracted",
                                               "\\\\server\\share\\games\\dusk\\extracted",
                                               "\\\\server\\share\\dusk\\extracted"};
    EXPECT_EQ(tried, expected);
}

TEST_F(Locator, SourcesBesideTheProgramAndRemembered) {
    const std::u16string& dir = places.programFolder;
    // A one-byte JAR, an unverified JAR and the verified JAR beside the program, plus a data
    // folder there.
    fs.files[dir + u"\\broken.jar"] = {0};
    fs.files[dir + u"\\other.jar"] = other;
    fs.files[dir + u"\\v.jar"] = verified;
    fs.jarListing[dir] = {u"broken.jar", u"other.jar", u"v.jar"};
    fs.addDataFolder(dir + u"\\data");

    EXPECT_TRUE(locate(u"", u""));
    // The unreadable and unverified JARs listed before it are passed over silently.
    EXPECT_EQ(resource("2"), "verified:2") << "the verified JAR beside the program comes before data folders";
    EXPECT_TRUE(dialogs.shown.empty());
    // A JAR found beside the program is not written into the settings.
    EXPECT_EQ(jarSetting, u"");

    // Without it, the remembered JAR comes next, then the data folder.
    jarEntryMap.clear();
    fs.jarListing[dir] = {u"broken.jar", u"other.jar"};
    fs.files[u"F:\\remembered.jar"] = verified;
    jarSetting = u"F:\\remembered.jar";
    EXPECT_TRUE(locate(u"", u""));
    EXPECT_FALSE(jarEntryMap.empty());
    // The remembered verified JAR wins over the data folder, which stays unused.
    EXPECT_EQ(dataFolderPath, u"");

    jarEntryMap.clear();
    // An unverified remembered JAR is skipped without a question because a data folder exists. The
    // setting is kept and not cleared.
    fs.files[u"F:\\remembered.jar"] = other;  // unverified: skipped silently
    EXPECT_TRUE(locate(u"", u""));
    EXPECT_TRUE(jarEntryMap.empty());
    EXPECT_EQ(dataFolderPath, dir + u"\\data");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(jarSetting, u"F:\\remembered.jar");
}

// A usable JAR beside the program or remembered in the settings that is not
// the verified build is not taken silently: when no data folder is found
// the player is asked about it, before the box that asks for a JAR. Yes
// takes it (the remembered path stays remembered, a JAR beside the program
// is not written into the settings); No ends the search as declined.
TEST_F(Locator, UnverifiedJarBesideTheProgramOrRememberedIsAskedAboutAfterTheDataFolders) {
    // The unverified JAR beside the program and a remembered unverified JAR at another path hold
    // the same bytes.
    const std::u16string beside = places.programFolder + u"\\other.jar";
    const std::u16string remembered = u"F:\\kept\\other.jar";
    struct Case {
        const char* name;
        std::vector<std::u16string> listing;
        std::u16string setting;
        bool yes;
        bool dataFolder;
        std::u16string asked;  // empty: no question
    };
    const Case cases[] = {
        {"beside, Yes", {u"broken.jar", u"other.jar"}, u"", true, false, beside},
        {"beside, No", {u"other.jar"}, u"", false, false, beside},
        {"remembered, Yes", {}, remembered, true, false, remembered},
        {"remembered, No", {}, remembered, false, false, remembered},
        {"both: the one beside first", {u"other.jar"}, remembered, true, false, beside},
        {"a data folder comes first", {u"other.jar"}, remembered, true, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh fakes and outputs, so logs and answers don't leak between
        // cases.
        fs = FakeFs();
        dialogs = FakeDialogs();
        jarEntryMap.clear();
        dataFolderPath.clear();
        saves = 0;
        // A two-byte file is not a readable JAR. Listing it first checks that a broken JAR is
        // skipped without a word.
        fs.files[places.programFolder + u"\\broken.jar"] = {'P', 'K'};
        fs.files[beside] = other;
        fs.files[remembered] = other;
        fs.jarListing[places.programFolder] = c.listing;
        // The data folder, when present, is the user folder's, so it is reached only after the
        // program folder's data folder has been probed.
        if (c.dataFolder) fs.addDataFolder(u"C:\\Users\\me\\AppData\\Local\\Duskveil101\\data");
        jarSetting = c.setting;
        // A single answer: a second question would get false, not the intended answer.
        dialogs.answers = {c.yes};
        const bool found = locate(u"", u"");
        if (c.asked.empty()) {
            EXPECT_TRUE(found);
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_FALSE(dataFolderPath.empty());
            continue;
        }
        EXPECT_EQ(found, c.yes);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::WarningYesNo);
        EXPECT_EQ(dialogs.shown[0].text, unverifiedQuestion(other));
        EXPECT_EQ(dialogs.fileDialogs, 0);
        EXPECT_EQ(resource("5"), c.yes ? "other:5" : "<none>");
        EXPECT_EQ(jarSetting, c.setting);
        EXPECT_EQ(saves, 0);
        // The question came after every data folder was tried.
        ASSERT_FALSE(fs.log.empty());
        // The last file access is the read of the JAR asked about, so the question was the final
        // step of the search.
        EXPECT_EQ(fs.log.back(), "read " + u8(c.asked));
        const auto firstFolder = std::find(fs.log.begin(), fs.log.end(),
                                           "isFolder " + u8(places.programFolder) + "\\data");
        // The program's data folder was probed before that read. If find fails it returns end,
        // whose index equals the log size, and the check fails.
        EXPECT_LT(firstFolder - fs.log.begin(), static_cast<long>(fs.log.size()) - 1);
    }
}

TEST_F(Locator, FileDialogRetryLoop) {
    fs.files[u"G:\\wrong.jar"] = {'P', 'K'};
    fs.files[u"G:\\right.jar"] = verified;
    // Yes to the information box opens the file dialog. Yes to the retry question after wrong.jar
    // opens it again.
    dialogs.answers = {true, true};  // the information box, then "Choose another file?"
    dialogs.choices = {u"G:\\wrong.jar", u"G:\\right.jar"};
    EXPECT_TRUE(locate(u"", u""));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].style, GameDataMessageStyle::WarningOkCancel);
    // wrong.jar holds two bytes, so it fails as too small, and the retry question appends its
    // prompt to that error text.
    EXPECT_EQ(dialogs.shown[1].text,
              "This is not a readable JAR (file is too small to be a JAR).\n\nChoose another file?");
    EXPECT_EQ(dialogs.fileDialogs, 2);
    // The save callback runs once, after jarSetting already holds the chosen path.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(jarSettingAtSave, u"G:\\right.jar");
    EXPECT_EQ(jarSetting, u"G:\\right.jar");
}

TEST_F(Locator, GivingUpInTheFileDialogLoop) {
    fs.files[u"G:\\other.jar"] = other;
    // Refusing the unverified build, then declining to choose again.
    dialogs.answers = {true, false, false};
    dialogs.choices = {u"G:\\other.jar"};
    EXPECT_FALSE(locate(u"", u""));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    // Refusing the build is reported as "Import cancelled." inside the retry box.
    EXPECT_EQ(dialogs.shown[2].text, "Import cancelled.\n\nChoose another file?");
    EXPECT_TRUE(jarEntryMap.empty());
    EXPECT_EQ(saves, 0);

    // Cancelling the file dialog itself.
    dialogs.shown.clear();
    // choices is empty after the first part, so the file dialog reports a cancel and nothing
    // follows the information box.
    dialogs.answers = {true};
    EXPECT_FALSE(locate(u"", u""));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(saves, 0);
}

}  // namespace

namespace {

// The player's consent kept in a real consent file: asked once for a file,
// then honoured by every route that finds it; the digest compared is the one
// of the bytes read (sha256sum of the same bytes is the oracle).
class LocatorWithConsent : public Locator {
protected:
    // sha256sum is the independent oracle for the digests written to the consent file, so without
    // it the tests are skipped.
    void SetUp() override {
        if (!haveTool("sha256sum")) GTEST_SKIP() << "sha256sum not installed";
    }
    bool locate(const std::u16string& data, const std::u16string& jar) {
        // A new store on the same scratch path at each call, so consent carries over between calls
        // only through the file.
        dkv::BuildConsentStore consent((scratch_ / "Duskveil101" / "accepted-builds.txt").u16string());
        dkv::GameDataLocator l(fs, dialogs, jarEntryMap, dataFolderPath, dkv::sha256Hex(verified), &consent);
        const bool found = l.locateGameData(data, jar, places, jarSetting, [this] { ++saves; });
        // Recorded for tests that must tell a No apart from an error.
        declined = l.declinedUnverifiedBuild();
        return found;
    }
    std::string consentText() { return readText(scratch_ / "Duskveil101" / "accepted-builds.txt"); }
    static std::string readText(const std::filesystem::path& p) {
        const std::vector<uint8_t> bytes = readFile(p);
        return std::string(bytes.begin(), bytes.end());
    }
    std::string sha256sumOf(const std::vector<uint8_t>& bytes) {
        writeFile(scratch_ / "bytes", bytes);
        std::string out;
        run("sha256sum '" + (scratch_ / "bytes").string() + "'", &out);
        // The first 64 characters of sha256sum's output are the hex digest.
        return out.substr(0, 64);
    }
    // The questions about unverified builds asked so far.
    int questions() const {
        // Only WarningYesNo boxes count. The information box and error boxes are left out.
        int n = 0;
        for (const Shown& s : dialogs.shown) n += s.style == GameDataMessageStyle::WarningYesNo ? 1 : 0;
        return n;
    }
    // A new start: nothing loaded, nothing shown.
    void restart() {
        // Clears only what the locator filled in. The fakes, answers and jarSetting are left for
        // each test to set.
        jarEntryMap.clear();
        dataFolderPath.clear();
    }

    ScratchDir scratch_;
    bool declined = false;
};

}  // namespace

TEST_F(LocatorWithConsent, AskedOnceThenEveryRouteTakesTheSameFile) {
    const std::u16string jar = u"E:\\mine\\other.jar";
    fs.files[jar] = other;
    // The single Yes accepts the build, and its digest is written as one line.
    dialogs.answers = {true};
    ASSERT_TRUE(locate(u"", jar));
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(consentText(), sha256sumOf(other) + "\n");

    // --jar again, the remembered JAR, the JAR beside the program, the file
    // dialog: none asks.
    const std::u16string beside = places.programFolder + u"\\copy.jar";
    fs.files[beside] = other;
    struct Route {
        const char* name;
        std::u16string jarArgument, remembered;
        std::vector<std::u16string> besideProgram, chosen;
    };
    // Each route reaches the same bytes: --jar, the remembered path, a copy beside the program
    // under another name, and the file dialog. Consent follows the digest, not the path.
    const Route routes[] = {
        {"--jar", jar, u"", {}, {}},
        {"remembered", u"", jar, {}, {}},
        {"beside the program", u"", u"", {u"copy.jar"}, {}},
        {"file dialog", u"", u"", {}, {jar}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        restart();
        jarSetting = r.remembered;
        fs.jarListing[places.programFolder] = r.besideProgram;
        dialogs.shown.clear();
        // Routes that never reach the information box leave this answer unused.
        dialogs.answers = {true};  // the information box before the file dialog
        dialogs.choices.assign(r.chosen.begin(), r.chosen.end());
        ASSERT_TRUE(locate(u"", r.jarArgument));
        EXPECT_EQ(resource("new.png"), "other:new.png");
        EXPECT_EQ(questions(), 0);
    }
    // No route appended a second line for the same digest.
    EXPECT_EQ(consentText(), sha256sumOf(other) + "\n");

    // The same path with other bytes is another file: asked about.
    restart();
    const std::vector<uint8_t> third = goodJar("third");
    // Same path, different bytes: a new question, and a second line is appended.
    fs.files[jar] = third;
    dialogs.shown.clear();
    dialogs.answers = {true};
    ASSERT_TRUE(locate(u"", jar));
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(consentText(), sha256sumOf(other) + "\n" + sha256sumOf(third) + "\n");
}

// No to the question ends the search with no error box (the program ends
// quietly) and keeps nothing; without consent a JAR beside the program is
// still passed over without a word.
TEST_F(LocatorWithConsent, NoEndsQuietlyAndKeepsNothing) {
    fs.files[u"E:\\other.jar"] = other;
    struct Case {
        const char* name;
        std::u16string data, jar;
    };
    const Case cases[] = {{"--jar", u"", u"E:\\other.jar"}, {"--data", u"E:\\other.jar", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        dialogs.answers = {false};
        // Refusing through --jar or --data returns false with declined set and no error box after
        // the question.
        EXPECT_FALSE(locate(c.data, c.jar));
        EXPECT_TRUE(declined);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::WarningYesNo);
        EXPECT_TRUE(jarEntryMap.empty());
    }
    // A No creates neither the consent file nor its folder.
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "Duskveil101"));

    // A file that cannot be read is an error, not a No.
    dialogs.shown.clear();
    // A missing file gives the ErrorOk box and leaves declined false.
    EXPECT_FALSE(locate(u"", u"E:\\gone.jar"));
    EXPECT_FALSE(declined);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::ErrorOk);

    fs.files[places.programFolder + u"\\other.jar"] = other;
    fs.jarListing[places.programFolder] = {u"other.jar"};
    fs.addDataFolder(places.programFolder + u"\\data");
    dialogs.shown.clear();
    // With no consent, the unverified JAR beside the program is passed over silently for the data
    // folder.
    EXPECT_TRUE(locate(u"", u""));
    EXPECT_TRUE(jarEntryMap.empty());
    EXPECT_EQ(dataFolderPath, places.programFolder + u"\\data");
    EXPECT_TRUE(dialogs.shown.empty());
}

// When the consent file cannot be read the question says so (and names the
// file) instead of the search passing over a JAR that was agreed to; when
// the Yes cannot be written a notice names the file once, and the JAR is
// still played. The question comes again at the next start.
TEST_F(LocatorWithConsent, AConsentThatCannotBeKeptIsNamed) {
    const std::filesystem::path userFolder = scratch_ / "Duskveil101";
    const std::filesystem::path file = userFolder / "accepted-builds.txt";
    const std::string path = file.string();
    const std::string unreadable =
        "\n\nThe file that keeps your answers about unverified builds cannot be read:\n" + path +
        "\nso this is asked again.";
    const std::string notKept = "Your answer could not be kept: the file that keeps it cannot be written:\n" + path +
                                "\nYou will be asked again at the next start.";
    enum class Damage { kNone, kFolder, kOverBound, kParentIsAFile };
    struct Case {
        const char* name;
        Damage damage;
        bool beside;  // the JAR beside the program, else given with --jar
        bool unreadableNoted, notKeptShown;
    };
    const Case cases[] = {
        {"a good file", Damage::kNone, false, false, false},
        {"a folder, --jar", Damage::kFolder, false, true, true},
        {"a folder, beside", Damage::kFolder, true, true, true},
        {"over its bound, listing the JAR, --jar", Damage::kOverBound, false, true, true},
        {"over its bound, listing the JAR, beside", Damage::kOverBound, true, true, true},
        {"no folder can be made for it", Damage::kParentIsAFile, false, false, true},
    };
    const std::u16string jar = places.programFolder + u"\\other.jar";
    fs.files[jar] = other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::filesystem::remove_all(userFolder);
        // kFolder puts a folder where the file goes, so it can be neither read nor written.
        // kOverBound lists the JAR's digest but pads the file to one byte past 1 MiB, and is then
        // treated as unreadable. kParentIsAFile makes the parent a file, so reading just finds no
        // consent, but writing fails.
        switch (c.damage) {
            case Damage::kNone:
                break;
            case Damage::kFolder:
                std::filesystem::create_directories(file);
                break;
            case Damage::kOverBound: {
                std::filesystem::create_directories(userFolder);
                std::string text = sha256sumOf(other) + "\n";
                // resize pads with newlines to (1 << 20) + 1 bytes; the digest line stays at the
                // start.
                text.resize((size_t(1) << 20) + 1, '\n');
                writeFile(file, text);
                break;
            }
            case Damage::kParentIsAFile:
                writeFile(userFolder, std::string("not a folder"));
                break;
        }
        fs.jarListing[places.programFolder] = c.beside ? std::vector<std::u16string>{u"other.jar"}
                                                       : std::vector<std::u16string>{};
        dialogs.shown.clear();
        dialogs.answers = {true};
        // Beside cases pass no --jar, so the search itself must find the JAR.
        ASSERT_TRUE(locate(u"", c.beside ? u"" : jar));
        EXPECT_EQ(resource("5"), "other:5");
        ASSERT_EQ(dialogs.shown.size(), c.notKeptShown ? 2u : 1u);
        EXPECT_EQ(dialogs.shown[0].style, GameDataMessageStyle::WarningYesNo);
        // The unreadable note is appended to the question only when an existing file could not be
        // read.
        EXPECT_EQ(dialogs.shown[0].text, unverifiedQuestion(other) + (c.unreadableNoted ? unreadable : ""));
        if (c.notKeptShown) {
            EXPECT_EQ(dialogs.shown[1].style, GameDataMessageStyle::WarningOk);
            EXPECT_EQ(dialogs.shown[1].text, notKept);
        }
        // No text mentions "not included", so the search never fell through to the information box
        // that asks for a JAR.
        for (const Shown& s : dialogs.shown) EXPECT_EQ(s.text.find("not included"), std::string::npos) << s.text;
    }
}
