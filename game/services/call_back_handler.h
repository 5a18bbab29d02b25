#pragma once

#include <functional>

namespace Quillon {

// The reward callback of the advertising service: no parameters, no result.
using CallBackHandler = std::function<void()>;

}  // namespace Quillon
