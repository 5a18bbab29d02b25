#include "tools/level_generator/generator.h"

namespace Quillon::generator {

Generated generate_occupation(const Json&, std::uint64_t, const GeneratorOptions&) {
    Generated out;
    out.why_none = "the default-mode generator is not built yet";
    return out;
}

}  // namespace Quillon::generator
