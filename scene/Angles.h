// The program takes pi as 3.141592: one cycle is 6.283184 radians and a degree
// 0.01745328888888889 of one. Every angle and phase of the scene uses these.
#pragma once

inline constexpr double RadiansPerCycle = 6.283184;
inline constexpr double DegreesToRadians = 0.01745328888888889;
