// dusk_veil: the game program.
#include <windows.h>

#include "host/win32/game_program_win32.h"

// The command-line argument is ignored because runGameProgram reads the process command line
// itself.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return dkv::host::runGameProgram(instance, showCommand);
}
