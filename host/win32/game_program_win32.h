// The game program dusk_veil: start-up, the main loop, the window procedure
// and shut-down, over the portable host logic and the game bridge. One UI
// thread runs everything.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/function_keys.h"
#include "host/jar_reader.h"
#include "host/key_mapping.h"
#include "host/options_backend.h"
#include "host/save_file_guard.h"
#include "host/settings.h"
#include "host/sound_output.h"

namespace dkv::host {

// State of the running program, shared by the window procedure, the main
// loop and the host services.
struct GameProgramState {
    HostSettings settings;
    std::u16string settingsPath;
    std::u16string saveFolderPath;
    std::u16string dataFolderPath;  // empty when a JAR is in use
    dkv::JarEntryMap jarEntryMap;
    HWND mainWindow = nullptr;
    int32_t hostLogicalWidth = 240;
    bool windowActive = true;
    bool quitRequested = false;
    OnScreenMessage message;
    double measuredFps = 0.0;
    std::unique_ptr<SoundOutput> sound;
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<OptionsBackend> options;
    bool saveProblemReported = false;
    SaveFileGuard saveGuard;  // saves that are neither read nor replaced this run
    uint64_t resourcesRead = 0;
    uint64_t resourcesMissing = 0;
};

GameProgramState& gameProgram();

// Monotonic seconds (performance counter).
double nowSeconds();

// The process-wide sound output (made on first use).
SoundOutput& gameSoundOutput();

// Reports, once per run, that the save folder cannot be created or written:
// a log line and an on-screen message.
void reportSaveFolderProblem(const std::string& reason);

// Shows a message about the save file (kSaveMessageSeconds) and logs it.
void showSaveFileMessage(const std::string& text);

// Writes the settings file (temporary file moved over it).
bool writeSettingsFile();

// The whole program: reads the process command line, runs the game and
// returns the exit code.
int runGameProgram(HINSTANCE instance, int showCommand);

}  // namespace dkv::host
