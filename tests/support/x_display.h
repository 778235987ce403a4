// An X server of a test's own (Xvfb), for Wine programs that run side by side
// without sharing a screen: each gets its own windows, focus and keyboard,
// and a screenshot shows only its own window. Ended with the object.
//
//   XDisplay x;                   // x.name() is ":5"; x.ok() false when it
//   runShell(x.env() + "xdotool ...");  // did not start (Xvfb missing)
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/shell_command.h"

namespace dkv::test {

class XDisplay {
public:
    XDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes the number of the display it took once it listens.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    // The words before a command that send it to this display.
    std::string env() const { return "DISPLAY=" + name_ + " "; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace dkv::test
