// An installation folder in memory for the update install's fuzz target
// and tests: the launcher's file interface over a tree that behaves as a
// Windows folder does where the install relies on it (names compare without
// case, a file and a folder cannot share a name, a file needs its parent
// folder, a running program can be renamed but not replaced or deleted).
// Large files keep only their size, so that an archive that unpacks to the
// extractor's caps costs no memory. Every path the install touches is
// recorded, so that the target can check that none lies outside the folder.
//
// For the tests of an install that is cut off: every change to the tree
// (a file created, written or closed, a folder made, a move, a removal) is a
// step; with cutAtStep set, the tree throws InstallTree::Cut before that
// step and ignores every later change, as if the process had been killed
// there, until revive(). Each move of a file written since it was last
// closed (closing flushes) is recorded in unflushedMoves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "launcher/update_files.h"

namespace dkv::fuzz {

class InstallTree final : public launcher::UpdateFiles {
public:
    struct File {
        std::string name;           // as created (the key is the name in lower case)
        uint64_t size = 0;
        std::vector<uint8_t> data;  // empty when the file is larger than kKeptBytes
        bool flushed = true;        // closed since its last write
        bool running = false;       // a running program: renamed, never replaced or deleted
    };
    static constexpr uint64_t kKeptBytes = 4u << 20;
    struct Cut {};

    std::map<std::string, File> files;     // by folded path
    std::set<std::string> folders;         // folded paths
    std::set<std::string> links;           // folded paths of folders that are links
    std::vector<std::string> touched;      // every path written, moved or removed
    uint64_t written = 0;                  // bytes written, all files

    int cutAtStep = 0;                     // 0: never
    int steps = 0;                         // changes made (or tried) so far
    bool dead = false;                     // cut: changes are ignored
    std::vector<std::string> stepNames;    // what each step was ("move A -> B", ...)
    std::vector<std::string> unflushedMoves;

    void revive() {
        dead = false;
        cutAtStep = 0;
    }
    // Counts a change; false when it must not happen (cut now or earlier).
    bool step(const std::string& what) {
        if (dead) return false;
        ++steps;
        stepNames.push_back(what);
        if (steps == cutAtStep) {
            dead = true;
            throw Cut{};
        }
        return true;
    }

    static std::string fold(const std::string& path) { return launcher::foldCase(path); }
    static std::string parentOf(const std::string& path) { return launcher::parentPath(path); }
    static bool under(const std::string& path, const std::string& folder) {
        return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '\\';
    }

    // Set-up, not a step: the file and its folders.
    void addFile(const std::string& path, const std::string& text) {
        for (std::string p = fold(parentOf(path)); !p.empty(); p = parentOf(p)) folders.insert(p);
        files[fold(path)] = File{path, text.size(), std::vector<uint8_t>(text.begin(), text.end())};
    }

    bool fileSize(const std::string& path, uint64_t& size) override {
        auto it = files.find(fold(path));
        if (it == files.end()) return false;
        size = it->second.size;
        return true;
    }
    bool readFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        auto it = files.find(fold(path));
        if (it == files.end() || it->second.data.size() != it->second.size) return false;
        bytes = it->second.data;
        return true;
    }
    std::unique_ptr<launcher::FileWriter> createFile(const std::string& path) override {
        touched.push_back(path);
        if (!step("create " + path)) return nullptr;
        const std::string key = fold(path);
        const std::string parent = parentOf(key);
        if (folders.count(key) || (!parent.empty() && !folders.count(parent))) return nullptr;
        if (auto it = files.find(key); it != files.end() && it->second.running) return nullptr;
        files[key] = File{path, 0, {}, false, false};
        struct Writer final : launcher::FileWriter {
            InstallTree& tree;
            std::string key;
            Writer(InstallTree& t, std::string k) : tree(t), key(std::move(k)) {}
            bool write(const uint8_t* data, size_t count) override {
                if (!tree.step("write " + key)) return false;
                auto it = tree.files.find(key);
                if (it == tree.files.end()) return false;
                File& f = it->second;
                if (f.size + count <= kKeptBytes) f.data.insert(f.data.end(), data, data + count);
                else f.data.clear();
                f.size += count;
                f.flushed = false;
                tree.written += count;
                return true;
            }
            bool close() override {
                if (closed) return true;
                closed = true;
                if (!tree.step("close " + key)) return false;
                auto it = tree.files.find(key);
                if (it != tree.files.end()) it->second.flushed = true;
                return true;
            }
            bool closed = false;
        };
        return std::make_unique<Writer>(*this, key);
    }
    bool createFolders(const std::string& path, std::string& systemText) override {
        const std::string key = fold(path);
        if (folders.count(key)) return true;
        if (!step("folders " + path)) {
            systemText = "cut off";
            return false;
        }
        for (std::string p = key; !p.empty(); p = parentOf(p)) {
            if (files.count(p)) {
                systemText = "a file is in the way";
                return false;
            }
        }
        for (std::string p = key; !p.empty(); p = parentOf(p)) folders.insert(p);
        return true;
    }
    bool exists(const std::string& path) override {
        const std::string key = fold(path);
        return files.count(key) || folders.count(key);
    }
    bool isRegularFile(const std::string& path) override { return files.count(fold(path)) > 0; }
    bool isLink(const std::string& path) override { return links.count(fold(path)) > 0; }
    bool removeFile(const std::string& path) override {
        touched.push_back(path);
        if (!step("remove " + path)) return false;
        auto it = files.find(fold(path));
        if (it == files.end() || it->second.running) return false;
        files.erase(it);
        return true;
    }
    bool removeTree(const std::string& path) override {
        touched.push_back(path);
        const std::string key = fold(path);
        if (!exists(path)) return true;
        if (!step("remove tree " + path)) return false;
        bool all = true;
        std::erase_if(files, [&](const auto& e) {
            const bool inside = e.first == key || under(e.first, key);
            if (inside && e.second.running) all = false;
            return inside && !e.second.running;
        });
        if (!all) return false;
        std::erase_if(folders, [&](const std::string& f) { return f == key || under(f, key); });
        return true;
    }
    bool removeEmptyFolder(const std::string& path) override {
        touched.push_back(path);
        const std::string key = fold(path);
        if (!folders.count(key)) return false;
        if (!step("remove folder " + path)) return false;
        for (const auto& e : files) {
            if (under(e.first, key)) return false;
        }
        for (const std::string& f : folders) {
            if (under(f, key)) return false;
        }
        folders.erase(key);
        return true;
    }
    bool move(const std::string& from, const std::string& to, bool) override {
        touched.push_back(from);
        touched.push_back(to);
        if (!step("move " + from + " -> " + to)) return false;
        const std::string src = fold(from), dst = fold(to);
        auto it = files.find(src);
        const std::string parent = parentOf(dst);
        if (it == files.end() || folders.count(dst) || (!parent.empty() && !folders.count(parent))) return false;
        if (src == dst) return true;
        if (auto there = files.find(dst); there != files.end() && there->second.running) {
            fault = launcher::FileFault::kInUse;
            return false;
        }
        if (!it->second.flushed) unflushedMoves.push_back(from);
        File f = std::move(it->second);
        files.erase(it);
        f.name = to;
        files[dst] = std::move(f);
        return true;
    }
    launcher::FileFault lastMoveFault() override { return fault; }
    launcher::FileFault fault = launcher::FileFault::kOther;
    bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) override {
        relativePaths.clear();
        const std::string key = fold(folder);
        if (!folders.count(key)) return false;
        for (const auto& [k, f] : files) {
            if (under(k, key)) relativePaths.push_back(f.name.substr(folder.size() + 1));
        }
        return true;
    }
};

}  // namespace dkv::fuzz
