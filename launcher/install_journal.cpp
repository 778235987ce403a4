/*
 * Reads and writes the update-install journal. formatJournal and parseJournal turn an
 * InstallJournal into CRLF, tab-separated text and back, and writeJournal and readJournal move
 * that text through UpdateFiles. parseJournal accepts only what formatJournal (or the first
 * format) writes: it checks every path, parking name and stamp, and rejects any name that appears
 * twice, compared case-folded across folders and moves. Writes go through replaceFileWhole, which
 * writes and closes a temporary file before moving it over the journal.
 */
#include "launcher/install_journal.h"

#include <set>

#include "launcher/install_moves.h"
#include "launcher/update_install.h"
#include "launcher/zip_extractor.h"

namespace dkv::launcher {
namespace {

// The header chooses the move-line layout: 7 fields with stamps for this one, 3 for the first
// format.
constexpr char kHeader[] = "duskveil-update-journal-2";
constexpr char kFirstHeader[] = "duskveil-update-journal-1";

std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Example: "a\tb\t" gives "a", "b" and "". An empty line gives one empty field, so
        // fields[0] always exists.
        fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// A path as the install writes it: relative, safe, '\' between its parts,
// none of the user's names nor of the install's own.
bool plainRelativePath(const std::string& path) {
    // The path must come back unchanged from entryRelativePath, so only the form that function
    // produces is accepted.
    return !path.empty() && isSafeEntryPath(path) && entryRelativePath(path) == path && !isUserFileName(path) &&
           !isInstallOwnName(path);
}

// A decimal size as formatJournal writes it (no sign, no leading zero).
bool parseSize(const std::string& text, uint64_t& size) {
    // Nineteen digits keep size * 10 + digit within uint64. "0" itself is allowed, but "007" is
    // not.
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
    size = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        size = size * 10 + uint64_t(c - '0');
    }
    return true;
}

bool parseDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        // Only lowercase hex digits are accepted, as written.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool parseStamp(const std::string& size, const std::string& digest, FileStamp& stamp) {
    // The digest is stored even when a check fails, but a false result rejects the whole journal
    // anyway.
    stamp.sha256 = digest;
    return parseSize(size, stamp.size) && parseDigest(digest);
}

}  // namespace

std::string journalPath(const std::string& folder) { return joinPath(folder, kJournalName); }
std::string journalSetAsidePath(const std::string& folder) { return joinPath(folder, kJournalSetAsideName); }

bool isParkingNameOf(std::string_view parked, std::string_view relative) {
    // A parked name shorter than relative gives a shorter prefix here, which doesn't match. The
    // comparison is case-sensitive.
    if (parked.substr(0, relative.size()) != relative) return false;
    std::string_view rest = parked.substr(relative.size());
    const std::string_view suffix = kParkingSuffix;
    int count = 0;
    // Example: "a.pak.old.old" for "a.pak" counts 2 and passes. "a.pak" itself (0 suffixes) and
    // "a.pak.old.x" (text left over) fail.
    for (; rest.substr(0, suffix.size()) == suffix; rest.remove_prefix(suffix.size())) ++count;
    return rest.empty() && count >= 1 && count <= kMaxParkingSuffixes;
}

std::string formatJournal(const InstallJournal& journal) {
    std::string text = std::string(journal.stamped ? kHeader : kFirstHeader) + "\r\n";
    // The tag only names the release: a control character in it would
    // break the lines.
    std::string tag = journal.tag;
    // Tab is below 0x20 as well, so a formatted tag never splits the tag line.
    for (char& c : tag) c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    text += "tag\t" + tag + "\r\n";
    text += std::string("state\t") + (journal.installed ? "installed" : "open") + "\r\n";
    for (const std::string& f : journal.folders) text += "folder\t" + f + "\r\n";
    for (const JournalMove& m : journal.moves) {
        if (!journal.stamped) {
            text += "move\t" + m.relative + "\t" + m.parked + "\r\n";
            continue;
        }
        text += "move\t" + m.relative + "\t" + std::to_string(m.newFile.size) + "\t" + m.newFile.sha256 + "\t" +
                m.parked + "\t";
        // A new file gets two empty fields here, so its line still splits into the 7 fields
        // parseJournal requires.
        if (!m.parked.empty()) text += std::to_string(m.oldFile.size) + "\t" + m.oldFile.sha256;
        else text += "\t";
        text += "\r\n";
    }
    return text + "end\r\n";
}

bool parseJournal(std::string_view text, InstallJournal& journal) {
    journal = InstallJournal{};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        // A final line without CRLF rejects the text. Empty text yields no lines and fails the
        // check below.
        if (end == std::string_view::npos) return false;  // every line ends with CRLF
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    // The minimum is the header, tag, state and end lines.
    if (lines.size() < 4 || (lines.front() != kHeader && lines.front() != kFirstHeader) || lines.back() != "end") {
        return false;
    }
    journal.stamped = lines.front() == kHeader;
    const std::vector<std::string> tag = splitTabs(lines[1]), state = splitTabs(lines[2]);
    if (tag.size() != 2 || tag[0] != "tag" || state.size() != 2 || state[0] != "state") return false;
    if (state[1] != "open" && state[1] != "installed") return false;
    journal.tag = tag[1];
    journal.installed = state[1] == "installed";
    std::set<std::string> names;
    size_t i = 3;
    // Both loops stop before the last line, which was checked to be "end". Folder lines must all
    // come before the move lines.
    for (; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> f = splitTabs(lines[i]);
        if (f[0] != "folder") break;
        // A single set holds the folders and the moves' relative and parked names, so a name
        // repeated anywhere fails.
        if (f.size() != 2 || !plainRelativePath(f[1]) || !names.insert(foldCase(f[1])).second) return false;
        journal.folders.push_back(f[1]);
    }
    for (; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> f = splitTabs(lines[i]);
        // After the folders, every line but the end must be a move, so a folder line after a move
        // fails.
        if (f.size() != (journal.stamped ? 7u : 3u) || f[0] != "move" || !plainRelativePath(f[1])) return false;
        // The parked path is field 4 in the stamped layout and field 2 in the first.
        JournalMove m{f[1], f[journal.stamped ? 4 : 2], {}, {}};
        if (!m.parked.empty() && !isParkingNameOf(m.parked, m.relative)) return false;
        // The launcher program is always there when an install starts: a
        // line that would take it away as a new file is not the install's.
        if (m.parked.empty() && isLauncherProgram(m.relative)) return false;
        if (journal.stamped) {
            if (!parseStamp(f[2], f[3], m.newFile)) return false;
            // For a new file, the old-stamp fields must be empty; otherwise they must form a valid
            // stamp.
            if (m.parked.empty() ? !(f[5].empty() && f[6].empty()) : !parseStamp(f[5], f[6], m.oldFile)) return false;
        }
        if (!names.insert(foldCase(m.relative)).second) return false;
        if (!m.parked.empty() && !names.insert(foldCase(m.parked)).second) return false;
        journal.moves.push_back(std::move(m));
    }
    return true;
}

bool replaceFileWhole(UpdateFiles& files, const std::string& path, const std::string& temporary,
                      const std::string& bytes) {
    std::unique_ptr<FileWriter> out = files.createFile(temporary);
    if (!out) return false;
    // Empty bytes skip the write and leave an empty file.
    const bool written = bytes.empty() || out->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The temporary is moved over path only when it was fully written and closed; otherwise it is
    // removed and path stays as it was.
    if (!out->close() || !written) {
        files.removeFile(temporary);
        return false;
    }
    return files.move(temporary, path, false);
}

bool writeJournal(UpdateFiles& files, const std::string& folder, const InstallJournal& journal) {
    std::string ignored;
    const std::string work = updateFolder(folder);
    // The temporary lives in the work folder, so that folder must exist first. The folder
    // creation's error text is not used.
    if (!files.createFolders(work, ignored)) return false;
    return replaceFileWhole(files, journalPath(folder), joinPath(work, "journal.tmp"), formatJournal(journal));
}

JournalRead readJournalAt(UpdateFiles& files, const std::string& path, InstallJournal& journal) {
    journal = InstallJournal{};
    // A missing journal gives kNone with an empty journal.
    if (!files.exists(path)) return JournalRead::kNone;
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    // The journal of a release of a few hundred files is a few kilobytes.
    if (!files.isRegularFile(path) || !files.fileSize(path, size) || size > (1u << 20) ||
        !files.readFile(path, bytes)) {
        return JournalRead::kUnreadable;
    }
    return parseJournal(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), journal)
               ? JournalRead::kRead
               : JournalRead::kUnreadable;
}

JournalRead readJournal(UpdateFiles& files, const std::string& folder, InstallJournal& journal) {
    return readJournalAt(files, journalPath(folder), journal);
}

}  // namespace dkv::launcher
