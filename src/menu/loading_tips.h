// The tips the loading panel shows, one at a time: each is a rule of the game or a way to ride
// it, and each loading of a level shows the next one (by the level's number).
#pragma once

#include <span>
#include <string_view>

namespace korvane::tips {

std::span<const std::string_view> all();

// The tip for the loading of level n (from 1); any other number shows the first tip.
std::string_view forLevel(int levelNumber);

}  // namespace korvane::tips
