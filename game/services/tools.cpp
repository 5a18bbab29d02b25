/*
 * Advances one shared count frame by frame and writes it to a text and an image's fill. ChangeTo
 * stores the range and builds the curve object; UpdateText adds the time step, asks the curve for
 * the offset from startNum and hands the sum to show. The curve object exists only while
 * isStartChange is set, which is why both updates test that flag first.
 */
#include "game/services/tools.h"

#include <string>

#include "engine/world/world.h"

namespace Quillon {

namespace {
std::unique_ptr<Tools>& shared_tools() {
    static std::unique_ptr<Tools> tools;
    return tools;
}
}  // namespace

Tools& Tools::Instance() {
    auto& tools = shared_tools();
    if (!tools) tools.reset(new Tools());
    return *tools;
}

void Tools::reset_instance_for_tests() {
    shared_tools().reset();
}

void Tools::ChangeTo(int startNum_, int targetNum_, float duration_, int maxNum_, engine::Text* currText_,
                     engine::Image* currImage_) {
    startNum = startNum_;
    targetNum = targetNum_;
    duration = duration_;
    maxNum = maxNum_;
    currText = currText_;
    currImage = currImage_;
    currTime = startNum;
    time = 0.0f;
    isStartChange = true;
    changeText = make_change_type(changeType, startNum, targetNum, duration);
}

engine::World* Tools::display_world() const {
    if (const engine::Text* text = currText.get()) return &text->world();
    if (const engine::Image* image = currImage.get()) return &image->world();
    return nullptr;
}

void Tools::UpdateText() {
    if (!isStartChange) return;
    const engine::World* world = display_world();
    if (world == nullptr) return;
    UpdateText(world->clock().delta());
}

void Tools::UpdateText(float delta) {
    if (!isStartChange) return;
    time += delta;
    // A count with duration 0 ends here at its first update, before the curve would divide by the
    // duration.
    if (time >= duration) {
        startNum = targetNum;
        changeText.reset();
        time = 0.0f;
        isStartChange = false;
        show(targetNum, static_cast<float>(targetNum));
        return;
    }
    // A linear count from 20 to 80 over 2 seconds has, at 0.5 seconds, the offset 0.25 * 60 = 15
    // and so the value 35.
    const int value = startNum + changeText->ChangeText(time);
    // ChangeTo sets currTime to startNum without showing it, so text and fill keep their old
    // content until the whole number first changes.
    if (value == currTime) return;
    currTime = value;
    if (engine::World* world = display_world()) world->log().info(std::to_string(value));
    show(value, static_cast<float>(startNum) + changeText->changeText(time));
}

void Tools::show(int value, float fill_value) const {
    if (engine::Text* text = currText.get()) text->text = std::to_string(value) + "%";
    // A full value of 0 would divide by zero; such an image keeps its fill.
    if (engine::Image* image = currImage.get(); image != nullptr && maxNum != 0) {
        image->set_fill_amount(fill_value / static_cast<float>(maxNum));
    }
}

bool Tools::IsInt(std::string_view value) {
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace Quillon
