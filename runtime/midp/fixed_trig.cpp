#include "runtime/midp/fixed_trig.h"

#include <cstdint>

namespace dkv {

namespace {

// pi/2 split for the reduction: the first part has 33 significant bits, so
// n * kPio2Hi is exact for |n| < 2^20; the second is the rest of pi/2.
constexpr double kInvPio2 = 6.36619772367581382433e-01;
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Lo = 6.07710050650619224932e-11;

// Minimax polynomials for sin and cos on [-pi/4, pi/4].
constexpr double S1 = -1.66666666666666324348e-01;
constexpr double S2 = 8.33333333332248946124e-03;
constexpr double S3 = -1.98412698298579493134e-04;
constexpr double S4 = 2.75573137070700676789e-06;
constexpr double S5 = -2.50507602534068634195e-08;
constexpr double S6 = 1.58969099521155010221e-10;

constexpr double C1 = 4.16666666666666019037e-02;
constexpr double C2 = -1.38888888888741095749e-03;
constexpr double C3 = 2.48015872894767294178e-05;
constexpr double C4 = -2.75573143513906633035e-07;
constexpr double C5 = 2.08757232129817482790e-09;
constexpr double C6 = -1.13596475577881948265e-11;

double kernelSin(double x) {
    const double z = x * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    const double v = z * x;
    return x + v * (S1 + z * r);
}

double kernelCos(double x) {
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * r);
}

}  // namespace

void fixedSinCos(double radians, double& sine, double& cosine) noexcept {
    if (!(radians == radians) || radians > 1e15 || radians < -1e15) {  // NaN or useless magnitude
        sine = 0.0;
        cosine = 1.0;
        return;
    }
    // Nearest multiple of pi/2 (rounding half away from zero; any consistent
    // choice works, the kernels cover a little more than pi/4).
    const double q = radians * kInvPio2;
    const int64_t n = static_cast<int64_t>(q < 0 ? q - 0.5 : q + 0.5);
    const double fn = static_cast<double>(n);
    const double y = (radians - fn * kPio2Hi) - fn * kPio2Lo;
    const double s = kernelSin(y);
    const double c = kernelCos(y);
    switch (static_cast<int>(n & 3)) {
        case 0: sine = s; cosine = c; break;
        case 1: sine = c; cosine = -s; break;
        case 2: sine = -s; cosine = -c; break;
        default: sine = -c; cosine = s; break;
    }
}

void fixedSinCosDegrees(double degrees, double& sine, double& cosine) noexcept {
    if (!(degrees == degrees) || degrees > 9e15 || degrees < -9e15) {
        sine = 0.0;
        cosine = 1.0;
        return;
    }
    // Whole turns off exactly: the integer part is reduced as an integer.
    const int64_t whole = static_cast<int64_t>(degrees);        // toward zero
    const double frac = degrees - static_cast<double>(whole);   // exact
    const double reduced = static_cast<double>(whole % 360) + frac;
    fixedSinCos(reduced * (3.14159265358979323846 / 180.0), sine, cosine);
}

}  // namespace dkv
