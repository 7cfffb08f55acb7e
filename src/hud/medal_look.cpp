/*
 * Gives each medal a fixed opaque colour, and plain white when there is no medal to show.
 */
#include "hud/medal_look.h"

namespace korvane {

kv::Color medalColor(Medal medal) {
    switch (medal) {
        case Medal::gold:
            return {1, 0.84f, 0.2f, 1};
        case Medal::silver:
            return {0.82f, 0.86f, 0.92f, 1};
        case Medal::bronze:
            return {0.86f, 0.55f, 0.3f, 1};
        case Medal::none:
            break;
    }
    return {1, 1, 1, 1};
}

}  // namespace korvane
