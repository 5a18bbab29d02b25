// figure-sheet: draws a rig at a few moments of its animations as one SVG.
//
//   figure-sheet --rig hero [--skin knight | --all-skins] [--animation run]...
//                [--frames 6] [--scale 200] [--view x0 y0 x1 y1]
//                [--content DIR] --out sheet.svg
//
// Without --animation every animation of the rig gets a row; --all-skins
// instead gives every skin a row (the rig's own look first), showing the
// first --animation, or the rest pose. tools/figure_sheet.sh turns the SVG
// into a PNG.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/figures/rig_reader.h"
#include "game/app/command_line.h"
#include "tools/figure_sheet/sheet.h"

namespace {

// What parse fills in and main reads. The initial values are the defaults of options that were not
// given; an empty skin means the rig's own look, and empty animations mean all of them or, with
// all_skins, the rest pose.
struct Arguments {
    std::filesystem::path content = QUILLON_CONTENT_DIR;
    std::string rig;
    std::string skin;
    bool all_skins = false;
    std::vector<std::string> animations;
    int frames = 6;
    figure_sheet::SheetOptions options;
    std::filesystem::path out;
};

constexpr int kUsage = 2;  // the exit status of a wrong command line

// The float conversion alone would let "inf" and "nan" through, and they would spread into every
// coordinate of the sheet. The error carries the option's name, so the message says which one was
// wrong.
float finite_number(const std::string& name, const std::string& text) {
    float value = 0.0f;
    if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
        throw CLI::ValidationError(name, "\"" + text + "\" is not a number");
    return value;
}

// Reads the command line into `args`; the status to end with when the
// program is not to go on.
std::optional<int> parse(int argc, char** argv, Arguments& args) {
    Quillon::CommandLine line("figure-sheet",
                              "Draws a rig at a few moments of its animations as one SVG\n"
                              "(tools/figure_sheet.sh turns it into a PNG).");
    CLI::App& app = line.app();
    app.add_option("--rig", args.rig, "the rig, content/figures/NAME.json")->type_name("NAME")->required();
    // The pointer is kept so that --all-skins can exclude this option; giving both is then an
    // error of the command line.
    CLI::Option* skin = app.add_option("--skin", args.skin, "draws the rig in this skin")->type_name("NAME");
    app.add_flag("--all-skins", args.all_skins,
                 "gives every skin a row instead (the rig's own look first), showing\n"
                 "the first --animation, or the rest pose")
        ->excludes(skin);
    // Each use takes exactly one name, so a word after it is not swallowed as another animation,
    // and TakeAll gathers the repeated uses in the order given.
    app.add_option("--animation", args.animations,
                   "an animation to draw (the option may be given again); without it\n"
                   "every animation of the rig gets a row")
        ->type_name("NAME")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    line.add_count("--frames", args.frames, 1,
                   "moments drawn from each animation's start to its end (default 6)");
    // Taken as text so that finite_number can refuse it. Zero would shrink the drawing to nothing
    // and a negative scale would turn it over.
    app.add_option_function<std::string>(
           "--scale",
           [&args](const std::string& text) {
               args.options.pixels_per_unit = finite_number("--scale", text);
               if (args.options.pixels_per_unit <= 0.0f)
                   throw CLI::ValidationError("--scale", "must be above 0");
           },
           "pixels per unit of the rig (default 200)")
        ->type_name("PIXELS_PER_UNIT");
    app.add_option_function<std::vector<std::string>>(
           "--view",
           [&args](const std::vector<std::string>& corners) {
               // Checked before the corners are indexed below.
               if (corners.size() != 4)
                   throw CLI::ValidationError("--view", "needs four numbers, X0 Y0 X1 Y1");
               const float x0 = finite_number("--view", corners[0]), y0 = finite_number("--view", corners[1]);
               const float x1 = finite_number("--view", corners[2]), y1 = finite_number("--view", corners[3]);
               // Equal corners are refused as well, since the cell's size is their difference
               // times the scale.
               if (x1 <= x0 || y1 <= y0) throw CLI::ValidationError("--view", "needs X0 < X1 and Y0 < Y1");
               args.options.view = figure_sheet::ViewBox{{x0, y0}, {x1, y1}};
           },
           "the part of the rig's space drawn in every cell; without it each\n"
           "cell is fitted to the drawings")
        ->type_name("X0 Y0 X1 Y1")
        ->expected(4)
        ->allow_extra_args(false);
    line.add_content(args.content);
    app.add_option_function<std::string>(
           "--out", [&args](const std::string& file) { args.out = file; }, "the SVG written")
        ->type_name("FILE.svg")
        ->required();
    return line.parse_or_end(argc, argv, kUsage);
}

// Always two decimals, so 0.5 becomes "0.50" and the labels along a row line up in form.
std::string format_time(float seconds) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << seconds;
    return text.str();
}

// `frames` moments from the start to the end of the animation.
std::vector<figure_sheet::SheetCell> animation_row(const engine::RigAnimation& animation, int frames,
                                                   const engine::RigSkin* skin, const std::string& prefix) {
    std::vector<figure_sheet::SheetCell> row;
    for (int f = 0; f < frames; ++f) {
        // Both ends are included: six frames of a one-second animation fall at 0, 0.2, 0.4, 0.6,
        // 0.8 and 1. A single frame takes the start, which also avoids dividing by zero.
        const float time =
            frames == 1 ? 0.0f : animation.duration * static_cast<float>(f) / static_cast<float>(frames - 1);
        // The cell holds the address of the animation and the skin pointer, so the rig has to
        // outlive the rows.
        row.push_back({prefix + animation.name + " " + format_time(time), &animation, time, skin});
    }
    return row;
}

}  // namespace

// Ends with the parser's status when there is one, with 1 when something cannot be read, found or
// written, and with 0 for a complete sheet. Names are looked up before anything is drawn, so a
// misspelt one leaves an existing output file untouched.
int main(int argc, char** argv) {
    Arguments args;
    if (const std::optional<int> status = parse(argc, argv, args)) return *status;
    const std::filesystem::path rig_path = args.content / "figures" / (args.rig + ".json");
    std::ifstream in(rig_path);
    if (!in) {
        std::cerr << "figure-sheet: cannot read " << rig_path << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const engine::RigReadResult read =
        engine::read_rig(text.str(), "figures/" + args.rig + ".json", args.rig);
    // Printed before the result is tested, so the reasons are on the screen when the run stops
    // here.
    for (const std::string& error : read.errors) std::cerr << error << "\n";
    if (!read.ok()) return 1;
    // The animation and skin pointers gathered below point into this rig, so `read` must stay
    // alive and unchanged until the sheet is rendered.
    const engine::Rig& rig = read.rig;

    std::vector<const engine::RigAnimation*> animations;
    for (const std::string& name : args.animations) {
        const engine::RigAnimation* animation = rig.find_animation(name);
        if (animation == nullptr) {
            std::cerr << "figure-sheet: rig \"" << args.rig << "\" has no animation \"" << name << "\"\n";
            return 1;
        }
        animations.push_back(animation);
    }
    // With --all-skins the list is left empty on purpose: that is what selects the rest pose
    // further down.
    if (animations.empty() && !args.all_skins) {
        for (const engine::RigAnimation& animation : rig.animations) animations.push_back(&animation);
    }

    std::vector<std::vector<figure_sheet::SheetCell>> rows;
    if (args.all_skins) {
        // The null entry stands for the rig without a skin and comes first, so its look heads the
        // sheet.
        std::vector<const engine::RigSkin*> skins{nullptr};
        for (const engine::RigSkin& skin : rig.skins) skins.push_back(&skin);
        for (const engine::RigSkin* skin : skins) {
            const std::string prefix = skin == nullptr ? "(rig) " : skin->name + " ";
            // A cell without an animation is posed from no samples, which gives the rest pose.
            // Otherwise only the first animation is used, even if more were named.
            if (animations.empty())
                rows.push_back({{prefix + "rest", nullptr, 0.0f, skin}});
            else
                rows.push_back(animation_row(*animations.front(), args.frames, skin, prefix));
        }
        // One drawing per skin reads best side by side.
        if (animations.empty() || args.frames == 1) {
            // Each row has exactly one cell here, so taking the front loses nothing. A rig with
            // three skins goes from four rows of one cell to one row of four.
            std::vector<figure_sheet::SheetCell> side_by_side;
            for (const auto& row : rows) side_by_side.push_back(row.front());
            rows = {side_by_side};
        }
    } else {
        const engine::RigSkin* skin = nullptr;
        // The lookup runs only when a skin was named, so a null result inside this condition means
        // an unknown name and not the rig's own look.
        if (!args.skin.empty() && (skin = rig.find_skin(args.skin)) == nullptr) {
            std::cerr << "figure-sheet: rig \"" << args.rig << "\" has no skin \"" << args.skin << "\"\n";
            return 1;
        }
        for (const engine::RigAnimation* animation : animations)
            rows.push_back(animation_row(*animation, args.frames, skin, ""));
    }

    // Gathers its errors while the sheet is rendered, so they can be read only after render_sheet.
    figure_sheet::SpriteFolder sprites(args.content / "sprites");
    const std::string sheet = figure_sheet::render_sheet(rig, rows, sprites, args.options);
    // A sheet with holes would mislead whoever looks at it, so missing pictures fail the run.
    for (const auto& [name, error] : sprites.errors())
        std::cerr << "figure-sheet: sprite " << name << ": " << error << "\n";
    // The sheet is written even when sprites are missing, so the rest can still be looked at; the
    // exit status tells the two cases apart.
    std::ofstream out(args.out);
    out << sheet;
    // Tested after the write, so a file that could not be opened is caught here too.
    if (!out) {
        std::cerr << "figure-sheet: cannot write " << args.out << "\n";
        return 1;
    }
    return sprites.errors().empty() ? 0 : 1;
}
