/*
 * Registers the image's fields by name; the words for fillMethod are listed in the order of its
 * enum.
 */
#include "platform/ui/image.h"

namespace kv::ui {

KV_TYPE(Image) {
    t.field("picture", &Image::picture);
    t.field("color", &Image::color);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillMethod", &Image::fillMethod, {"none", "horizontal", "radial"});
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("blocksPointers", &Image::blocksPointers);
}

}  // namespace kv::ui
