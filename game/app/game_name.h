#pragma once

namespace Quillon {

// The name players see: the window's and the page's title and the start
// screen's logo (content/scenes/start.json) say it.
inline constexpr const char* kGameName = "千力小骑士";

}  // namespace Quillon
