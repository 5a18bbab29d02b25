/*
 * Searches every way to walk a level model, depth first, and writes the resulting tree, win, loss
 * and dead-end counts and shortest win into a solution. explore tries each road from the current
 * checkpoint on a copy of the state, step applies the walk's costs and the checkpoint's effect to
 * that copy, and add hangs the result in the tree. Position, power and visited checkpoints travel
 * by copy, while the solution, the current path and the give-up flag are shared by the whole
 * recursion. Passing the node limit unwinds it all and leaves a partial solution.
 */
#include "tools/level_generator/occupation_model.h"

#include <algorithm>
#include <cstdint>

namespace Quillon::generator::occupation {

namespace {

using solver::PlayNode;

struct ModelState {
    int at = 0;
    // Bit i is set once checkpoint i has been visited; the start counts from the beginning.
    std::uint64_t taken = 0;
    long long power = 0;
    bool switched = false;   // the switch was taken: bridges down, thorns shut
    long long weakened = 0;  // what swords took off the boss
};

class ModelSearch {
  public:
    ModelSearch(const Model& model, int max_nodes, solver::Solution& out)
        : model_(model), max_nodes_(max_nodes), out_(out) {}

    bool run() {
        out_ = solver::Solution{};
        out_.tree.push_back(PlayNode{});
        ModelState state;
        state.at = model_.start;
        state.taken = std::uint64_t{1} << model_.start;
        state.power = model_.power;
        std::vector<std::string> taps;
        explore(0, state, taps);
        return !gave_up_;
    }

  private:
    // A refused road is no move at all: it adds no node and does not save a checkpoint from being
    // a dead end.
    enum class Step { refused, going, won, lost };

    bool all_enemies_beaten(std::uint64_t taken) const {
        for (std::size_t i = 0; i < model_.points.size(); ++i) {
            const Thing t = model_.points[i].thing;
            if ((t == Thing::enemy || t == Thing::dragon) && !(taken & (std::uint64_t{1} << i))) return false;
        }
        return true;
    }

    Step step(const ModelRoad& road, int to, ModelState& s) const {
        if (road.river && !s.switched) return Step::refused;
        if (road.thorn > 0 && !s.switched) {
            // Reaching exactly zero loses: power 5 against a thorn of 5 ends here, before the
            // checkpoint's own effect.
            s.power -= road.thorn;
            if (s.power <= 0) return Step::lost;
        }
        for (const ModelTower& tower : model_.towers) {
            if ((tower.a == s.at && tower.b == to) || (tower.b == s.at && tower.a == to))
                s.power -= tower.power;
        }
        s.at = to;
        // Marked before the switch below, so the check for a finished fight counts the enemy just
        // met.
        s.taken |= std::uint64_t{1} << to;
        const ModelPoint& p = model_.points[static_cast<std::size_t>(to)];
        switch (p.thing) {
            case Thing::enemy:
            case Thing::dragon:
                // A tie loses. With power 10 against 4, an enemy leaves 14 and a dragon leaves 6.
                if (p.amount >= s.power) return Step::lost;
                s.power += p.thing == Thing::enemy ? p.amount : -p.amount;
                if (model_.mission == "FIGHT" && all_enemies_beaten(s.taken)) return Step::won;
                return Step::going;
            case Thing::boss:
                // A boss of 20 weakened by 5 needs a power of at least 16.
                return s.power > p.amount - s.weakened ? Step::won : Step::lost;
            case Thing::princess:
                return model_.mission == "SAVE" ? Step::won : Step::going;
            case Thing::captive:
            case Thing::increase:
                s.power += p.amount;
                return Step::going;
            case Thing::double_power:
                s.power *= p.amount;
                return Step::going;
            case Thing::trap_increase:
                s.power = std::max(0LL, s.power - p.amount);
                return Step::going;
            case Thing::trap_double:
                s.power /= 2;
                return Step::going;
            case Thing::weaken:
                s.weakened += p.amount;
                return Step::going;
            case Thing::machine_switch:
                s.switched = true;
                return Step::going;
            case Thing::machine:
            case Thing::none:
                return Step::going;
        }
        return Step::going;
    }

    int add(int parent, int to, PlayNode::Kind kind) {
        const int index = static_cast<int>(out_.tree.size());
        out_.tree.push_back(
            PlayNode{std::to_string(to), parent, {}, kind, kind == PlayNode::Kind::won ? 1 : 0});
        out_.tree[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    int explore(int node, const ModelState& s, std::vector<std::string>& taps) {
        int wins = 0;
        bool moved = false;
        for (const ModelRoad& road : model_.roads) {
            if (gave_up_) return wins;
            const int to = road.a == s.at ? road.b : road.b == s.at ? road.a : -1;
            // No checkpoint is entered twice, which also bounds the recursion by the number of
            // points.
            if (to < 0 || (s.taken & (std::uint64_t{1} << to))) continue;
            ModelState next = s;
            const Step result = step(road, to, next);
            if (result == Step::refused) continue;
            moved = true;
            // The root counts too, so a limit of 1 gives up at the first possible move.
            if (static_cast<int>(out_.tree.size()) >= max_nodes_) {
                gave_up_ = true;
                return wins;
            }
            taps.push_back(std::to_string(to));
            if (result == Step::won) {
                add(node, to, PlayNode::Kind::won);
                ++wins;
                ++out_.wins;
                // Only a strictly shorter path replaces the tips, so among equals the first in
                // road order stays.
                if (!out_.tips || out_.tips->size() > taps.size()) out_.tips = taps;
            } else if (result == Step::lost) {
                add(node, to, PlayNode::Kind::lost);
                ++out_.losses;
            } else {
                const int child = add(node, to, PlayNode::Kind::going);
                const int below = explore(child, next, taps);
                // Looked up again by index, since the recursion grows the tree and may move its
                // nodes.
                out_.tree[static_cast<std::size_t>(child)].wins = below;
                wins += below;
            }
            taps.pop_back();
        }
        if (!moved) {
            out_.tree[static_cast<std::size_t>(node)].kind = PlayNode::Kind::dead_end;
            ++out_.dead_ends;
        }
        return wins;
    }

    const Model& model_;
    int max_nodes_;
    solver::Solution& out_;
    bool gave_up_ = false;
};

}  // namespace

bool model_solve(const Model& model, int max_nodes, solver::Solution& out) {
    // Each point needs its own bit in the 64-bit mask. A larger model is turned down before the
    // solution is touched.
    if (model.points.size() > 63) return false;
    return ModelSearch(model, max_nodes, out).run();
}

}  // namespace Quillon::generator::occupation
