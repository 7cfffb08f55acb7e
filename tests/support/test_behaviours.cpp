/*
 * Gives the test behaviours their shared event list, their longer methods and their registered
 * names. Every behaviour appends to the one list that trace() returns, so entries from different
 * objects keep the order in which they happened. The list lives until the program ends, which is
 * why CoreFixture empties it at the start.
 */
#include "support/test_behaviours.h"

namespace kv::test {

std::vector<std::string>& trace() {
    static std::vector<std::string> events;
    return events;
}

std::string assetsRoot() {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets";
}

Ref<TestKeeper> TestKeeper::first;

void TestKeeper::onCreate() {
    // Only a different keeper makes this one give way; the early return then leaves first pointing
    // at the keeper already kept.
    if (first && first.get() != this) {
        trace().push_back(label + " destroys itself");
        world().destroy(&gameObject());
        return;
    }
    first = this;
    world().keepAcrossLoads(&gameObject());
    trace().push_back(label + " kept");
}

Routine TestRoutines::Steps() {
    // Each entry carries the frame number read after the wait before it, so a test can tell which
    // frame each step resumed in.
    trace().push_back("step 1 at " + std::to_string(time().frame));
    co_await waitSeconds(wait);
    trace().push_back("step 2 at " + std::to_string(time().frame));
    co_await nextFrame();
    trace().push_back("step 3 at " + std::to_string(time().frame));
    co_await endOfFrame();
    trace().push_back("step 4 at " + std::to_string(time().frame));
}

KV_TYPE(TestRecorder) {
    t.field("label", &TestRecorder::label);
    t.field("count", &TestRecorder::count);
    t.field("speed", &TestRecorder::speed);
    t.field("target", &TestRecorder::target);
    t.field("self", &TestRecorder::self);
    t.field("picture", &TestRecorder::picture);
    t.field("pictures", &TestRecorder::pictures);
    t.field("points", &TestRecorder::points);
    t.field("tint", &TestRecorder::tint);
    t.field("others", &TestRecorder::others);
    t.field("traceTicks", &TestRecorder::traceTicks);
    t.op("Mark", &TestRecorder::Mark);
    t.op("MarkText", &TestRecorder::MarkText);
    t.op("MarkInt", &TestRecorder::MarkInt);
    t.op("UseTarget", &TestRecorder::UseTarget);
}

KV_TYPE(TestKeeper) {
    t.field("label", &TestKeeper::label);
    t.field("partner", &TestKeeper::partner);
}

KV_TYPE(TestRoutines) {
    t.field("wait", &TestRoutines::wait);
}

}  // namespace kv::test
