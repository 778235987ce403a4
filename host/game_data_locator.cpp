#include "host/game_data_locator.h"

#include <utility>

#include "host/required_resources.h"
#include "host/sha256.h"
#include "host/utf8.h"

#ifndef DKV_VERIFIED_JAR_SHA256
#define DKV_VERIFIED_JAR_SHA256 ""
#endif

namespace dkv {

namespace {

// How many folders, from the program's own upwards, are searched for an
// extracted data set.
constexpr int kParentFoldersSearched = 6;

std::u16string join(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = folder;
    path.push_back(u'\\');
    path.append(name);
    return path;
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Where the next component of `path` from `from` ends (its separator or the
// end).
size_t componentEnd(std::u16string_view path, size_t from) {
    while (from < path.size() && !isSeparator(path[from])) ++from;
    return from;
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The length of the part of `path` that names its drive or share, without
// the separator after it: "C:" (2), "\\server\share", "\\?\C:",
// "\\?\UNC\server\share"; 0 for a path with no drive or share.
size_t rootLength(std::u16string_view path) {
    const bool twoSeparators = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    if (twoSeparators && path.size() >= 4 && (path[2] == u'?' || path[2] == u'.') && isSeparator(path[3])) {
        // "\\?\" or "\\.\": a drive or "UNC\server\share" follows.
        const std::u16string_view rest = path.substr(4);
        if (startsWithNoCase(rest, u"UNC") && rest.size() > 3 && isSeparator(rest[3])) {
            const size_t server = componentEnd(path, 8);
            return server < path.size() ? componentEnd(path, server + 1) : server;
        }
        return componentEnd(path, 4);
    }
    if (twoSeparators) {
        const size_t server = componentEnd(path, 2);
        return server < path.size() ? componentEnd(path, server + 1) : server;
    }
    if (path.size() >= 2 && path[1] == u':') return 2;
    return 0;
}

}  // namespace

std::optional<std::u16string> folderAboveWithinRoot(std::u16string_view folder) {
    const size_t root = rootLength(folder);
    size_t end = folder.size();
    while (end > root && isSeparator(folder[end - 1])) --end;  // a trailing separator names the same folder
    if (end <= root) return std::nullopt;
    size_t cut = end;
    while (cut > root && !isSeparator(folder[cut - 1])) --cut;
    if (cut == 0) return std::nullopt;  // a bare name: nothing above it
    // The separators before the last component go too, down to the root.
    while (cut > root && isSeparator(folder[cut - 1])) --cut;
    return std::u16string(folder.substr(0, cut));
}

const std::string& verifiedJarDigest() {
    static const std::string digest = DKV_VERIFIED_JAR_SHA256;
    return digest;
}

JarEntryMap makeResourceMap(std::vector<JarFile>&& files) {
    static constexpr std::string_view kClassSuffix = ".class";
    JarEntryMap map;
    for (JarFile& file : files) {
        const std::string& name = file.first;
        if (name.size() > kClassSuffix.size() && name.ends_with(kClassSuffix)) continue;
        map.insert_or_assign(std::move(file.first), std::move(file.second));
    }
    return map;
}

GameJarReading readGameJar(const std::vector<uint8_t>& bytes) {
    GameJarReading reading;
    std::vector<JarFile> files;
    if (!extractJarEntries(bytes, files, reading.readerError)) {
        if (reading.readerError.empty()) reading.readerError = "unreadable archive";
        return reading;
    }
    reading.resources = makeResourceMap(std::move(files));
    for (const std::string& name : requiredResourceNames()) {
        if (reading.resources.find(name) == reading.resources.end()) {
            reading.missingResource = name;
            reading.resources.clear();
            return reading;
        }
    }
    return reading;
}

GameDataLocator::GameDataLocator(GameDataFileSystem& fs, GameDataDialogs& dialogs, JarEntryMap& jarEntryMap,
                                 std::u16string& dataFolderPath, std::string verifiedDigest,
                                 BuildConsentStore* consent)
    : fs_(fs),
      dialogs_(dialogs),
      jarEntryMap_(jarEntryMap),
      dataFolderPath_(dataFolderPath),
      verifiedDigest_(std::move(verifiedDigest)),
      consent_(consent) {}

std::string GameDataLocator::loadGameJar(const std::u16string& path, bool interactive, bool* installed) {
    if (installed) *installed = false;
    declined_ = false;
    std::vector<uint8_t> bytes;
    if (!fs_.readWholeFile(path, bytes)) return "The file could not be read.";

    GameJarReading reading = readGameJar(bytes);
    if (!reading.readerError.empty()) return "This is not a readable JAR (" + reading.readerError + ").";
    if (!reading.missingResource.empty()) {
        return std::string("This JAR is not ") + kVerifiedBuildDescription + ": it has no '" +
               reading.missingResource + "' resource.";
    }

    // The digest of the bytes read here, never one handed over by anyone.
    const std::string digest = sha256Hex(bytes);
    const bool verified = !verifiedDigest_.empty() && digest == verifiedDigest_;
    const ConsentLookup known = verified || consent_ == nullptr ? ConsentLookup::kNotListed : consent_->lookup(digest);
    if (!verified && known != ConsentLookup::kListed) {
        if (!interactive) return std::string();
        std::u16string question = utf8ToWide(std::string("This JAR is not the verified build:\n") +
                                             kVerifiedBuildDescription + "\n\nSHA-256: " + digest +
                                             "\n\nIt has the expected resource layout, so it may still work, but "
                                             "it has not been tested.\nUse it anyway?");
        if (known == ConsentLookup::kUnreadable) question += u"\n\n" + consentUnreadableText(consent_->path());
        if (!dialogs_.showMessage(GameDataMessageStyle::WarningYesNo, question)) {
            declined_ = true;
            return "Import cancelled.";
        }
        // Kept for the next start and for the launcher. When it cannot be
        // kept the player is told (the question comes again next time).
        if (consent_ != nullptr && !consent_->accept(digest)) {
            dialogs_.showMessage(GameDataMessageStyle::WarningOk, consentNotKeptText(consent_->path()));
        }
    }

    jarEntryMap_ = std::move(reading.resources);
    dataFolderPath_.clear();
    if (installed) *installed = true;
    return std::string();
}

std::vector<std::string> GameDataLocator::missingResources(const std::u16string& folder) {
    std::vector<std::string> missing;
    for (const std::string& name : requiredResourceNames()) {
        if (!fs_.exists(join(folder, utf8ToWide(name)))) missing.push_back(name);
    }
    return missing;
}

bool GameDataLocator::hasAllResources(const std::u16string& folder) {
    for (const std::string& name : requiredResourceNames()) {
        if (!fs_.exists(join(folder, utf8ToWide(name)))) return false;
    }
    return true;
}

bool GameDataLocator::tryDataFolder(const std::u16string& folder) {
    if (!fs_.isFolder(folder) || !hasAllResources(folder)) return false;
    dataFolderPath_ = folder;
    return true;
}

bool GameDataLocator::locateGameData(const std::u16string& data, const std::u16string& jar,
                                     const GameDataPlaces& places, std::u16string& jarSetting,
                                     const std::function<void()>& saveSettingsNow) {
    declined_ = false;
    // 1. An explicit data folder (or a JAR given as --data).
    if (!data.empty()) {
        if (fs_.isFolder(data)) {
            if (hasAllResources(data)) {
                dataFolderPath_ = data;
                return true;
            }
        } else if (loadGameJar(data, true).empty()) {
            return true;
        } else if (declined_) {
            return false;  // the player said No: nothing went wrong
        }
        std::u16string text = u"No Duskveil game data in:\n" + data;
        if (fs_.isFolder(data)) {
            // A folder that holds part of the data is damaged game data:
            // name what it lacks.
            const std::vector<std::string> missing = missingResources(data);
            if (!missing.empty() && missing.size() < requiredResourceNames().size()) {
                text += u"\nThe file \"" + utf8ToWide(missing.front()) + u"\" is missing";
                if (missing.size() > 1) text += u" (and " + utf8ToWide(std::to_string(missing.size() - 1)) + u" more)";
                text += u".";
            }
        }
        dialogs_.showMessage(GameDataMessageStyle::ErrorOk, text);
        return false;
    }

    // 2. An explicit JAR.
    if (!jar.empty()) {
        const std::string error = loadGameJar(jar, true);
        if (error.empty()) {
            jarSetting = jar;
            return true;
        }
        if (!declined_) dialogs_.showMessage(GameDataMessageStyle::ErrorOk, utf8ToWide(error));
        return false;
    }

    // 3. JARs beside the program: only the verified build, or one the player
    // has agreed to, is taken without asking. The first usable one that
    // would need the question is kept for after the data folders.
    std::u16string unasked;
    for (const std::u16string& file : fs_.jarFilesIn(places.programFolder)) {
        bool installed = false;
        const std::u16string path = join(places.programFolder, file);
        if (!loadGameJar(path, false, &installed).empty()) continue;
        if (installed) return true;
        if (unasked.empty()) unasked = path;
    }

    // 4. The remembered JAR, on the same terms.
    if (!jarSetting.empty() && fs_.exists(jarSetting)) {
        bool installed = false;
        if (loadGameJar(jarSetting, false, &installed).empty()) {
            if (installed) return true;
            if (unasked.empty()) unasked = jarSetting;
        }
    }

    // 5. Extracted data folders.
    if (tryDataFolder(join(places.programFolder, u"data"))) return true;
    if (tryDataFolder(join(places.saveFolderPath, u"data"))) return true;
    std::u16string folder = places.programFolder;
    for (int i = 0; i < kParentFoldersSearched; ++i) {
        if (tryDataFolder(join(folder, u"dusk\\extracted"))) return true;
        std::optional<std::u16string> above = folderAboveWithinRoot(folder);
        if (!above) break;
        folder = std::move(*above);
    }

    // A usable JAR found above that is not the verified build: the player
    // is asked about it here rather than told to place a JAR where it is.
    if (!unasked.empty()) {
        if (loadGameJar(unasked, true).empty()) return true;
        if (declined_) return false;
    }

    // 6.-9. Ask the user, then let them pick the JAR until it loads or they give up.
    const std::string prompt = std::string(
                                   "Duskveil needs the original game's data, which is not included.\n\n"
                                   "Select your own copy of:\n") +
                               kVerifiedBuildDescription +
                               "\n\nYou can also simply place the JAR next to this program.";
    if (!dialogs_.showMessage(GameDataMessageStyle::InformationOkCancel, utf8ToWide(prompt))) return false;
    for (;;) {
        std::u16string chosen;
        if (!dialogs_.chooseJarFile(chosen)) return false;
        const std::string error = loadGameJar(chosen, true);
        if (error.empty()) {
            jarSetting = chosen;
            if (saveSettingsNow) saveSettingsNow();
            return true;
        }
        if (!dialogs_.showMessage(GameDataMessageStyle::WarningOkCancel,
                                  utf8ToWide(error) + u"\n\nChoose another file?")) {
            return false;
        }
    }
}

}  // namespace dkv
