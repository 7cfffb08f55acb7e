// The portable trigonometry, exp and pow: close to the true values, right at the edges, and the one
// every library of the process calls by the C names.
#include "platform/core/portable_math.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// How many floats lie between a and b (0 when they are the same float).
std::int64_t ulpsBetween(float a, float b) {
    // Places a float on one rising line of integers, so the distance is a plain subtraction even
    // across zero. Positive floats already rise with their bits. Negative ones have the sign bit
    // set and read as negative integers that grow as the float falls, so they are mirrored: -0.0f
    // reads as the least int32 and lands on 0, the same place as 0.0f, and the next float below it
    // lands on -1.
    const auto ordered = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? std::int64_t(std::numeric_limits<std::int32_t>::min()) - bits
                        : std::int64_t(bits);
    };
    // The places are 64 bits wide because two floats of opposite sign can lie further apart than
    // an int32 holds.
    return std::llabs(ordered(a) - ordered(b));
}

// Inputs across the range the game meets, densest where angles live, and a few far out.
std::vector<float> angles() {
    std::vector<float> xs;
    // 400001 values from -20 to 20, 0.0001 apart; the loop after it goes on from 20 towards a
    // million in both signs, each value a thousandth larger than the last.
    for (int i = -200000; i <= 200000; ++i) xs.push_back(float(i) * 1e-4f);
    for (float x = 20; x < 1e6f; x *= 1.001f) xs.insert(xs.end(), {x, -x});
    return xs;
}

struct OneArgument {
    std::string name;
    std::function<float(float)> portable;
    std::function<double(double)> reference;  // the C library's double, as good as true here
    // The inputs to compare on, both ends included; a `from` of exactly -1 also makes the test
    // scale its inputs.
    float from, to;
};

TEST(PortableMath, EveryFunctionIsWithinAnUlpOfTheTrueValue) {
    // exp stops where a float result does: e^88 is about 1.7e38, still under the largest float
    // (3.4e38), and e^-103 is about 1.8e-45, close to the smallest one above zero (1.4e-45).
    const OneArgument functions[] = {
        {"sin", kv::portable::sin, [](double x) { return std::sin(x); }, -2e6f, 2e6f},
        {"cos", kv::portable::cos, [](double x) { return std::cos(x); }, -2e6f, 2e6f},
        {"tan", kv::portable::tan, [](double x) { return std::tan(x); }, -2e6f, 2e6f},
        {"atan", kv::portable::atan, [](double x) { return std::atan(x); }, -2e6f, 2e6f},
        {"asin", kv::portable::asin, [](double x) { return std::asin(x); }, -1, 1},
        {"acos", kv::portable::acos, [](double x) { return std::acos(x); }, -1, 1},
        {"exp", kv::portable::exp, [](double x) { return std::exp(x); }, -103, 88},
    };
    const std::vector<float> xs = angles();
    for (const OneArgument& f : functions) {
        int checked = 0;
        for (const float x : xs) {
            // Dividing by 20 turns the dense -20..20 into -1..1; the far values end up beyond 1
            // and are skipped by the range check.
            const float in = f.from == -1 ? x / 20 : x;  // asin and acos take -1..1
            if (in < f.from || in > f.to) continue;
            ASSERT_LE(ulpsBetween(f.portable(in), float(f.reference(in))), 1)
                << f.name << "(" << in << ")";
            ++checked;
        }
        // Without this count, a range that skipped nearly every input would pass unnoticed.
        EXPECT_GT(checked, 100000) << f.name;
    }
    for (int i = -400; i <= 400; ++i)
        for (int j = -400; j <= 400; j += 7) {
            // j goes from -400 in sevens and passes from -1 to 6, so x is never 0 here; the
            // vertical axis is left to the edge cases. y does reach 0, with x on both sides.
            const float y = float(i) * 0.01f, x = float(j) * 0.013f;
            ASSERT_LE(ulpsBetween(kv::portable::atan2(y, x), float(std::atan2(double(y), x))), 1)
                << "atan2(" << y << ", " << x << ")";
        }
    // pow as the physics calls it (a damping to the power of a step) and across the range.
    for (int i = 1; i <= 2000; ++i)
        for (const float y : {1 / 60.0f, 1 / 120.0f, 0.5f, 2.0f, -3.0f, 7.5f, -0.25f}) {
            const float x = float(i) * 0.0013f;
            ASSERT_LE(ulpsBetween(kv::portable::pow(x, y), float(std::pow(double(x), y))), 1)
                << "pow(" << x << ", " << y << ")";
        }
}

TEST(PortableMath, TheEdgesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    constexpr double pi = std::numbers::pi;
    struct Case {
        std::string what;
        float got, expected;
    };
    // Mostly signed zeros, infinities, the ends of a domain and results too large for a float,
    // where being close is not enough and the exact value is asked for.
    const Case cases[] = {
        {"sin(-0)", kv::portable::sin(-0.0f), -0.0f},
        {"tan(-0)", kv::portable::tan(-0.0f), -0.0f},
        {"atan(-0)", kv::portable::atan(-0.0f), -0.0f},
        {"asin(-0)", kv::portable::asin(-0.0f), -0.0f},
        {"cos(0)", kv::portable::cos(0), 1},
        {"asin(1)", kv::portable::asin(1), float(pi / 2)},
        {"acos(-1)", kv::portable::acos(-1), float(pi)},
        {"acos(1)", kv::portable::acos(1), 0},
        {"atan(inf)", kv::portable::atan(inf), float(pi / 2)},
        {"atan2(0, 0)", kv::portable::atan2(0.0f, 0.0f), 0},
        {"atan2(-0, 0)", kv::portable::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(0, -0)", kv::portable::atan2(0.0f, -0.0f), float(pi)},
        {"atan2(-0, -1)", kv::portable::atan2(-0.0f, -1), -float(pi)},
        {"atan2(1, 0)", kv::portable::atan2(1, 0), float(pi / 2)},
        {"atan2(-1, -0)", kv::portable::atan2(-1, -0.0f), -float(pi / 2)},
        {"atan2(inf, inf)", kv::portable::atan2(inf, inf), float(pi / 4)},
        {"atan2(inf, -inf)", kv::portable::atan2(inf, -inf), float(3 * pi / 4)},
        {"atan2(-1, inf)", kv::portable::atan2(-1, inf), -0.0f},
        {"atan2(1, -inf)", kv::portable::atan2(1, -inf), float(pi)},
        {"exp(-inf)", kv::portable::exp(-inf), 0},
        {"exp(100)", kv::portable::exp(100), inf},
        {"exp(-0)", kv::portable::exp(-0.0f), 1},
        {"pow(nan, 0)", kv::portable::pow(std::nanf(""), 0), 1},
        {"pow(1, nan)", kv::portable::pow(1, std::nanf("")), 1},
        {"pow(-2, 3)", kv::portable::pow(-2, 3), -8},
        {"pow(-2, -2)", kv::portable::pow(-2, -2), 0.25f},
        {"pow(-0, 3)", kv::portable::pow(-0.0f, 3), -0.0f},
        {"pow(-0, -3)", kv::portable::pow(-0.0f, -3), -inf},
        {"pow(0, -0.5)", kv::portable::pow(0, -0.5f), inf},
        {"pow(-1, inf)", kv::portable::pow(-1, inf), 1},
        {"pow(0.5, inf)", kv::portable::pow(0.5f, inf), 0},
        {"pow(0.5, -inf)", kv::portable::pow(0.5f, -inf), inf},
        {"pow(-inf, 0.5)", kv::portable::pow(-inf, 0.5f), inf},
        {"pow(-inf, -3)", kv::portable::pow(-inf, -3), -0.0f},
        {"pow(10, 40)", kv::portable::pow(10, 40), inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
        // -0.0f == 0.0f holds, so the comparison above can't tell the zeros apart; the sign needs
        // its own check.
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
    }
    // NaN equals nothing, itself included, so these can't stand in the table of expected values.
    for (const float nan :
         {kv::portable::sin(inf), kv::portable::cos(-inf), kv::portable::tan(inf),
          kv::portable::asin(1.5f), kv::portable::acos(-2), kv::portable::atan(std::nanf("")),
          kv::portable::atan2(std::nanf(""), 1), kv::portable::pow(-2, 0.5f),
          kv::portable::exp(std::nanf(""))})
        EXPECT_TRUE(std::isnan(nan));
}

// The physics library, glm and the rest call sinf and its kin by name: in this program the
// names are bound to the portable functions, not to the C library's own.
TEST(PortableMath, TheCNamesInTheProcessAreThePortableOnes) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the test looks
    // at the copy in use and never brings one in itself.
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libm, nullptr);
    for (const char* name :
         {"sinf", "cosf", "sincosf", "tanf", "atanf", "atan2f", "asinf", "acosf", "expf", "powf"}) {
        // RTLD_DEFAULT searches in the process's normal symbol order, which is how a library's
        // call by name finds its function; the lookup through the handle below starts at the C
        // library's own copy.
        void* bound = dlsym(RTLD_DEFAULT, name);
        ASSERT_NE(bound, nullptr) << name;
        EXPECT_NE(bound, dlsym(libm, name)) << name << " is still the C library's";
    }
    dlclose(libm);
    // A different address only shows that the name is not the C library's. Calling through the
    // looked-up pointers and asking for equal results, not close ones, ties two of the names to
    // the portable code.
    const auto sinf = reinterpret_cast<float (*)(float)>(dlsym(RTLD_DEFAULT, "sinf"));
    const auto acosf = reinterpret_cast<float (*)(float)>(dlsym(RTLD_DEFAULT, "acosf"));
    for (const float x : {0.3f, 1.7f, -2.9f, 1234.5f})
        EXPECT_EQ(sinf(x), kv::portable::sin(x)) << x;
    for (const float x : {0.3f, -0.7f, 0.999f}) EXPECT_EQ(acosf(x), kv::portable::acos(x)) << x;
}

}  // namespace
