// The launcher's file operations passed on to another implementation, with
// a hook before each step that changes the folder: a file created, a move, a
// removal of something that is there. The update tests cut an install off
// at a chosen step: the probe kills its own process there, the window tests
// throw. Portable: only the file interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/update_files.h"

namespace launchertest {

class SteppedFiles final : public dkv::launcher::UpdateFiles {
public:
    // Called with the step's number (from 1) and what it is ("move A -> B").
    using Hook = std::function<void(int step, const std::string& what)>;

    SteppedFiles(dkv::launcher::UpdateFiles& inner, Hook hook) : inner_(inner), hook_(std::move(hook)) {}
    int steps() const { return steps_; }

    bool fileSize(const std::string& path, uint64_t& size) override { return inner_.fileSize(path, size); }
    bool readFile(const std::string& path, std::vector<uint8_t>& bytes) override { return inner_.readFile(path, bytes); }
    std::unique_ptr<dkv::launcher::FileWriter> createFile(const std::string& path) override {
        step("create " + path);
        return inner_.createFile(path);
    }
    bool createFolders(const std::string& path, std::string& systemText) override {
        return inner_.createFolders(path, systemText);
    }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    bool isRegularFile(const std::string& path) override { return inner_.isRegularFile(path); }
    bool removeFile(const std::string& path) override {
        step("remove " + path);
        return inner_.removeFile(path);
    }
    bool removeTree(const std::string& path) override {
        if (!inner_.exists(path)) return true;
        step("remove tree " + path);
        return inner_.removeTree(path);
    }
    bool removeEmptyFolder(const std::string& path) override {
        if (!inner_.exists(path)) return false;
        step("remove folder " + path);
        return inner_.removeEmptyFolder(path);
    }
    bool isLink(const std::string& path) override { return inner_.isLink(path); }
    bool move(const std::string& from, const std::string& to, bool allowCopy) override {
        step("move " + from + " -> " + to);
        return inner_.move(from, to, allowCopy);
    }
    dkv::launcher::FileFault lastMoveFault() override { return inner_.lastMoveFault(); }
    bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) override {
        return inner_.listFiles(folder, relativePaths);
    }

private:
    void step(const std::string& what) {
        ++steps_;
        if (hook_) hook_(steps_, what);
    }
    dkv::launcher::UpdateFiles& inner_;
    Hook hook_;
    int steps_ = 0;
};

}  // namespace launchertest
