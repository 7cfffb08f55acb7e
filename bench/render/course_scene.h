// The synthetic course the render benchmark draws beside the game's own scenes: a 300 m
// track, 200 props, a looping particle effect and an in-level interface, as a scene file.
#pragma once

#include <string>

namespace kv::bench {

constexpr float courseLength = 300;

// The track's height at x metres.
float courseHeight(float x);
// The course as a scene file: everything a level draws, in the sizes a level has; a camera
// "Camera" and the dust "Dust" are there to be moved along the track.
std::string courseScene();

}  // namespace kv::bench
