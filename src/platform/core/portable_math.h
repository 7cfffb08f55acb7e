// Trigonometry, exp and pow that give the same bits on every platform the game is built for.
//
// The C libraries differ in the last bit of sinf, cosf, atan2f and their kin, and one
// bit is enough for a ride to end elsewhere after a thousand physics steps. Even expf and
// powf, the same code in both, are not the same bits everywhere: the desktop's picks a
// variant with fused multiply-adds on a processor that has them. These are
// worked out in double with nothing but +, -, *, / and sqrt, which IEEE 754 rounds the
// same everywhere, then rounded once to float. They are within an ulp of the true value
// (for |x| up to about a million; beyond that the angle is reduced less exactly, but
// still the same way everywhere).
//
// c_math_stand_ins.cpp hands them to the C library's own names, so the physics library
// and glm call them too.
#pragma once

namespace kv::portable {

float sin(float x);
float cos(float x);
void sinCos(float x, float& sine, float& cosine);
float tan(float x);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);
float pow(float x, float y);

}  // namespace kv::portable
