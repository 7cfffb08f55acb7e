// The user-interface widgets: scene components on objects under a Canvas.
//
//   Canvas          the root; reference resolution and scaling (ui/canvas.h)
//   RectTransform   anchors, pivot, offset, size (ui/rect_transform.h)
//   Image           picture, colour, fill, pointer blocking (ui/image.h)
//   TextLabel       text, font, size, colour, alignment (ui/text_label.h)
//   Button          enabled state, click / press / release bindings (ui/button.h)
//   KeyBinding      a key that presses a button (ui/key_binding.h)
//   Tween           a value animation restarted by code (ui/tween.h)
//   layoutUi()      the frame's widgets in drawing order with rectangles (ui/layout.h)
//   UiSystem        pointer routing, step 1 of the frame (ui/ui_system.h)
#pragma once

#include "platform/ui/binding_call.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text_label.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_system.h"
