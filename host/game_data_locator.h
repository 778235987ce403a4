// Finding, checking and installing the game data (the user's game JAR or a
// folder it was extracted into). The decisions live here, portable; the
// Windows layer supplies the file system and the dialogs through the two
// small interfaces below.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/build_consent.h"
#include "host/jar_reader.h"

namespace dkv {

// Shown to the user wherever the expected data is named.
inline constexpr char kVerifiedBuildDescription[] =
    "Duskveil 1.0.1 for 240x320 (Norvek T7100 build, Duskveil_Norvek_T7100_EN_QXRM_EU_101)";

// Title of every dialog of the game-data search.
inline constexpr char16_t kGameDataDialogTitle[] = u"Duskveil";
// The open-file dialog: title and filter pairs (display text, pattern).
inline constexpr char16_t kChooseJarDialogTitle[] = u"Select your Duskveil JAR";
inline constexpr char16_t kChooseJarFilterJar[] = u"J2ME game (*.jar)";
inline constexpr char16_t kChooseJarPatternJar[] = u"*.jar";
inline constexpr char16_t kChooseJarFilterAll[] = u"All files";
inline constexpr char16_t kChooseJarPatternAll[] = u"*.*";

// SHA-256 (64 lowercase hex characters) of the one verified game JAR, fixed
// when the program is built; empty when the build names none, in which case
// every JAR is treated as an unverified build.
const std::string& verifiedJarDigest();

// File system seen by the game-data search. Paths are UTF-16, Windows style.
class GameDataFileSystem {
public:
    virtual ~GameDataFileSystem() = default;
    // True when a file or a folder of that name exists.
    virtual bool exists(const std::u16string& path) = 0;
    virtual bool isFolder(const std::u16string& path) = 0;
    // The whole file. False when it cannot be opened or cannot be read whole
    // (a file too large for memory fails; never success with fewer bytes).
    virtual bool readWholeFile(const std::u16string& path, std::vector<uint8_t>& out) = 0;
    // Names (without folder) of the files matching folder + "\*.jar", in the
    // order the directory search returns them.
    virtual std::vector<std::u16string> jarFilesIn(const std::u16string& folder) = 0;
};

// Message box styles used by the search (Win32 equivalents in brackets).
enum class GameDataMessageStyle {
    ErrorOk,              // [MB_ICONERROR | MB_OK]
    WarningYesNo,         // [MB_ICONWARNING | MB_YESNO]
    InformationOkCancel,  // [MB_ICONINFORMATION | MB_OKCANCEL]
    WarningOkCancel,      // [MB_ICONWARNING | MB_OKCANCEL]
    WarningOk,            // [MB_ICONWARNING | MB_OK]
};

// Dialogs of the search. They have no owner window (the search runs before
// the window exists) and the title kGameDataDialogTitle.
class GameDataDialogs {
public:
    virtual ~GameDataDialogs() = default;
    // Shows the text; true when the user answered Yes or OK.
    virtual bool showMessage(GameDataMessageStyle style, const std::u16string& text) = 0;
    // The open-file dialog (kChooseJar* texts, file and path must exist, the
    // current folder is not changed). False when cancelled.
    virtual bool chooseJarFile(std::u16string& path) = 0;
};

// Places searched besides the explicit arguments.
struct GameDataPlaces {
    std::u16string programFolder;   // the program's own folder
    std::u16string saveFolderPath;  // the per-user save folder
};

// The folder above `folder` in the upward search for extracted data, or
// nothing when `folder` is the root of its drive ("C:"), of its network
// share ("\\server\share", "\\?\UNC\server\share") or has no folder
// above it. The search never leaves the drive or share it started on: on a
// share, "\\server" and "\\" would name other hosts.
std::optional<std::u16string> folderAboveWithinRoot(std::u16string_view folder);

// loadGameJar step: keeps entries in archive order, leaves out every entry
// whose name is longer than 6 bytes and ends with ".class", and lets a later
// entry of the same name replace an earlier one.
JarEntryMap makeResourceMap(std::vector<JarFile>&& files);

// What the game reads of a JAR: every entry extracted (class files too),
// then the resource map and the required resources. The game program and
// the launcher both judge a JAR by this.
struct GameJarReading {
    JarEntryMap resources;        // filled when the JAR is usable
    std::string readerError;      // the archive could not be read whole: why
    std::string missingResource;  // the first required resource the JAR lacks
    bool usable() const { return readerError.empty() && missingResource.empty(); }
};
GameJarReading readGameJar(const std::vector<uint8_t>& bytes);

class GameDataLocator {
public:
    // jarEntryMap and dataFolderPath are the program's resource source; they
    // receive the result. verifiedDigest defaults to the build's digest.
    // consent, when given, keeps the player's Yes to an unverified build (by
    // the digest of its bytes) and answers for them afterwards.
    GameDataLocator(GameDataFileSystem& fs, GameDataDialogs& dialogs, JarEntryMap& jarEntryMap,
                    std::u16string& dataFolderPath, std::string verifiedDigest = verifiedJarDigest(),
                    BuildConsentStore* consent = nullptr);

    // Reads, checks and (when accepted) installs a JAR. Returns the UTF-8
    // error text, empty on success. An unverified build is installed only
    // with the player's consent: given before (the consent store lists the
    // digest of the bytes just read), or given now (interactive: the
    // question; Yes is kept in the store). Non-interactive without consent,
    // it returns the empty text and installs nothing (`installed`, when
    // given, tells the two empty results apart). When the consent file
    // cannot be read the question says so; when the Yes cannot be written
    // a notice names the file (the JAR is still installed for this start).
    std::string loadGameJar(const std::u16string& path, bool interactive, bool* installed = nullptr);

    // True when the last search ended because the player answered No to the
    // question about an unverified build (no error box was shown): the
    // program ends quietly.
    bool declinedUnverifiedBuild() const { return declined_; }

    // True when every required resource exists in the folder (as a file or a folder).
    bool hasAllResources(const std::u16string& folder);
    // The required resources missing from the folder, in list order.
    std::vector<std::string> missingResources(const std::u16string& folder);

    // Tries the sources in order: --data, --jar, JARs beside the program, the
    // remembered JAR, data folders; then asks about the first usable JAR of
    // those two places that is not the verified build and has no consent
    // yet (a No ends the search as declined); then asks the user. True when game data
    // is installed. jarSetting is the remembered-JAR setting: read in the
    // search, set when a JAR is given or chosen. saveSettingsNow writes the
    // settings file at once (after a JAR was chosen in the file dialog).
    bool locateGameData(const std::u16string& data, const std::u16string& jar, const GameDataPlaces& places,
                        std::u16string& jarSetting, const std::function<void()>& saveSettingsNow);

private:
    bool tryDataFolder(const std::u16string& folder);

    GameDataFileSystem& fs_;
    GameDataDialogs& dialogs_;
    JarEntryMap& jarEntryMap_;
    std::u16string& dataFolderPath_;
    std::string verifiedDigest_;
    BuildConsentStore* consent_;
    bool declined_ = false;
};

}  // namespace dkv
