// The audio of this run: the app's backend once installed, silence until then.
#include "platform/core/current.h"

#include "platform/audio/null_audio.h"

namespace kv {
namespace {

NullAudio builtInAudio;
Audio* currentAudio = nullptr;

}  // namespace

Audio& audio() {
    return currentAudio ? *currentAudio : builtInAudio;
}
void setAudio(Audio* audio) {
    currentAudio = audio;
}

}  // namespace kv
