/*
 * Plays seeded random steps in launch after launch until the frame budget is spent or a check
 * fails, with the launches sharing one temporary preference folder. A step begins with a snapshot,
 * whose trace lines tell which buttons, checkpoints and lights can be used; one action is drawn
 * from those and played through the session. The trace stream is drained after the snapshot and
 * again after a played action, so each batch is checked once, and the state is then read from the
 * live game objects. Checker, random generator, content cache and result outlive a launch, while
 * session, trace and script belong to one.
 */
#include "tools/soak/soak.h"

#include <stdlib.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>

#include "engine/core/content_cache.h"
#include "game/content/game_content.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"

namespace Quillon::soak {

using engine::json::Json;

namespace {

// The length test comes first because the subtraction is unsigned and would wrap round for a text
// shorter than the ending.
bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A number shown below zero: "-3", "- 20", "-50%".
bool shows_negative(const std::string& text) {
    // The pattern is anchored at the start, so a hyphen between numbers, as in "3-1", does not
    // count. Being static, it is compiled once, not per label.
    static const std::regex negative(R"(^\s*-\s*[0-9])");
    return std::regex_search(text, negative);
}

// A label that shows a power: the plates over the hero, opponents, captives
// and props, and the numbers on thorn traps.
bool is_power_label(const std::string& path) {
    return ends_with(path, "plate/label") || ends_with(path, "thorn/label");
}

// The plate a power label sits on ("map/stakes/Prop/prop/plate/label" sits
// on "map/stakes/Prop/prop/plate").
std::string plate_of(const std::string& label) {
    // Callers pass paths that is_power_label accepted, so there is a slash to cut at.
    return label.substr(0, label.rfind('/'));
}

// Traps show what they take with their own minus sign: props (on the props'
// plate, in either mode) weaken or halve, and the dragon takes soldiers.
bool minus_is_its_own(const std::string& label, const std::string& plate_sprite) {
    return plate_sprite == "ui/plate_prop" || contains(label, "/dragon/");
}

}  // namespace

// Returns the first broken rule and leaves the remaining lines unread. Plates, waiting labels and
// screens are members, so what one batch of lines tells is still known when the next is checked.
std::optional<std::string> Invariants::check_lines(const std::vector<Json>& lines) {
    // A power shown below zero is judged by the plate it sits on, which the
    // next snapshot tells when the text came before any.
    auto judge = [this](const std::string& path, const std::string& text) -> std::optional<std::string> {
        // With no plate known yet, the text is put aside in negative_ and no verdict is given. For
        // example, "-3" on "map/x/plate/label" waits until a snapshot line brings the sprite of
        // "map/x/plate"; then the loop at the end of that call either accepts it or reports it.
        const auto plate = plates_.find(plate_of(path));
        if (plate == plates_.end()) {
            negative_[path] = text;
            return std::nullopt;
        }
        negative_.erase(path);
        if (minus_is_its_own(path, plate->second)) return std::nullopt;
        return "\"" + path + "\" shows a power below zero: \"" + text + "\"";
    };
    for (const Json& line : lines) {
        const std::string type = line.value("type", "");
        const std::string path = line.value("path", "");
        if (type == "scene") {
            // The next scene may use the same paths for other objects, so an old sprite or waiting
            // label must not be used to judge it.
            screens_shown_.clear();
            plates_.clear();
            negative_.clear();
        } else if (type == "snapshot") {
            if (line.contains("sprite")) plates_[path] = line.value("sprite", "");
        } else if (type == "text") {
            const std::string text = line.value("text", "");
            // Coins need no plate to be judged, so a negative amount breaks at once.
            if (contains(path, "coin") && shows_negative(text))
                return "\"" + path + "\" shows coins below zero: \"" + text + "\"";
            if (!is_power_label(path)) continue;
            // A newer text replaces the one put aside: a label that went from "-3" to "2" before
            // its plate was seen is no longer reported.
            negative_.erase(path);
            if (!shows_negative(text)) continue;
            if (std::optional<std::string> broken = judge(path, text)) return broken;
        } else if (type == "screen") {
            const std::string name = line.value("name", "");
            if (name != "success" && name != "failed") continue;
            const bool shown = line.value("shown", false);
            // A screen not met before starts as hidden. Shown, hidden, shown passes; shown, shown
            // breaks. The two result screens are tracked apart, so one does not affect the other.
            bool& was = screens_shown_[name];
            if (shown && was) return "the " + name + " screen is shown twice without being hidden in between";
            was = shown;
        }
    }
    // The loop runs over a copy because judge erases from and writes to negative_, which would
    // invalidate an iterator into the map itself.
    const std::map<std::string, std::string> waiting = negative_;
    for (const auto& [path, text] : waiting) {
        if (std::optional<std::string> broken = judge(path, text)) return broken;
    }
    return std::nullopt;
}

// Compares the state with the one from the last call that passed. Equal level counters are fine; a
// lower one breaks. Outside a level the squad is empty and its limit of 4 is not tested.
std::optional<std::string> Invariants::check_state(const GameState& state) {
    if (state.squad && *state.squad > 4)
        return "the squad holds " + std::to_string(*state.squad) + " soldiers";
    if (state.coin < 0) return "the record holds " + std::to_string(state.coin) + " coins";
    if (last_) {
        if (state.default_level < last_->default_level)
            return "the default mode's level counter went back from " + std::to_string(last_->default_level) +
                   " to " + std::to_string(state.default_level);
        if (state.line_level < last_->line_level)
            return "the line mode's level counter went back from " + std::to_string(last_->line_level) +
                   " to " + std::to_string(state.line_level);
    }
    // Reached only when the checks above passed, so a broken state does not become the one to
    // compare with.
    last_ = state;
    return std::nullopt;
}

// The last state is kept on purpose: the next launch reads the same preference folder, so a level
// counter lost between launches shows up as having gone back.
void Invariants::relaunched() {
    screens_shown_.clear();
}

namespace {

// Reads the game's global instances directly, so it must run while the launch's session is alive.
// Without a level or hero the squad stays empty.
GameState state_now() {
    GameState state;
    if (const GameController* level = GameController::instance.get()) {
        if (const PlayerController* hero = level->player.get()) state.squad = hero->squad_size();
    }
    if (const Holder* holder = Holder::instance.get()) {
        state.coin = holder->player_data.coin;
        state.default_level = holder->player_data.default_chapter_level;
        state.line_level = holder->player_data.line_chapter_level;
    }
    return state;
}

// What the last snapshot showed that a player could touch.
struct Shown {
    std::vector<std::string> buttons;      // on top, enabled and answering
    std::vector<std::string> checkpoints;  // map/NAME
    std::vector<std::string> held_lights;  // map/lights/NAME holding a rope end
    std::vector<std::string> empty_lights;
};

// Sorts the snapshot lines by path and sprite into what next_step can draw from; other kinds of
// line are passed over.
Shown shown_in(const std::vector<Json>& lines) {
    Shown shown;
    for (const Json& line : lines) {
        if (line.value("type", "") != "snapshot") continue;
        const std::string path = line.value("path", "");
        const std::string sprite = line.value("sprite", "");
        // An object with a button entry is settled here even when it cannot be pressed, so it is
        // not also taken for a light or a checkpoint.
        if (const auto button = line.find("button"); button != line.end()) {
            if (button->value("enabled", false) && button->value("interactable", false) &&
                button->value("on_top", false))
                shown.buttons.push_back(path);
        } else if (path.rfind("map/lights/", 0) == 0 && std::count(path.begin(), path.end(), '/') == 2) {
            (contains(sprite, "empty") ? shown.empty_lights : shown.held_lights).push_back(path);
        } else if (path.rfind("map/", 0) == 0 && ends_with(path, "/season") &&
                   sprite.rfind("checkpoint/", 0) == 0) {
            // The season picture identifies the checkpoint, but the tap goes to its parent:
            // "map/a/season" becomes "map/a".
            shown.checkpoints.push_back(path.substr(0, path.size() - std::string("/season").size()));
        }
    }
    return shown;
}

// Takes the lines out of the stream as well as parsing them. Without the reset the next call would
// return the old lines again, and a result screen would seem to be shown twice.
std::vector<Json> lines_of(std::ostringstream& trace) {
    std::vector<Json> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(Json::parse(line));
    }
    trace.str("");
    trace.clear();
    return lines;
}

// The places a launch starts at: the app's launch and every scene of the build and level.
std::vector<std::string> launch_targets(const std::filesystem::path& content) {
    std::vector<std::string> targets = {"", "", "", "Main"};
    for (const GameType mode : {GameType::DEFAULT, GameType::LINE}) {
        for (const std::string& name : level_names_in(content, mode)) targets.push_back(name);
    }
    return targets;
}

class Soak {
  public:
    explicit Soak(const SoakOptions& options)
        : options_(options),
          random_(options.seed),
          content_(options.content_dir.empty() ? std::filesystem::path(QUILLON_CONTENT_DIR)
                                               : options.content_dir),
          targets_(launch_targets(content_)) {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string. If it fails, the constructor throws and there is no folder to remove.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        prefs_ = pattern;
    }
    ~Soak() {
        std::error_code ignored;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::filesystem::remove_all(prefs_, ignored);
    }
    // A copy would own the same folder, and the first of the two destroyed would delete it under
    // the other.
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    SoakResult run() {
        while (result_.frames < options_.frames && !result_.broken) launch();
        return result_;
    }

  private:
    // Draws from 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <class T>
    const T& any_of(const std::vector<T>& items) {
        // The list must not be empty, which next_step checks before it draws.
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    // One launch of the app on the same preference folder, then steps until
    // the launch's share is played.
    void launch() {
        ++result_.launches;
        invariants_.relaunched();
        SimOptions sim;
        // The game's seed comes from the same generator as the steps, so the one seed in the
        // options settles both.
        sim.seed = random_();
        sim.prefs_dir = prefs_;
        sim.content_dir = content_;
        sim.content_cache = cache_;
        sim.target = any_of(targets_);
        sim.max_seconds = 1e9;
        // Frames are counted as the session plays them. The budget is looked at between steps, so
        // the last step may run past it.
        sim.after_frame = [this] { ++result_.frames; };
        script_ = Json::array();
        target_ = sim.target;
        std::ostringstream trace;
        // The session writes into trace, so trace is declared first and is destroyed after it.
        SimSession session(sim, trace);
        // Gives 20 to 219 steps; a broken invariant or the spent budget ends the launch sooner.
        const int steps = 20 + below(200);
        for (int i = 0; i < steps && result_.frames < options_.frames; ++i) {
            if (!step(session, trace)) return;
        }
    }

    // One roll from 0 to 99 picks the kind, and a kind with nothing to act on falls through to the
    // next. A roll of 10 presses a button; with no button it taps a checkpoint, then tries a drag,
    // and with none of these waits for idle. Rolls from 85 up are plain waits.
    ScriptStep next_step(const Shown& shown) {
        ScriptStep step;
        const int roll = below(100);
        if (roll < 30 && !shown.buttons.empty()) {
            step.kind = ScriptStep::Kind::press;
            step.path = any_of(shown.buttons);
        } else if (roll < 55 && !shown.checkpoints.empty()) {
            step.kind = ScriptStep::Kind::tap_object;
            step.path = any_of(shown.checkpoints);
        } else if (roll < 75 && !shown.held_lights.empty() &&
                   shown.held_lights.size() + shown.empty_lights.size() > 1) {
            step.kind = ScriptStep::Kind::drag;
            step.path = any_of(shown.held_lights);
            // With empty lights present, one drag in four still aims at a held light. That draw
            // may pick the starting light itself, which the check below turns into a wait.
            const std::vector<std::string>& to =
                shown.empty_lights.empty() || below(4) == 0 ? shown.held_lights : shown.empty_lights;
            step.to_path = any_of(to);
            if (step.to_path == step.path) step.kind = ScriptStep::Kind::wait;
        } else if (roll < 85) {
            step.kind = ScriptStep::Kind::wait_until;
            step.goal = RunGoal::idle;
        } else {
            step.kind = ScriptStep::Kind::wait;
        }
        // Gives 0.1 to 3.0 seconds in tenths, also for a drag that became a wait.
        if (step.kind == ScriptStep::Kind::wait) step.seconds = 0.1 * (1 + below(30));
        return step;
    }

    // Writes a step as it appears in the failure message. The default branch serves waits, the one
    // kind left of the five that next_step makes.
    static Json as_json(const ScriptStep& step) {
        switch (step.kind) {
            case ScriptStep::Kind::press:
                return Json{{"press", step.path}};
            case ScriptStep::Kind::tap_object:
                return Json{{"tap", step.path}};
            case ScriptStep::Kind::drag:
                return Json{{"drag", Json::array({step.path, step.to_path})}};
            case ScriptStep::Kind::wait_until:
                return Json{{"wait_until", name_of(step.goal)}};
            default:
                return Json{{"wait", step.seconds}};
        }
    }

    // Plays one step chosen from what is shown; false when an invariant broke.
    bool step(SimSession& session, std::ostringstream& trace) {
        ScriptStep look;
        look.kind = ScriptStep::Kind::snapshot;
        look.path = "soak";
        session.play(look, "look");
        const std::vector<Json> seen = lines_of(trace);
        // A fault found here carries the number of the step before, since the count has not gone
        // up yet.
        if (std::optional<std::string> broken = invariants_.check_lines(seen)) return fail(*broken);
        const Shown shown = shown_in(seen);
        const ScriptStep step = next_step(shown);
        ++result_.steps;
        const Json written = as_json(step);
        if (options_.verbose) std::cerr << "soak: step " << result_.steps << ": " << written.dump() << "\n";
        try {
            if (step.kind == ScriptStep::Kind::wait_until) {
                // A screen that never settles (a menu's idle animation) ends the wait after 5 s.
                ScriptStep wait;
                // Idle is asked before each half second, so a settled scene is not held up.
                // Running out of the ten waits counts as a step played, not as a refused one.
                wait.seconds = 0.5;
                for (int i = 0; i < 10 && !session.reached(RunGoal::idle); ++i) session.play(wait, "wait");
            } else {
                session.play(step, "step " + std::to_string(result_.steps));
            }
            script_.push_back(written);
        } catch (const RunError&) {
            // A step no player could make (an object covered, a light
            // moving): the game refused nothing, so nothing is checked.
            ++result_.refused;
            return true;
        } catch (const std::exception& e) {
            // Unlike a refused step, the one that threw goes into the script, so the reported
            // script ends with it.
            script_.push_back(written);
            return fail(std::string("the game threw: ") + e.what());
        }
        const std::vector<Json> lines = lines_of(trace);
        tally(lines);
        std::optional<std::string> broken = invariants_.check_lines(lines);
        // The state is checked only when the trace lines passed, so the message names the first
        // fault found.
        if (!broken) broken = invariants_.check_state(state_now());
        if (broken) return fail(*broken);
        return true;
    }

    // What the soak came to see: the scenes entered and the levels ended.
    void tally(const std::vector<Json>& lines) {
        for (const Json& line : lines) {
            const std::string type = line.value("type", "");
            if (type == "scene") {
                const std::string name = line.value("name", "");
                if (std::find(result_.scenes.begin(), result_.scenes.end(), name) == result_.scenes.end())
                    result_.scenes.push_back(name);
            } else if (type == "screen" && line.value("shown", false)) {
                const std::string name = line.value("name", "");
                if (name == "success") ++result_.won;
                if (name == "failed") ++result_.failed;
            }
        }
    }

    bool fail(const std::string& broken) {
        // Setting broken stops the loop in run, and the false returned ends the launch, so callers
        // can return this call directly.
        result_.broken = "seed " + std::to_string(options_.seed) + " step " + std::to_string(result_.steps) +
                         ": " + broken + "\n  launch " + std::to_string(result_.launches) + " at \"" +
                         target_ + "\" on the same preference folder played: " + script_.dump();
        return false;
    }

    // Held by reference, so the caller's options must outlive this object.
    const SoakOptions& options_;
    std::mt19937_64 random_;
    std::filesystem::path content_;
    // Every launch parses the content once between them, as the app's files do not change.
    std::shared_ptr<engine::ContentCache> cache_ = std::make_shared<engine::ContentCache>();
    // Must stay declared after content_: members are initialised in declaration order, and the
    // list is built from that path.
    std::vector<std::string> targets_;
    std::filesystem::path prefs_;
    Invariants invariants_;
    SoakResult result_;
    Json script_;
    std::string target_;
};

}  // namespace

SoakResult soak(const SoakOptions& options) {
    // The temporary object lives until the result has been copied out, then removes its preference
    // folder, whether or not something broke.
    return Soak(options).run();
}

}  // namespace Quillon::soak
