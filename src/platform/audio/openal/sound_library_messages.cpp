#include "platform/audio/openal/sound_library_messages.h"

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"

namespace kv {
namespace {

// ALSA's error handler and its setter (alsa/error.h), looked up in the library itself: the
// game does not link ALSA, OpenAL does.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// NOLINTNEXTLINE(cert-dcl50-cpp): the signature is ALSA's
void alsaMessageToLog(const char* file, int line, const char* function, int /*err*/,
                      const char* format, ...) {
    std::array<char, 512> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    log(LogLevel::debug, "audio: ALSA {}:{} ({}) {}", file ? file : "?", line,
        function ? function : "?", text.data());
}

void routeAlsaMessages() {
#ifdef __EMSCRIPTEN__
    // A browser's OpenAL plays through the page's Web Audio: no ALSA, nothing to open.
    return;
#endif
    // Kept open for the run: the handler must stay in place while OpenAL uses ALSA.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA on this machine: nothing of it to quiet
    auto* setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&alsaMessageToLog);
}

}  // namespace

void keepSoundLibraryMessagesInTheLog() {
    routeAlsaMessages();
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // read by OpenAL Soft as it first starts
}

}  // namespace kv
