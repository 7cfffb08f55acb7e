// The analytics service: named events with named integer parameters, and the
// service's three standard level events. Sending is fire-and-forget.
#pragma once

#include <map>
#include <string>

namespace kv {

using EventParameters = std::map<std::string, int>;

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void customEvent(const std::string& name, const EventParameters& parameters = {}) = 0;
    // Sent as "level_start", "level_complete" and "level_fail" with "level_index".
    virtual void levelStart(int level) = 0;
    virtual void levelComplete(int level) = 0;
    virtual void levelFail(int level) = 0;
};

}  // namespace kv
