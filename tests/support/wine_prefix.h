// A Wine prefix of a test program's own, in its build tree.
//
// scripts/test.sh boots one prefix for the whole run and names it in
// DKV_WINEPREFIX_TEMPLATE. A program's prefix starts as a copy of it: hard
// links for the files Wine only reads (the system folder, most of a prefix's
// 700 MB), real copies of the registry files, which the Wine server rewrites
// in place. Without a template (a test program run by hand), Wine makes the
// prefix itself on its first use.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace dkv::test {

inline std::filesystem::path ownWinePrefix(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::path(DKV_BINARY_DIR) / name;
    const char* env = std::getenv("DKV_WINEPREFIX_TEMPLATE");
    if (env == nullptr || fs::exists(prefix)) return prefix;
    const fs::path source(env);
    if (!fs::is_directory(source / "drive_c")) return prefix;

    // Built beside the prefix under a name of this process's own and renamed
    // into place, so that a copy cut short is never taken for a prefix, and
    // programs that share a prefix and start at once (ctest -j) do not copy
    // into one folder: the first rename wins, the others use its prefix.
    const fs::path part = prefix.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove_all(part, ec);
    fs::copy(source, part,
             fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fs::remove_all(part, ec);
        return prefix;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
        if (ec || e.path().extension() != ".reg") continue;
        const fs::path copy = part / e.path().filename();
        fs::remove(copy, ec);
        if (!ec) fs::copy_file(e.path(), copy, ec);
        if (ec) break;
    }
    if (!ec) fs::rename(part, prefix, ec);
    if (ec) fs::remove_all(part, ec);  // also when another program's copy came first
    return prefix;
}

}  // namespace dkv::test
