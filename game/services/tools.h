#pragma once

#include <memory>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/services/change_type.h"

namespace engine {
class World;
}

namespace Quillon {

// Counts a whole number from a start to a target over a duration and shows
// it as a percentage on a text, and optionally as value / maxNum on an
// image's fill. One count at a time: a new ChangeTo replaces the running one.
//
// The owner of the display advances it once per frame. UpdateText() takes
// the frame's scaled time step from the world of the text (or else the
// image) the count shows on; UpdateText(delta) takes it from the caller, which
// is how a count with neither a text nor an image is driven.
class Tools {
  public:
    static Tools& Instance();
    // Tests only: forget the shared instance and its running count.
    static void reset_instance_for_tests();

    void ChangeTo(int startNum, int targetNum, float duration, int maxNum, engine::Text* currText,
                  engine::Image* currImage);
    void UpdateText();
    void UpdateText(float delta);
    bool StartChange() const { return isStartChange; }
    // An optional sign followed by any number of digits (none included).
    static bool IsInt(std::string_view value);

    ChangeType changeType = ChangeType::Linear;
    int startNum = 0;
    int targetNum = 0;
    int currTime = 0;  // the value last shown
    float duration = 0.0f;
    float time = 0.0f;
    bool isStartChange = false;
    std::unique_ptr<ChangeTypeBase> changeText;
    engine::Ref<engine::Text> currText;
    engine::Ref<engine::Image> currImage;
    int maxNum = 0;
    float currStep = 0.0f;  // unused

  private:
    Tools() = default;
    engine::World* display_world() const;
    void show(int value, float fill_value) const;
};

}  // namespace Quillon
