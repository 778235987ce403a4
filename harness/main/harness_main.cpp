// dusk_veil_harness: runs the game core headless from a script and writes
// traces, state dumps, a state hash and frame images.
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "harness/harness_driver.h"
#include "harness/harness_host.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Byte-exact output with "\n" line ends on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return dkv::harness::runHarness(argc, argv, dkv::harness::harnessHost());
}
