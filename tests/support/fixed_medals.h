// Medal times and medals won set by a test, current while it lives (state/level_medals.h), for
// the panels that show them.
#pragma once

#include <map>

#include "state/level_medals.h"

namespace kv::test {

class FixedMedals final : public korvane::LevelMedals {
  public:
    FixedMedals(std::map<int, korvane::MedalTimes> times, std::map<int, korvane::Medal> won)
        : times_(std::move(times)), won_(std::move(won)) {
        korvane::setLevelMedals(this);
    }
    ~FixedMedals() override { korvane::setLevelMedals(nullptr); }
    FixedMedals(const FixedMedals&) = delete;
    FixedMedals& operator=(const FixedMedals&) = delete;

    std::optional<korvane::MedalTimes> medalTimes(int level) const override {
        const auto found = times_.find(level);
        if (found == times_.end()) return std::nullopt;
        return found->second;
    }
    korvane::Medal wonMedal(int level) const override {
        const auto found = won_.find(level);
        return found == won_.end() ? korvane::Medal::none : found->second;
    }

  private:
    std::map<int, korvane::MedalTimes> times_;
    std::map<int, korvane::Medal> won_;
};

}  // namespace kv::test
