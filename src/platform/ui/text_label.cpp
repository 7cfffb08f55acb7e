/*
 * Registers the label's fields for reflection and turns its alignment into two fractions, the
 * column for horizontal and the row for vertical.
 */
#include "platform/ui/text_label.h"

namespace kv::ui {

KV_TYPE(TextLabel) {
    t.field("text", &TextLabel::text);
    t.field("font", &TextLabel::font);
    t.field("fontSize", &TextLabel::fontSize);
    t.field("color", &TextLabel::color);
    t.field("alignment", &TextLabel::alignment,
            {"upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight",
             "lowerLeft", "lowerCenter", "lowerRight"});
}

// The enumeration runs row by row, three to a row.
float TextLabel::horizontalPlacement() const {
    // middleRight is 5: 5 % 3 is column 2, halved to 1.
    return static_cast<float>(static_cast<int>(alignment) % 3) / 2;
}

float TextLabel::verticalPlacement() const {
    // Whole-number division finds the row: 5 / 3 is 1, halved to 0.5.
    return static_cast<float>(static_cast<int>(alignment) / 3) / 2;
}

}  // namespace kv::ui
