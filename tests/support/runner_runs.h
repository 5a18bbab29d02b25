#pragma once

// A headless run of a level file written by the test: the outcome, the
// trace, its lines, and what a test asks of them most.

#include <sstream>
#include <string>
#include <vector>

#include "game/content/simulation.h"
#include "tests/support/runner_content.h"

namespace test_support {

struct PlayedRun {
    Quillon::SimOutcome outcome;
    std::string trace;
    std::vector<Json> lines;

    // The ad lines of one happening ("shown", "rewarded", "closed", ...).
    std::vector<Json> adverts(const std::string& what) const {
        std::vector<Json> out;
        for (const Json& l : lines_of(lines, "ad"))
            if (l["what"] == what) out.push_back(l);
        return out;
    }
    // The analytics lines of one call ("custom", "mission_begin", ...).
    std::vector<Json> analytics(const std::string& call) const {
        std::vector<Json> out;
        for (const Json& l : lines_of(lines, "analytics"))
            if (l["call"] == call) out.push_back(l);
        return out;
    }
    // The last player record written to the preference store.
    Json last_record() const {
        Json record;
        for (const Json& l : lines_of(lines, "save"))
            if (l["key"] == "PlayerData") record = l["value"];
        return record;
    }
};

// The texts shown at one object's path, in the order the trace saw them.
inline std::vector<std::string> texts_at(const PlayedRun& run, const std::string& path) {
    std::vector<std::string> shown;
    for (const Json& l : lines_of(run.lines, "text"))
        if (l["path"] == path) shown.push_back(l["text"].get<std::string>());
    return shown;
}

// Writes `level` as map_0_0.json in `content` and plays it with `script`.
inline PlayedRun play_level_file(const ContentFolder& content, const Json& level, const Json& script,
                                 Quillon::SimOptions options = {}) {
    content.write("map_0_0.json", level);
    options.target = (content.path() / "map_0_0.json").string();
    std::ostringstream out;
    PlayedRun run;
    run.outcome = Quillon::run_simulation(options, out, script);
    run.trace = out.str();
    run.lines = trace_lines(run.trace);
    return run;
}

}  // namespace test_support
