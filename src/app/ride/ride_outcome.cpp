/*
 * Maps the finish and crash flags to a single outcome; with neither set, the ride goes on.
 */
#include "app/ride/ride_outcome.h"

#include "bike/motorcycle_controller.h"
#include "level/body_trigger.h"

namespace korvane {

RideOutcome rideOutcome() {
    if (BodyTrigger::finish) return RideOutcome::finished;
    if (Motorcycle_Controller::crash) return RideOutcome::crashed;
    return RideOutcome::riding;
}

}  // namespace korvane
