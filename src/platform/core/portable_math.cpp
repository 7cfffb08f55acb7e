#include "platform/core/portable_math.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kv::portable {
namespace {

// pi/2 in three parts: the first two hold 33 bits each, so k times either is exact
// for any k below 2^20, and the angle is reduced with about 120 bits of pi.
constexpr double halfPiPart1 = 1.5707963267341256;
constexpr double halfPiPart2 = 6.077100506303966e-11;
constexpr double halfPiPart3 = 2.0222662487959506e-21;
constexpr double twoOverPi = 0.6366197723675814;
// pi/2 as the nearest double and what it leaves out.
constexpr double halfPi = 1.5707963267948966;
constexpr double halfPiTail = 6.123233995736766e-17;
// ln 2 as 32 bits (so k times it is exact for any k a float's exponent gives) and the rest.
constexpr double ln2Part1 = 0.6931471806019545;
constexpr double ln2Part2 = -4.2009150726810846e-11;
constexpr double inverseLn2 = 1.4426950408889634;
constexpr double sqrtHalf = 0.7071067811865476;

// The series' coefficients, worked out as the build compiles: 1/n! with its sign, for the
// powers of sin's series (1, 3, .. 15) and of cos's (0, 2, .. 16).
constexpr std::array<double, 8> sinCoefficients = [] {
    std::array<double, 8> c{};
    double factorial = 1;  // exact: 16! is below 2^53
    for (int n = 1; n <= 15; ++n) {
        factorial *= n;
        if (n % 2) c[n / 2] = (n % 4 == 1 ? 1 : -1) / factorial;
    }
    return c;
}();
constexpr std::array<double, 9> cosCoefficients = [] {
    std::array<double, 9> c{};
    double factorial = 1;
    c[0] = 1;
    for (int n = 1; n <= 16; ++n) {
        factorial *= n;
        if (n % 2 == 0) c[n / 2] = (n % 4 == 0 ? 1 : -1) / factorial;
    }
    return c;
}();
// (-1)^n / (2n + 1), the series of atan.
constexpr std::array<double, 7> atanCoefficients = [] {
    std::array<double, 7> c{};
    for (int n = 0; n < 7; ++n) c[n] = (n % 2 ? -1.0 : 1.0) / (2 * n + 1);
    return c;
}();
// atan(k / 8) for k = 0..8, to the nearest double (worked out to 50 digits).
constexpr std::array<double, 9> atanOfEighths = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};

// 1/n!, the series of exp, to x^14.
constexpr std::array<double, 15> expCoefficients = [] {
    std::array<double, 15> c{};
    double factorial = 1;
    for (int n = 0; n < 15; ++n) {
        if (n > 0) factorial *= n;
        c[n] = 1 / factorial;
    }
    return c;
}();
// 2 / (2n + 1), the series of log((1 + s) / (1 - s)) in s^2, to s^23.
constexpr std::array<double, 12> logCoefficients = [] {
    std::array<double, 12> c{};
    for (int n = 0; n < 12; ++n) c[n] = 2.0 / (2 * n + 1);
    return c;
}();

// sum of c[i] x^i, by Horner's rule.
template <std::size_t N>
double polynomial(const std::array<double, N>& c, double x) {
    double sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) sum = c[i] + x * sum;
    return sum;
}

// Taylor series on |r| <= pi/4 (a little more where the reduction rounds k the other
// way): the first left-out term is below 1e-16 of the result.
double sinNearZero(double r) {
    return r * polynomial(sinCoefficients, r * r);
}

double cosNearZero(double r) {
    return polynomial(cosCoefficients, r * r);
}

// Adding and taking away 1.5 * 2^52 rounds a double under 2^51 to the nearest whole number, as
// IEEE rounds everywhere.
double wholeNearest(double x) {
    constexpr double roundingShift = 0x1.8p52;
    return std::fabs(x) < 0x1p51 ? (x + roundingShift) - roundingShift : x;
}

// x as r + k pi/2 with |r| about pi/4 or less; the quarter turn k is returned mod 4.
struct Reduced {
    double r;
    int quarter;
};

Reduced reduce(float x) {
    const double xd = x;
    if (std::fabs(xd) <= halfPi / 2) return {xd, 0};  // as it is, keeping the sign of -0
    const double k = wholeNearest(xd * twoOverPi);
    const double r = ((xd - k * halfPiPart1) - k * halfPiPart2) - k * halfPiPart3;
    // k mod 4 (in two's complement, so a negative k comes out right too).
    const long long whole = std::fabs(k) < 0x1p62 ? (long long)k : (long long)std::fmod(k, 4.0);
    return {r, int(whole & 3)};
}

// The series on |u| <= 1/16 + a little: 7 terms leave out less than 1e-19.
double atanNearZero(double u) {
    return u * polynomial(atanCoefficients, u * u);
}

// atan of a >= 0: past 1 folded back under it, then as atan(k/8) and the atan of what is left,
// atan(a) = atan(c) + atan((a - c) / (1 + a c)).
double atanOfNonNegative(double a) {
    if (a > 1) return (halfPi - atanOfNonNegative(1 / a)) + halfPiTail;
    const int k = int(a * 8 + 0.5);
    const double c = k / 8.0;
    return atanOfEighths[k] + atanNearZero((a - c) / (1 + a * c));
}

// The angle of (x, y), of doubles made from floats (so |y| / |x| never overflows).
double angleOf(double y, double x) {
    const double ay = std::fabs(y), ax = std::fabs(x);
    double angle;  // of (|y|, x), in 0..pi
    if (ay == 0) {
        angle = std::signbit(x) ? halfPi * 2 : 0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        angle = std::signbit(x) ? halfPi * 1.5 : halfPi / 2;
    } else {
        const double first = ax == 0 ? halfPi : atanOfNonNegative(ay / ax);
        angle = std::signbit(x) ? (halfPi * 2 - first) + halfPiTail * 2 : first;
    }
    return std::signbit(y) ? -angle : angle;
}

// e^x for x where a float's e^x is finite and not zero (and a little past), as
// 2^k e^r with |r| <= ln2 / 2: 15 terms leave out less than 1e-17.
double expOf(double x) {
    const double k = wholeNearest(x * inverseLn2);
    const double r = (x - k * ln2Part1) - k * ln2Part2;
    return std::ldexp(polynomial(expCoefficients, r), int(k));
}

// ln x for a finite x > 0 made from a float: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.172.
double logOf(double x) {
    int e;
    double m = std::frexp(x, &e);  // exact: m in [1/2, 1)
    if (m < sqrtHalf) m *= 2, --e;
    const double s = (m - 1) / (m + 1);
    return e * ln2Part1 + (s * polynomial(logCoefficients, s * s) + e * ln2Part2);
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void sinCos(float x, float& sine, float& cosine) {
    if (!std::isfinite(x)) {
        sine = cosine = notANumber;
        return;
    }
    const Reduced reduced = reduce(x);
    const double s = sinNearZero(reduced.r), c = cosNearZero(reduced.r);
    switch (reduced.quarter) {
        case 0:
            sine = float(s), cosine = float(c);
            break;
        case 1:
            sine = float(c), cosine = float(-s);
            break;
        case 2:
            sine = float(-s), cosine = float(-c);
            break;
        default:
            sine = float(-c), cosine = float(s);
            break;
    }
}

float sin(float x) {
    if (!std::isfinite(x)) return notANumber;
    const Reduced reduced = reduce(x);
    switch (reduced.quarter) {
        case 0:
            return float(sinNearZero(reduced.r));
        case 1:
            return float(cosNearZero(reduced.r));
        case 2:
            return float(-sinNearZero(reduced.r));
        default:
            return float(-cosNearZero(reduced.r));
    }
}

float cos(float x) {
    if (!std::isfinite(x)) return notANumber;
    const Reduced reduced = reduce(x);
    switch (reduced.quarter) {
        case 0:
            return float(cosNearZero(reduced.r));
        case 1:
            return float(-sinNearZero(reduced.r));
        case 2:
            return float(-cosNearZero(reduced.r));
        default:
            return float(sinNearZero(reduced.r));
    }
}

float tan(float x) {
    if (!std::isfinite(x)) return notANumber;
    const Reduced reduced = reduce(x);
    const double s = sinNearZero(reduced.r), c = cosNearZero(reduced.r);
    return float(reduced.quarter % 2 ? -c / s : s / c);
}

float atan(float x) {
    if (std::isnan(x)) return x;
    const double a = atanOfNonNegative(std::fabs(double(x)));
    return float(std::signbit(x) ? -a : a);
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    return float(angleOf(y, x));
}

float asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1)) return notANumber;
    return float(angleOf(d, std::sqrt((1 - d) * (1 + d))));
}

float acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1)) return notANumber;
    return float(angleOf(std::sqrt((1 - d) * (1 + d)), d));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89) return std::numeric_limits<float>::infinity();
    if (x < -104) return 0;
    return float(expOf(x));
}

float pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return notANumber;
    const bool wholeY = std::trunc(y) == y;
    const bool oddY = wholeY && std::fabs(std::fmod(y, 2.0f)) == 1;
    // A negative x has a power only for a whole y, negative for an odd one.
    if (std::signbit(x) && x != 0 && !std::isinf(x) && !wholeY) return notANumber;
    const float sign = std::signbit(x) && oddY ? -1.0f : 1.0f;
    const double ax = std::fabs(double(x));
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::isinf(y)) {
        if (ax == 1) return 1;
        return (ax < 1) == (y < 0) ? infinity : 0;
    }
    if (ax == 0) return sign * (y < 0 ? infinity : 0.0f);
    if (std::isinf(ax)) return sign * (y < 0 ? 0.0f : infinity);
    const double power = double(y) * logOf(ax);
    if (power > 89) return sign * infinity;
    if (power < -104) return sign * 0.0f;
    return sign * float(expOf(power));
}

}  // namespace kv::portable
