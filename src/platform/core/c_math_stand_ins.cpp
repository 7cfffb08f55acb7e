// The C library's float trigonometry, expf and powf, replaced by the portable ones for the whole
// program.
//
// The physics library is compiled elsewhere (a shared library on the desktop, built from
// the same sources for the browser) and calls sinf, acosf, powf and their kin by name. Defined
// here, in the program itself, these names are the ones every library of the process
// binds to, so the physics steps alike wherever the game runs. The build keeps the
// compiler from working these out itself (-fno-builtin-...), so a constant angle in the
// game's own code gives the same bits as one worked out while it runs.
#include "platform/core/portable_math.h"

extern "C" {

float sinf(float x) noexcept {
    return kv::portable::sin(x);
}

float cosf(float x) noexcept {
    return kv::portable::cos(x);
}

void sincosf(float x, float* sine, float* cosine) noexcept {
    kv::portable::sinCos(x, *sine, *cosine);
}

float tanf(float x) noexcept {
    return kv::portable::tan(x);
}

float atanf(float x) noexcept {
    return kv::portable::atan(x);
}

float atan2f(float y, float x) noexcept {
    return kv::portable::atan2(y, x);
}

float asinf(float x) noexcept {
    return kv::portable::asin(x);
}

float acosf(float x) noexcept {
    return kv::portable::acos(x);
}

float expf(float x) noexcept {
    return kv::portable::exp(x);
}

float powf(float x, float y) noexcept {
    return kv::portable::pow(x, y);
}
}
