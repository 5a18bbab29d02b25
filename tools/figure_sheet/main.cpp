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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/figures/rig_reader.h"
#include "tools/figure_sheet/sheet.h"

namespace {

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

[[noreturn]] void usage(const std::string& problem) {
    std::cerr
        << "figure-sheet: " << problem
        << "\nusage: figure-sheet --rig NAME [--skin NAME | --all-skins] [--animation NAME]... [--frames N]"
           " [--scale PIXELS_PER_UNIT] [--view X0 Y0 X1 Y1] [--content DIR] --out FILE.svg\n";
    std::exit(2);
}

float to_float(const std::string& text) {
    try {
        return std::stof(text);
    } catch (const std::exception&) {
        usage("not a number: " + text);
    }
}

Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--content")
            args.content = value();
        else if (flag == "--rig")
            args.rig = value();
        else if (flag == "--skin")
            args.skin = value();
        else if (flag == "--all-skins")
            args.all_skins = true;
        else if (flag == "--animation")
            args.animations.push_back(value());
        else if (flag == "--frames")
            args.frames = static_cast<int>(to_float(value()));
        else if (flag == "--scale")
            args.options.pixels_per_unit = to_float(value());
        else if (flag == "--view") {
            const float x0 = to_float(value()), y0 = to_float(value());
            const float x1 = to_float(value()), y1 = to_float(value());
            if (x1 <= x0 || y1 <= y0) usage("--view needs X0 < X1 and Y0 < Y1");
            args.options.view = figure_sheet::ViewBox{{x0, y0}, {x1, y1}};
        } else if (flag == "--out")
            args.out = value();
        else
            usage("unknown option " + flag);
    }
    if (args.rig.empty()) usage("--rig is required");
    if (args.out.empty()) usage("--out is required");
    if (args.frames < 1) usage("--frames must be at least 1");
    if (args.options.pixels_per_unit <= 0.0f) usage("--scale must be above 0");
    return args;
}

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
        const float time =
            frames == 1 ? 0.0f : animation.duration * static_cast<float>(f) / static_cast<float>(frames - 1);
        row.push_back({prefix + animation.name + " " + format_time(time), &animation, time, skin});
    }
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments args = parse(argc, argv);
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
    for (const std::string& error : read.errors) std::cerr << error << "\n";
    if (!read.ok()) return 1;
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
    if (animations.empty() && !args.all_skins) {
        for (const engine::RigAnimation& animation : rig.animations) animations.push_back(&animation);
    }

    std::vector<std::vector<figure_sheet::SheetCell>> rows;
    if (args.all_skins) {
        std::vector<const engine::RigSkin*> skins{nullptr};
        for (const engine::RigSkin& skin : rig.skins) skins.push_back(&skin);
        for (const engine::RigSkin* skin : skins) {
            const std::string prefix = skin == nullptr ? "(rig) " : skin->name + " ";
            if (animations.empty())
                rows.push_back({{prefix + "rest", nullptr, 0.0f, skin}});
            else
                rows.push_back(animation_row(*animations.front(), args.frames, skin, prefix));
        }
        // One drawing per skin reads best side by side.
        if (animations.empty() || args.frames == 1) {
            std::vector<figure_sheet::SheetCell> side_by_side;
            for (const auto& row : rows) side_by_side.push_back(row.front());
            rows = {side_by_side};
        }
    } else {
        const engine::RigSkin* skin = nullptr;
        if (!args.skin.empty() && (skin = rig.find_skin(args.skin)) == nullptr) {
            std::cerr << "figure-sheet: rig \"" << args.rig << "\" has no skin \"" << args.skin << "\"\n";
            return 1;
        }
        for (const engine::RigAnimation* animation : animations)
            rows.push_back(animation_row(*animation, args.frames, skin, ""));
    }

    figure_sheet::SpriteFolder sprites(args.content / "sprites");
    const std::string sheet = figure_sheet::render_sheet(rig, rows, sprites, args.options);
    // A sheet with holes would mislead whoever looks at it, so missing pictures fail the run.
    for (const auto& [name, error] : sprites.errors())
        std::cerr << "figure-sheet: sprite " << name << ": " << error << "\n";
    std::ofstream out(args.out);
    out << sheet;
    if (!out) {
        std::cerr << "figure-sheet: cannot write " << args.out << "\n";
        return 1;
    }
    return sprites.errors().empty() ? 0 : 1;
}
