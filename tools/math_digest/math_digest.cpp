// Prints, for each of the game's float functions (platform/core/portable_math.h) and the C
// library's names that stand in for them, a hash of the bits it gives over a million inputs:
// the angles and numbers the physics meets, and every kind of float besides (tiny, huge, the
// ends of each function's domain). And the same for floats read back from text, as ride and
// scene files are read (std::from_chars, which the two standard libraries do each their way). Built
// for the desktop and for the web (build/web/korvane_math_digest.js, run in node); the two print
// the same lines when the functions give the same bits on both (tests/web/same_physics.test.js).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/portable_math.h"

namespace {

constexpr int inputCount = 1 << 20;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The same numbers on every platform: a xorshift generator, made into floats by the caller.
class Inputs {
  public:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Every other input any float at all, the rest evenly spread over [low, high).
    float between(int i, float low, float high) {
        const std::uint32_t bits = next();
        if (i % 2) return floatOf(bits);
        return low + (high - low) * float(bits >> 8) * 0x1p-24f;
    }

  private:
    std::uint32_t state_ = 0x9e3779b9u;
};

// FNV-1a over the results' bits.
class Digest {
  public:
    void add(float value) {
        const std::uint32_t bits = bitsOf(value);
        for (int byte = 0; byte < 4; ++byte) {
            hash_ ^= (bits >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    unsigned long long value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

template <class Function>
void print(const char* name, float low, float high, Function function) {
    Inputs inputs;
    Digest digest;
    for (int i = 0; i < inputCount; ++i) digest.add(function(inputs.between(i, low, high)));
    std::printf("%-8s %016llx\n", name, digest.value());
}

// Written with `digits` significant digits, then read back.
float readBack(float x, int digits) {
    if (!std::isfinite(x)) return 0;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, double(x));
    float value = 0;
    std::from_chars(text, text + length, value);
    return value;
}

}  // namespace

int main() {
    namespace portable = kv::portable;
    constexpr float turn = 6.28318531f;
    print("sin", -4 * turn, 4 * turn, [](float x) { return portable::sin(x); });
    print("cos", -4 * turn, 4 * turn, [](float x) { return portable::cos(x); });
    print("sinCos", -4 * turn, 4 * turn, [](float x) {
        float sine, cosine;
        portable::sinCos(x, sine, cosine);
        return sine - cosine;
    });
    print("tan", -turn, turn, [](float x) { return portable::tan(x); });
    print("atan", -100, 100, [](float x) { return portable::atan(x); });
    print("atan2", -10, 10, [](float x) { return portable::atan2(x, 1.5f - x * x); });
    print("asin", -1, 1, [](float x) { return portable::asin(x); });
    print("acos", -1, 1, [](float x) { return portable::acos(x); });
    print("exp", -90, 90, [](float x) { return portable::exp(x); });
    print("pow", 0, 40, [](float x) { return portable::pow(x, 0.37f * x - 3); });
    // The C names, which the physics library calls (c_math_stand_ins.cpp).
    print("sinf", -4 * turn, 4 * turn, [](float x) { return sinf(x); });
    print("acosf", -1, 1, [](float x) { return acosf(x); });
    print("atan2f", -10, 10, [](float x) { return atan2f(x, 1.5f - x * x); });
    print("powf", 0, 40, [](float x) { return powf(x, 0.37f * x - 3); });
    // Those IEEE 754 rounds exactly, which the game leaves to the C library.
    print("sqrtf", 0, 1e6f, [](float x) { return std::sqrt(x); });
    print("fmodf", -1e4f, 1e4f, [](float x) { return std::fmod(x, 360.0f); });
    print("read9", -1e3f, 1e3f, [](float x) { return readBack(x, 9); });
    print("read6", -1e3f, 1e3f, [](float x) { return readBack(x, 6); });
    return 0;
}
