// Sine and cosine computed by this runtime itself, with plain IEEE double
// additions and multiplications only (no C library call), so that the
// arcs drawn by Graphics come out bit-identical in every build of the game
// whatever platform library it links.
#pragma once

namespace dkv {

// Sine and cosine of an angle in radians, within a few units in the last
// place of the exact values for |radians| up to 1e6 (the drawing code reduces
// its degree angles first). NaN and huge angles give sine 0, cosine 1.
void fixedSinCos(double radians, double& sine, double& cosine) noexcept;

// Sine and cosine of an angle in degrees: the angle is first brought into
// [-360, 360] by whole turns, then converted with radians = degrees * pi / 180.
void fixedSinCosDegrees(double degrees, double& sine, double& cosine) noexcept;

}  // namespace dkv
