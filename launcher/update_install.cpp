/*
 * Downloads a release archive, checks it against its signature and its contents, unpacks it into
 * the staged folder and moves its files in under a journal. It also hands over to the new
 * launcher, or settles an install that was cut off. installUpdate first runs cleanupLeftovers and
 * refuses while a journal is open or set aside. The signature check, the name checks and the
 * unpacking all work on one in-memory copy of the archive. Every failure before the moves deletes
 * the work folder. handOverInstall and finishStagedInstall put the previous files back with
 * rollBackInstall when the new launcher cannot take over.
 */
#include "launcher/update_install.h"

#include "host/sha256.h"
#include "host/utf8.h"
#include "launcher/zip_extractor.h"

namespace dkv::launcher {
namespace {

// Zeroes done and total so that a step that is not a download shows no byte count. The callback is
// optional.
void report(UpdateServices& services, UpdateProgress& progress, int phase, const std::u16string& text) {
    progress.phase = phase;
    progress.done = 0;
    progress.total = 0;
    progress.text = text;
    if (services.progress) services.progress(progress);
}

// Splits on CR or LF alike and drops empty lines, so "a\r\n\r\nb" gives two entries. A missing or
// unreadable list gives an empty vector. Bytes are kept as they are, without decoding.
std::vector<std::string> readLeftoverList(UpdateFiles& files, const std::string& folder) {
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    if (!files.readFile(leftoverListPath(folder), bytes)) return lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n' || b == '\r') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += char(b);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool writeLeftoverList(UpdateFiles& files, const std::string& folder, const std::vector<std::string>& lines) {
    const std::string path = leftoverListPath(folder);
    // An empty list deletes the file. This counts as success when the file is gone or never
    // existed.
    if (lines.empty()) return files.removeFile(path) || !files.exists(path);
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::string ignored;
    const std::string work = updateFolder(folder);
    // The temporary file lives in the work folder, so that folder is created first. Its own error
    // text is ignored.
    return files.createFolders(work, ignored) && replaceFileWhole(files, path, joinPath(work, "leftovers.tmp"), text);
}

bool endsWithOld(const std::string& path) {
    // sizeof counts the terminating null, hence the minus one. The path must be strictly longer
    // than the suffix, so a bare suffix with no original name is refused.
    const size_t n = sizeof kParkingSuffix - 1;
    return path.size() > n && foldCase(path.substr(path.size() - n)) == kParkingSuffix;
}

}  // namespace

std::string updateFolder(const std::string& folder) { return joinPath(folder, "update"); }
std::string leftoverListPath(const std::string& folder) { return joinPath(folder, kLeftoverListName); }

// Both names must be present. Case is folded and backslashes become '/', so "DuskVeil.EXE" and
// "bin\Dusk_Veil.exe" count. A copy in a subfolder such as "sub/duskveil.exe" does not.
bool archiveLooksLikeBuild(const std::vector<std::string>& names) {
    bool launcher = false, game = false;
    for (const std::string& name : names) {
        std::string n = foldCase(name);
        for (char& c : n) c = c == '\\' ? '/' : c;
        launcher = launcher || n == "duskveil.exe";
        game = game || n == "bin/dusk_veil.exe";
    }
    return launcher && game;
}

bool downloadToFile(UpdateServices& services, const std::string& url, const std::string& path,
                    UpdateProgress& progress, std::string& error) {
    error.clear();
    std::unique_ptr<FileWriter> out = services.files.createFile(path);
    if (!out) {
        error = "could not create " + path;
        return false;
    }
    uint64_t count = 0, contentLength = 0;
    bool writeFailed = false, tooLarge = false;
    // The sink counts bytes and stops the transfer as soon as the running count or the announced
    // length passes kMaxDownloadBytes. A chunk that brings the count to 536870913 is refused
    // before it is written.
    const HttpSink sink = [&](const uint8_t* bytes, size_t n) {
        count += n;
        if (count > kMaxDownloadBytes || contentLength > kMaxDownloadBytes) {
            tooLarge = true;
            return false;
        }
        if (!out->write(bytes, n)) {
            writeFailed = true;
            return false;
        }
        // total stays 0 while the length is unknown.
        progress.phase = 0;
        progress.done = count;
        progress.total = contentLength;
        if (services.progress) services.progress(progress);
        return true;
    };
    const bool got = httpGetComplete(services.http, url, "", sink, &contentLength, error);
    // The writer is closed even after a failure, so that the partial file can be removed below.
    const bool closed = out->close();
    if (got && !writeFailed && closed) return true;
    // A write failure takes precedence over the size limit. In any other case the error text from
    // httpGetComplete stays as it is.
    if (writeFailed || (got && !closed)) {
        error = "could not write " + path;
    } else if (tooLarge) {
        error = "the download is larger than 512 MiB";
    }
    services.files.removeFile(path);
    return false;
}

bool installUpdate(UpdateServices& services, const std::string& folder, const ReleaseInfo& release,
                   std::string& error) {
    error.clear();
    UpdateFiles& files = services.files;
    // Refused before anything on disk is touched.
    if (!services.verifier) {
        error = "updates are off in this build";
        return false;
    }
    // An install that was cut off is settled first: its staged files and
    // parked copies must not be lost to this one.
    std::string notice;
    const UpdateRecovery earlier = cleanupLeftovers(files, folder, &notice);
    // A journal set aside keeps the work folder with the only copies of the
    // files it could not settle: an install would delete them.
    if (earlier == UpdateRecovery::kUnverified) {
        error = notice;
        return false;
    }
    // A journal that is still there after cleanup means an install is open. The message names an
    // unreadable journal first, then the cleanup's notice (a stuck roll back), and otherwise falls
    // back to a general text.
    if (files.exists(journalPath(folder))) {
        InstallJournal unfinished;
        error = readJournal(files, folder, unfinished) == JournalRead::kUnreadable
                    ? "an earlier update left a journal that cannot be read: " + journalPath(folder)
                : !notice.empty() ? notice
                                  : "an earlier update is not finished: restart Duskveil, then try again";
        return false;
    }
    const std::string work = updateFolder(folder);
    const std::string staged = stagedFolder(folder);
    // Always the same name: the asset name comes from the release service.
    const std::string archive = joinPath(work, "download.zip");
    UpdateProgress progress;
    // Deleting the work folder removes the archive and the staged files together. It is used only
    // while no journal is in force.
    auto fail = [&](const std::string& text) {
        error = text;
        files.removeTree(work);
        return false;
    };

    // Clearing any old work folder is possible here because cleanup returned with no journal open.
    files.removeTree(work);
    std::string systemText;
    if (!files.createFolders(staged, systemText)) {
        error = "could not create " + staged + ": " + systemText;
        return false;
    }

    // Phases: 0 download, 1 verify, check and unpack, 2 install, 3 done.
    report(services, progress, 0, u"Downloading " + utf8ToWide(release.tag) + u"\u2026");
    if (!downloadToFile(services, release.downloadUrl, archive, progress, error)) return fail(error);

    // The signature, then the check of the archive against it: nothing that
    // was downloaded is read as an archive before it passes.
    report(services, progress, 1, u"Verifying the download\u2026");
    if (release.signatureUrl.empty()) return fail("the release has no signature");
    std::vector<uint8_t> signature;
    std::string signatureError;
    // The signature is collected in memory. Returning false once it grows past
    // kMaxSignatureDownload bytes (4097 or more) ends the transfer.
    const HttpSink collectSignature = [&signature](const uint8_t* bytes, size_t n) {
        signature.insert(signature.end(), bytes, bytes + n);
        return signature.size() <= kMaxSignatureDownload;
    };
    if (!httpGetComplete(services.http, release.signatureUrl, "", collectSignature, nullptr, signatureError)) {
        return fail("could not download the update's signature: " + signatureError);
    }
    std::vector<uint8_t> bytes;
    // The whole archive is read back once. These same bytes are hashed, parsed and unpacked.
    if (!readArchiveFile(files, archive, bytes, error)) return fail(error);
    const std::string signedText = signedUpdateText(release.tag, bytes.size(), sha256Hex(bytes));
    // Only a signature of exactly kSignatureBytes reaches the verifier.
    if (signature.size() != kSignatureBytes || !services.verifier->verify(signedText, signature)) {
        return fail("the download's signature does not match this release");
    }

    report(services, progress, 1, u"Checking the download\u2026");
    std::vector<ZipEntry> entries;
    if (!readCentralDirectory(bytes, entries, error)) return fail(error);
    std::vector<std::string> names;
    for (const ZipEntry& e : entries) names.push_back(e.name);
    if (!archiveLooksLikeBuild(names)) return fail("the downloaded archive does not look like a Duskveil build");
    for (const std::string& name : names) {
        // Names are compared as install-relative paths. Both the install's reserved names and the
        // player's file names are refused, so unpacking can never overwrite them.
        if (isInstallOwnName(entryRelativePath(name))) {
            return fail("the archive contains a name the install keeps for itself: '" + name + "'");
        }
        if (isUserFileName(entryRelativePath(name))) {
            return fail("the archive contains a name of the player's own files: '" + name + "'");
        }
    }

    // Unpacked from the bytes that were verified, not read again.
    report(services, progress, 1, u"Unpacking\u2026");
    if (!extractZipBytes(files, bytes, staged, error)) return fail(error);
    // Frees the archive's memory before the moves. The archive file is no longer needed once it
    // has been unpacked.
    bytes.clear();
    bytes.shrink_to_fit();
    files.removeFile(archive);

    report(services, progress, 2, u"Installing\u2026");
    std::vector<std::string> relatives;
    if (!files.listFiles(staged, relatives)) return fail("could not read the unpacked update");
    InstallJournal journal;
    journal.tag = release.tag;
    if (!planMoves(files, folder, relatives, journal, error)) return fail(error);
    // An archive that unpacked to nothing to move is refused before a journal is written.
    if (journal.moves.empty()) return fail("the update contained no files");
    if (!writeJournal(files, folder, journal)) {
        // A journal that was partly written is deleted, so the next start does not take it for an
        // open install.
        files.removeFile(journalPath(folder));
        return fail("could not write " + journalPath(folder));
    }
    // A failure here puts the previous files back and closes the journal
    // itself (or leaves both for the next start).
    if (!moveStagedFiles(files, folder, journal, error)) return false;

    report(services, progress, 3, u"Updated to " + utf8ToWide(release.tag) + u".");
    return true;
}

bool handOverInstall(UpdateFiles& files, const std::string& folder, const std::function<bool()>& startNewLauncher,
                     std::string& error) {
    error.clear();
    // The launcher is started only when the staged copy is the one the journal names. In every
    // other case the moved files are put back, and the error text tells whether that roll back
    // finished.
    if (stagedLauncherMatches(files, folder) && startNewLauncher()) return true;
    error = rollBackInstall(files, folder)
                ? "the new launcher could not be started; the previous version was put back"
                : "the new launcher could not be started, and some previous files could not be put back yet";
    return false;
}

UpdateRecovery finishStagedInstall(UpdateFiles& files, const std::string& folder, int tries,
                                   const std::function<void()>& pause, std::string& message) {
    message.clear();
    UpdateRecovery recovery = UpdateRecovery::kLauncherBusy;
    std::string unsettled;
    // Retries only while the launcher program is busy, pausing between tries but not before the
    // first. With tries 3 there are at most three recoveries and two pauses. With tries 0 nothing
    // runs, recovery stays kLauncherBusy, and the install is rolled back.
    for (int i = 0; i < tries && recovery == UpdateRecovery::kLauncherBusy; ++i) {
        if (i > 0 && pause) pause();
        recovery = recoverInstall(files, folder, true, &unsettled);
    }
    switch (recovery) {
    case UpdateRecovery::kLauncherBusy:
    case UpdateRecovery::kLauncherDenied:
        // Busy and access denied are both given up on by putting the previous files back. The
        // message reports whether that roll back completed.
        message = std::string("The update could not be finished: Duskveil.exe ") +
                  (recovery == UpdateRecovery::kLauncherBusy ? "is still in use."
                                                             : "could not be replaced (access denied).") +
                  (rollBackInstall(files, folder)
                       ? "\n\nThe previous version was put back. Close every Duskveil window, then update again."
                       : "\n\nSome previous files could not be put back yet: start Duskveil again.");
        break;
    case UpdateRecovery::kStuck:
        message = unsettled.empty() ? "The update could not be finished.\n\nStart Duskveil again to retry."
                                    : stuckUpdateNotice(unsettled);
        break;
    case UpdateRecovery::kUnverified: message = uncheckedUpdateNotice(unsettled); break;
    // Any other recovery leaves message empty, as it was cleared on entry.
    default: break;
    }
    return recovery;
}

namespace {

// " Missing: ..." from "missing: ...", or nothing.
std::string unsettledSentence(const std::string& unsettled) {
    if (unsettled.empty()) return "";
    // Because of the leading space, index 1 is the first character of unsettled.
    std::string sentence = " " + unsettled + ".";
    sentence[1] = char(sentence[1] - 'a' + 'A');
    return sentence;
}

}  // namespace

std::string uncheckedUpdateNotice(const std::string& unsettled) {
    // Names the set-aside journal twice: once as what was written, once as what to delete.
    return std::string("An earlier update could not be settled from its files, so Duskveil changed none of them and "
                       "set its journal aside as ") +
           kJournalSetAsideName + "." + unsettledSentence(unsettled) +
           " The update's own copies are kept in the update folder: restore what is missing from them, then delete " +
           kJournalSetAsideName + ", or delete it and install the release again. Until then Duskveil keeps the "
           "copies and does not update.";
}

std::string stuckUpdateNotice(const std::string& unsettled) {
    return "An earlier update could not be finished or undone." + unsettledSentence(unsettled) +
           " Restore the missing file, or install the release again.";
}

UpdateRecovery cleanupLeftovers(UpdateFiles& files, const std::string& folder, std::string* notice) {
    if (notice) notice->clear();
    std::string unsettled;
    // Passing false means the launcher program itself is never replaced at start-up.
    const UpdateRecovery recovery = recoverInstall(files, folder, false, &unsettled);
    // A journal set aside at an earlier start keeps returning kUnverified. Its unsettled files are
    // then listed from the set-aside copy instead of from this recovery.
    if (recovery == UpdateRecovery::kUnverified || files.exists(journalSetAsidePath(folder))) {
        if (notice) {
            *notice = uncheckedUpdateNotice(recovery == UpdateRecovery::kUnverified
                                                ? unsettled
                                                : unsettledSetAsideFiles(files, folder));
        }
        return UpdateRecovery::kUnverified;
    }
    // An install still open needs its work folder, and the files it parked
    // are its own to settle.
    if (files.exists(journalPath(folder))) {
        // Only a stuck roll back that names its files produces a notice here.
        if (notice && recovery == UpdateRecovery::kStuck && !unsettled.empty()) {
            *notice = stuckUpdateNotice(unsettled);
        }
        return recovery;
    }
    // Each listed file is checked before anything is deleted. A file that fails a check is skipped
    // but stays in the list.
    const std::vector<std::string> listed = readLeftoverList(files, folder);
    std::vector<std::string> kept;
    for (const std::string& rel : listed) {
        // Only what an install wrote there: a relative path to a ".old" file
        // whose original is none of the player's names.
        if (!isSafeEntryPath(rel) || !endsWithOld(rel)) continue;
        const std::string relative = entryRelativePath(rel);
        // Strips the suffix to find the file that was parked, for example "bin/x.dll" followed by
        // the suffix gives "bin/x.dll".
        const std::string original = relative.substr(0, relative.size() - (sizeof kParkingSuffix - 1));
        if (isUserFileName(relative) || isUserFileName(original)) continue;
        const std::string path = joinPath(folder, relative);
        if (crossesLink(files, folder, relative)) continue;  // not followed
        if (!files.exists(path)) continue;
        if (!files.isRegularFile(path)) continue;  // a folder or a link: not ours to delete
        const std::string originalPath = joinPath(folder, original);
        if (!files.exists(originalPath)) {
            // Cut off between the two moves: the only copy goes back.
            if (!files.move(path, originalPath, false)) kept.push_back(rel);
            continue;
        }
        // The previous launcher may still be running just after a restart.
        if (!files.removeFile(path)) kept.push_back(rel);
    }
    // The list is rewritten only when something changed. An emptied list deletes the file.
    if (kept != listed) writeLeftoverList(files, folder, kept);
    // No install is open at this point, so the work folder is no longer needed.
    files.removeTree(updateFolder(folder));
    return recovery;
}

}  // namespace dkv::launcher
