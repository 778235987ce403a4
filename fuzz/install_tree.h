// An installation folder in memory for the fuzz target of the update
// install: the launcher's file interface over a tree that behaves as a
// Windows folder does where the install relies on it (names compare without
// case, a file and a folder cannot share a name, a file needs its parent
// folder). Large files keep only their size, so that an archive that unpacks
// to the extractor's caps costs no memory. Every path the install touches is
// recorded, so that the target can check that none lies outside the folder.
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
    };
    static constexpr uint64_t kKeptBytes = 4u << 20;

    std::map<std::string, File> files;     // by folded path
    std::set<std::string> folders;         // folded paths
    std::vector<std::string> touched;      // every path written, moved or removed
    uint64_t written = 0;                  // bytes written, all files

    static std::string fold(const std::string& path) {
        std::string f = path;
        for (char& c : f) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return f;
    }
    static std::string parentOf(const std::string& path) {
        const size_t cut = path.find_last_of('\\');
        return cut == std::string::npos ? std::string() : path.substr(0, cut);
    }
    static bool under(const std::string& path, const std::string& folder) {
        return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '\\';
    }

    void addFile(const std::string& path, const std::string& text) {
        std::string ignored;
        createFolders(parentOf(path), ignored);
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
        const std::string key = fold(path);
        const std::string parent = parentOf(key);
        if (folders.count(key) || (!parent.empty() && !folders.count(parent))) return nullptr;
        files[key] = File{path, 0, {}};
        struct Writer final : launcher::FileWriter {
            InstallTree& tree;
            std::string key;
            Writer(InstallTree& t, std::string k) : tree(t), key(std::move(k)) {}
            bool write(const uint8_t* data, size_t count) override {
                auto it = tree.files.find(key);
                if (it == tree.files.end()) return false;
                File& f = it->second;
                if (f.size + count <= kKeptBytes) f.data.insert(f.data.end(), data, data + count);
                else f.data.clear();
                f.size += count;
                tree.written += count;
                return true;
            }
            bool close() override { return true; }
        };
        return std::make_unique<Writer>(*this, key);
    }
    bool createFolders(const std::string& path, std::string& systemText) override {
        const std::string key = fold(path);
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
    bool removeFile(const std::string& path) override {
        touched.push_back(path);
        return files.erase(fold(path)) > 0;
    }
    bool removeTree(const std::string& path) override {
        touched.push_back(path);
        const std::string key = fold(path);
        std::erase_if(files, [&](const auto& e) { return e.first == key || under(e.first, key); });
        std::erase_if(folders, [&](const std::string& f) { return f == key || under(f, key); });
        return true;
    }
    bool move(const std::string& from, const std::string& to, bool) override {
        touched.push_back(from);
        touched.push_back(to);
        const std::string src = fold(from), dst = fold(to);
        auto it = files.find(src);
        const std::string parent = parentOf(dst);
        if (it == files.end() || folders.count(dst) || (!parent.empty() && !folders.count(parent))) return false;
        if (src == dst) return true;
        File f = std::move(it->second);
        files.erase(it);
        f.name = to;
        files[dst] = std::move(f);
        return true;
    }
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
