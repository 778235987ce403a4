// Duskveil: the launcher program's entry point.
#include <windows.h>

#include "launcher/win32/launcher_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    return dkv::launcher::launcherMain(instance, show);
}
