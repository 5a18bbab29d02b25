#pragma once

// Questions a scenario test asks of what a player saw: the runner's
// snapshot lines (docs/runner.md) of one label, their rectangles, texts and
// buttons.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/runner_runs.h"

namespace test_support {

// An upright rectangle of window pixels, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    static ScreenRect of(const Json& rect) {
        return {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
    }
    float centre_x() const { return x + width / 2; }
    float centre_y() const { return y + height / 2; }
    bool contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool overlaps(const ScreenRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
}

// The lines of one snapshot, in drawing order (a later one is drawn over an earlier one).
class Snapshot {
  public:
    Snapshot(const PlayedRun& run, const std::string& label) {
        for (const Json& l : lines_of(run.lines, "snapshot"))
            if (l["label"] == label) lines_.push_back(l);
    }

    const std::vector<Json>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }

    // The first shown object at `path`.
    const Json* find(const std::string& path) const {
        for (const Json& l : lines_)
            if (l["path"] == path) return &l;
        return nullptr;
    }
    // Whether the object at `path` or anything under it is shown.
    bool shows_within(const std::string& path) const {
        for (const Json& l : lines_) {
            const std::string at = l["path"];
            if (at == path || at.rfind(path + "/", 0) == 0) return true;
        }
        return false;
    }
    std::optional<ScreenRect> rect_of(const std::string& path) const {
        const Json* l = find(path);
        if (l == nullptr || !l->contains("rect")) return std::nullopt;
        return ScreenRect::of((*l)["rect"]);
    }

    // Whether a player can see the line's object at all: not faded out, not
    // drawn in a see-through colour, and on the screen.
    static bool visible(const Json& line) {
        if (line.value("alpha", 1.0) <= 0.0 || !line.contains("rect")) return false;
        if (line.contains("color") && line["color"].get<std::string>().substr(7) == "00") return false;
        const ScreenRect r = ScreenRect::of(line["rect"]);
        return r.width > 0 && r.height > 0;
    }

    // Every visible non-empty text.
    std::vector<Json> texts() const {
        std::vector<Json> out;
        for (const Json& l : lines_)
            if (l.contains("text") && !l["text"].get<std::string>().empty() && visible(l)) out.push_back(l);
        return out;
    }

    // "PATH "TEXT" N css px" for every visible text under `min_css_px` on the phone.
    std::vector<std::string> texts_smaller_than(double min_css_px) const {
        std::vector<std::string> small;
        for (const Json& l : texts()) {
            if (l["css_px"].get<double>() >= min_css_px) continue;
            std::ostringstream out;
            out << l["path"].get<std::string>() << " \"" << l["text"].get<std::string>() << "\" "
                << l["css_px"].get<double>() << " css px";
            small.push_back(out.str());
        }
        return small;
    }

    // The buttons that a press at their centre does not reach, with what is on top.
    std::vector<std::string> covered_buttons() const {
        std::vector<std::string> covered;
        for (const Json& l : lines_)
            if (l.contains("button") && !l["button"]["on_top"].get<bool>())
                covered.push_back(l["path"].get<std::string>() + " under " +
                                  l["button"].value("covered_by", std::string("?")));
        return covered;
    }

    // The visible lines of a layer ("world", "ui").
    std::vector<Json> layer(const std::string& name) const {
        std::vector<Json> out;
        for (const Json& l : lines_)
            if (l["layer"] == name && visible(l)) out.push_back(l);
        return out;
    }

    // Whether a visible non-empty text drawn after `path` has its centre on it.
    bool has_text_over(const std::string& path) const {
        bool after = false;
        ScreenRect under;
        for (const Json& l : lines_) {
            if (!after) {
                if (l["path"] == path && l.contains("rect")) {
                    after = true;
                    under = ScreenRect::of(l["rect"]);
                    if (l.contains("text") && !l["text"].get<std::string>().empty() && visible(l))
                        return true;
                }
                continue;
            }
            if (!l.contains("text") || l["text"].get<std::string>().empty() || !visible(l)) continue;
            const ScreenRect r = ScreenRect::of(l["rect"]);
            if (under.contains(r.centre_x(), r.centre_y())) return true;
        }
        return false;
    }

  private:
    std::vector<Json> lines_;
};

}  // namespace test_support
