// dusk_veil_harness: console driver of the game core.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: dusk_veil_harness [options]\n");
            return 0;
        }
        std::fprintf(stderr, "unknown option %s\n", argv[i]);
        return 2;
    }
    std::fprintf(stderr, "dusk_veil_harness: no game core in this build\n");
    return 1;
}
