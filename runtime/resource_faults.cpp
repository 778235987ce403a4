/*
 * Keeps one process-wide list of damaged-data notes, made on first use and emptied only by
 * clearResourceFaults. noteResourceFault appends and logs each new note, skipping one equal to the
 * last kept and any beyond the cap; resourceFaults and firstResourceFault read the list, and
 * dataFileLabel builds a note's file name.
 */
#include "runtime/resource_faults.h"

#include "runtime/host_services.h"

namespace dkv {

namespace {

std::vector<ResourceFault>& faults() {
    static std::vector<ResourceFault> list;
    return list;
}

}  // namespace

std::string ResourceFault::text() const { return resource + " " + problem; }

void noteResourceFault(std::string resource, std::string problem) {
    try {
        std::vector<ResourceFault>& list = faults();
        // Only the last entry is compared, so notes A, B, A keep all three.
        if (!list.empty() && list.back().resource == resource && list.back().problem == problem) return;
        if (list.size() >= kMaxResourceFaults) return;
        list.push_back(ResourceFault{std::move(resource), std::move(problem)});
        hostLog("damaged game data: " + list.back().text());
    } catch (...) {
        // Out of memory: the note is lost; the reader fails as it would anyway.
    }
}

const std::vector<ResourceFault>& resourceFaults() { return faults(); }

const ResourceFault* firstResourceFault() { return faults().empty() ? nullptr : &faults().front(); }

void clearResourceFaults() { faults().clear(); }

std::string dataFileLabel(std::string_view name) {
    const size_t start = name.find_first_not_of('/');
    const std::string_view bare = start == std::string_view::npos ? std::string_view() : name.substr(start);
    return "file \"" + std::string(bare) + "\"";
}

}  // namespace dkv
