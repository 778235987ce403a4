// Sound control: at most one sound plays at a time through one Player. Ids
// 0, 1, 2, 3 and 7 are music tracks (remembered in s_musicId); id -1 is no
// sound and is ignored everywhere. Every sound is handed to the player as
// "audio/midi".
#pragma once

#include <cstdint>

namespace dkv {

// The id playSound started last (-1: none since the game started).
extern int32_t s_lastSoundId;

// Plays sound `id`; loops -1 endless, 1 once, n plays otherwise. Nothing
// when the sound switch is off or the id has no data; a music track that
// is still playing is not restarted.
void playSound(int32_t id, int32_t loops);
// Sound 0 loops; every other id plays once.
void playSoundEffect(int32_t id);
// Stops and drops the current player; errors are swallowed.
void stopSound();
// The music track of the current level (the boss track while a boss fight runs).
void playLevelMusic();
// Fills s_soundData from the 18 entries of pack "/24" (absent entries keep
// their old value). An error is printed and ends the load at once, leaving
// the pack open.
void loadSoundPack();

}  // namespace dkv
