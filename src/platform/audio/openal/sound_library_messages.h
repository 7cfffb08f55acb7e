// The sound libraries under OpenAL write their complaints straight to stderr: a machine
// without a sound card starts with nine lines of ALSA's configuration errors and OpenAL
// Soft's own before the game's single "running silent". These go to the game's debug log
// instead, so a start is quiet and the messages are still there for whoever looks.
#pragma once

namespace kv {

// Before the first OpenAL call. ALSA's messages come through its error handler, which is
// replaced (ALSA is loaded for it if OpenAL did not link it already, the same library OpenAL
// then uses); OpenAL Soft's own are left out unless ALSOFT_LOGLEVEL is set already, by a
// player who wants to see them.
void keepSoundLibraryMessagesInTheLog();

}  // namespace kv
