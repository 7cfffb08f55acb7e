#include "platform/services/sim/browser_tab.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace kv {
namespace {

EM_JS(int, openTab, (const char* address), {
    const tab = window.open(UTF8ToString(address), "_blank");
    if (!tab) return 0;
    tab.opener = null;  // the new page gets no handle on the game's
    return 1;
});

}  // namespace

bool openInNewTab(const std::string& address) {
    return openTab(address.c_str()) != 0;
}

}  // namespace kv
#endif
