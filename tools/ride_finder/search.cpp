/*
 * Searches for a plan that finishes a level by riding many variants, each in a forked child that
 * sends its TryResult back through a pipe. searchLevel begins with a throttle-only ride to measure
 * the course, then steady speeds, then batches of changes to the best plan so far. Once a plan
 * finishes, addFlip and polish start from that LevelSearch and replace its result, plan and ride
 * file together, so the three always describe the same ride. The random choices are all drawn in
 * the parent.
 */
#include "search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ride_finder {
namespace {

// The parent rebuilds the result from raw bytes; a member such as std::string would arrive as a
// pointer into the child's memory.
static_assert(std::is_trivially_copyable_v<TryResult>, "a try's result crosses a pipe");

constexpr float slowest = 3, fastest = 22;  // m/s a plan may want on a stretch
constexpr int flipJumps = 8;                // the jumps a plan may flip on
constexpr float mostBrakeMargin = 12;       // m/s over the wanted speed before it brakes

struct Job {
    TrySettings settings;
    std::optional<PilotPlan> plan;  // none: throttle only
};

// Runs the job in a child process and hands back the pipe its result comes down.
struct Child {
    // Belongs to whoever called start, and must be given to finish once, which closes the pipe and
    // reaps the process.
    pid_t pid = -1;
    int pipe = -1;
};

Child start(const Job& job) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("cannot make a pipe for a try");
    // Text still in the buffers would be copied into the child by fork and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a process for a try");
    if (pid == 0) {
        ::close(ends[0]);
        // Stays 1 unless the whole result has been written, so an exception in the ride reaches
        // the parent as a failed exit.
        int status = 1;
        try {
            TryResult result;
            if (job.plan) {
                // A pilot carries its jump count and turn from frame to frame, so each ride gets a
                // new one.
                Pilot pilot(*job.plan);
                result =
                    rideLevel(job.settings, [&](const BikeView& v) { return pilot.decide(v); });
            } else {
                result = rideLevel(job.settings, throttleOnly);
            }
            // The result is far smaller than a pipe holds, so the child can write it and exit even
            // while the parent is still waiting for another child.
            status = ::write(ends[1], &result, sizeof result) == sizeof result ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korvane_ride_finder: level %d: %s\n", job.settings.level,
                         e.what());
        }
        // _exit skips the flushing and exit handlers inherited from the parent, so stderr is
        // flushed by hand.
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(ends[1]);
    // The parent has closed its write end by now. Were it open, finish would wait for ever on a
    // child that died without writing.
    return {pid, ends[0]};
}

TryResult finish(const Child& child) {
    TryResult result;
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&result);
    // A read may bring only part of the result. 0 means the child's end closed early and a
    // negative number is an error; both leave `got` short, which throws below.
    while (got < sizeof result) {
        const ssize_t n = ::read(child.pipe, bytes + got, sizeof result - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(child.pipe);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a try of the level failed to run (see above)");
    return result;
}

// Runs the jobs, `jobs` at a time; the results come back in the jobs' order.
std::vector<TryResult> runAll(const std::vector<Job>& work, int jobs) {
    // Works in batches: 14 jobs at 6 a time run as 6, 6 and 2, and a batch starts only when the
    // slowest of the last is done. `jobs` must be at least 1 or the loop would not advance.
    std::vector<TryResult> results(work.size());
    for (size_t first = 0; first < work.size(); first += size_t(jobs)) {
        const size_t last = std::min(work.size(), first + size_t(jobs));
        std::vector<Child> children;
        for (size_t i = first; i < last; ++i) children.push_back(start(work[i]));
        for (size_t i = first; i < last; ++i) results[i] = finish(children[i - first]);
    }
    return results;
}

// A finish beats any distance; among the rest, the furthest.
float fitness(const TryResult& r) {
    // Two finishing rides tie here, so searchLevel compares their frames separately.
    return r.end == TryEnd::finished ? 1e9f : r.furthestX;
}

// Must pick the same stretch as PilotPlan::speedAt, or mutate would change speeds the bike did not
// ride there. From startX 2, x = 40 gives 38 / 15 = 2.5, stretch 2. The plan needs at least one
// speed.
int stretchOf(const PilotPlan& plan, float x) {
    return std::clamp(int(std::floor((x - plan.startX) / PilotPlan::stretchMetres)), 0,
                      int(plan.speeds.size()) - 1);
}

// Changes the plan where the ride went wrong: the stretches up to where it ended,
// reaching further back the longer the search has not got further.
PilotPlan mutate(const PilotPlan& plan, float furthestX, int stale, bool flips, std::mt19937& rng) {
    PilotPlan next = plan;
    std::uniform_real_distribution<float> unit(0, 1);
    const int at = stretchOf(plan, furthestX);
    // Example: the ride ended on stretch 9 and 3 batches brought nothing better, so reach is 5 and
    // stretches 4 to 9 may change. From 10 such batches on it stays at 12.
    const int reach = std::min(2 + stale, 12);
    bool changed = false;
    // Draws again until something has changed, as riding the same plan twice would waste a try.
    while (!changed) {
        for (int s = std::max(0, at - reach); s <= at; ++s) {
            if (unit(rng) > 0.4f) continue;
            float& speed = next.speeds[size_t(s)];
            // Half the time a new speed from the whole range, to get out of a dead end; otherwise
            // a nudge of at most 3 m/s.
            speed = unit(rng) < 0.5f ? slowest + (fastest - slowest) * unit(rng)
                                     : std::clamp(speed + 6 * (unit(rng) - 0.5f), slowest, fastest);
            changed = true;
        }
        if (unit(rng) < 0.2f) next.airPitch = -25 + 35 * unit(rng), changed = true;
        if (unit(rng) < 0.1f) next.wheelieSpin = 60 * unit(rng), changed = true;
        if (unit(rng) < 0.1f) next.brakeMargin = 1 + 5 * unit(rng), changed = true;
        if (unit(rng) < 0.1f) {
            // The remainder guards the index: a float draw can round up to 1, which would give 8,
            // one past the last jump.
            const auto jump = size_t(unit(rng) * flipJumps) % flipJumps;
            if (flips) {
                next.flips[jump] = !next.flips[jump];
                changed = true;
            }
        }
    }
    return next;
}

// Asks a finishing plan for more speed: a run of stretches faster, the whole course a little
// faster, or braking later. A faster ride lands elsewhere, so now and then the pitch held in the
// air or the wheelie's limit moves a little as well.
PilotPlan quicken(const PilotPlan& plan, std::mt19937& rng) {
    PilotPlan next = plan;
    std::uniform_real_distribution<float> unit(0, 1);
    const int stretches = int(next.speeds.size());
    const float kind = unit(rng);
    if (kind < 0.55f) {
        const int from = int(unit(rng) * float(stretches)) % stretches;
        // The run is cut at the course's end. With 20 stretches, draws of 0.5 and 0.3 give from =
        // 10 and to = 10 + 1 + 2 = 13, so stretches 10 to 12 speed up.
        const int to = std::min(stretches, from + 1 + int(unit(rng) * 8));
        const float more = 1 + 5 * unit(rng);
        for (int s = from; s < to; ++s)
            next.speeds[size_t(s)] = std::min(next.speeds[size_t(s)] + more, fastest);
    } else if (kind < 0.85f) {
        const float more = 0.5f + 3 * unit(rng);
        for (float& speed : next.speeds) speed = std::min(speed + more, fastest);
    } else {
        next.brakeMargin = std::min(next.brakeMargin + 0.5f + 3 * unit(rng), mostBrakeMargin);
    }
    if (unit(rng) < 0.3f)
        next.airPitch = std::clamp(next.airPitch + 10 * (unit(rng) - 0.5f), -25.0f, 10.0f);
    if (unit(rng) < 0.2f)
        next.wheelieSpin = std::clamp(next.wheelieSpin + 20 * (unit(rng) - 0.5f), 0.0f, 60.0f);
    return next;
}

// `name` is the try's number, or what it is for.
TrySettings trySettings(const SearchSettings& s, const std::string& name) {
    TrySettings t;
    t.level = s.level;
    t.assets = s.assets;
    char file[64];
    // The name must be unique within the level, since bestRide points at one of these files and a
    // later try of the same name would write over it.
    std::snprintf(file, sizeof file, "level%02d-%s.ride", s.level, name.c_str());
    t.rideFile = s.scratch / file;
    return t;
}

TrySettings trySettings(const SearchSettings& s, int tryNumber) {
    return trySettings(s, "try" + std::to_string(tryNumber));
}

}  // namespace

LevelSearch searchLevel(const SearchSettings& settings) {
    LevelSearch search;
    // Besides being reported, this ride gives the start and finish positions that the plans below
    // are measured by.
    search.throttleOnly = runAll({{trySettings(settings, 0), std::nullopt}}, 1).front();
    search.tries = 1;
    const TryResult& lay = search.throttleOnly;

    PilotPlan base;
    base.startX = lay.startX;
    // A stretch at least, should the course have no finish line to measure it by.
    const float length = std::max(lay.finishX - lay.startX, PilotPlan::stretchMetres);
    // A course of 200 m makes ceil(13.3) = 14 stretches, and 2 spare ones beyond the finish.
    base.speeds.assign(size_t(std::ceil(length / PilotPlan::stretchMetres)) + 2, 0);
    base.flips.assign(flipJumps, false);

    // First, a steady speed all the way, from a crawl to flat out.
    std::vector<PilotPlan> candidates;
    // With 6 jobs the steady speeds are 6, 9.2, 12.4, 15.6, 18.8 and 22 m/s; a single job rides at
    // 6.
    for (int i = 0; i < settings.jobs; ++i) {
        PilotPlan plan = base;
        std::fill(plan.speeds.begin(), plan.speeds.end(),
                  slowest + 3 +
                      (fastest - slowest - 3) * float(i) / float(std::max(1, settings.jobs - 1)));
        candidates.push_back(plan);
    }
    std::mt19937 rng(settings.seed * 1009u + unsigned(settings.level));
    int stale = 0;
    while (search.tries < settings.maxTries) {
        std::vector<Job> work;
        for (const PilotPlan& plan : candidates)
            work.push_back({trySettings(settings, search.tries + int(work.size())), plan});
        const std::vector<TryResult> results = runAll(work, settings.jobs);
        bool better = false;
        for (size_t i = 0; i < results.size(); ++i) {
            // The first candidate is taken however badly it did, so that search.plan has its
            // speeds and flips filled in before mutate indexes them. `tries` is still 1 through
            // the whole first batch, as it grows only after this loop.
            const bool first = search.tries == 1 && i == 0;
            // Among finishing rides, the quickest.
            const bool quicker = results[i].end == TryEnd::finished &&
                                 search.best.end == TryEnd::finished &&
                                 results[i].frames < search.best.frames;
            if (first || quicker || fitness(results[i]) > fitness(search.best)) {
                search.best = results[i];
                search.plan = candidates[i];
                search.bestRide = work[i].settings.rideFile;
                better = true;
            }
        }
        search.tries += int(results.size());
        // Checked after the whole batch, so that the quickest of several finishing rides is the
        // one returned.
        if (search.best.end == TryEnd::finished) {
            search.found = true;
            return search;
        }
        stale = better ? 0 : stale + 1;
        candidates.clear();
        for (int i = 0; i < settings.jobs; ++i)
            candidates.push_back(
                mutate(search.plan, search.best.furthestX, stale, settings.flips, rng));
    }
    // Not found, but plan and best hold the furthest ride, which witnessCrash can ride again.
    return search;
}

void addFlip(const SearchSettings& settings, LevelSearch& search) {
    std::vector<Job> work;
    std::vector<PilotPlan> plans;
    for (int jump = 0; jump < flipJumps; ++jump) {
        if (search.plan.flips[size_t(jump)]) continue;
        PilotPlan plan = search.plan;
        plan.flips[size_t(jump)] = true;
        plans.push_back(plan);
        // Numbers go on from the search's last try, so the best ride's file is not overwritten. A
        // jump already flipped leaves a gap in them.
        work.push_back({trySettings(settings, search.tries + search.flipTries + jump), plan});
    }
    const std::vector<TryResult> results = runAll(work, settings.jobs);
    search.flipTries += int(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        const TryResult& r = results[i];
        if (r.end != TryEnd::finished ||
            r.backFlips + r.frontFlips <= search.best.backFlips + search.best.frontFlips)
            continue;
        search.best = r;
        search.plan = plans[i];
        search.bestRide = work[i].settings.rideFile;
        // Takes the earliest jump whose extra flip worked, so at most one more planned flip is
        // added.
        return;
    }
}

void polish(const SearchSettings& settings, LevelSearch& search) {
    std::mt19937 rng(settings.seed * 2003u + unsigned(settings.level));
    // Fixed before the first round: a quicker ride may lose flips gained during polish, but not
    // those it began with.
    const int flips = search.best.backFlips + search.best.frontFlips;
    for (int round = 0; round < settings.polishRounds; ++round) {
        std::vector<Job> work;
        std::vector<PilotPlan> plans;
        for (int i = 0; i < settings.jobs; ++i) {
            plans.push_back(quicken(search.plan, rng));
            // polishTries grows only after the batch, so adding i keeps the names apart. The spare
            // frame in maxSeconds makes up for the cut to whole frames in rideLevel.
            TrySettings t =
                trySettings(settings, "polish" + std::to_string(search.polishTries + i));
            // A try still riding when the best has finished cannot be kept.
            t.maxSeconds = float(search.best.frames + 1) / 60;
            work.push_back({t, plans.back()});
        }
        const std::vector<TryResult> results = runAll(work, settings.jobs);
        search.polishTries += int(results.size());
        for (size_t i = 0; i < results.size(); ++i) {
            const TryResult& r = results[i];
            // Compared with the best as it stands now, so the quickest ride of the round is the
            // one left.
            if (r.end != TryEnd::finished || r.frames >= search.best.frames ||
                r.backFlips + r.frontFlips < flips)
                continue;
            search.best = r;
            search.plan = plans[i];
            search.bestRide = work[i].settings.rideFile;
        }
    }
}

// Rides under its own name, leaving the search's files as they are.
TryResult witnessCrash(const SearchSettings& settings, const PilotPlan& plan) {
    TrySettings t = trySettings(settings, "witness");
    t.witnessCrash = true;
    return runAll({{t, plan}}, 1).front();
}

}  // namespace ride_finder
