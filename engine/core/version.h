#pragma once

#include <string_view>

namespace engine {

// The engine's version text, as shown in developer logs and about panels.
inline constexpr std::string_view kEngineVersion = "0.1.0";

}  // namespace engine
