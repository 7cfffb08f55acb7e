#include "app/ride_outcome.h"

#include "bike/motorcycle_controller.h"

namespace kv {
namespace {

// The level's finish line was crossed in this ride.
bool levelFinishReached() {
    return false;
}

}  // namespace

RideOutcome rideOutcome() {
    if (levelFinishReached()) return RideOutcome::finished;
    if (Motorcycle_Controller::crash) return RideOutcome::crashed;
    return RideOutcome::riding;
}

}  // namespace kv
