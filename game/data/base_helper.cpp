/*
 * Answers whether a name table holds nothing at all and draws random names from its lists.
 */
#include "game/data/base_helper.h"

#include "engine/core/random.h"

namespace Quillon {

namespace {
struct AllEmpty {
    // One list with a name turns this false for good.
    bool empty = true;
    void operator()(std::string_view, const std::vector<std::string>& list) { empty = empty && list.empty(); }
};
}  // namespace

void BaseHelper::check_date_matching_degree() {
    not_implemented("check_date_matching_degree");
}

bool BaseHelper::empty() const {
    AllEmpty probe;
    const_cast<BaseHelper*>(this)->visit_fields(probe);  // the probe only reads
    return probe.empty;
}

std::string random_name(const std::vector<std::string>& names, engine::Random& random) {
    if (names.empty()) return {};
    // The upper bound must be exclusive: three names give index 0, 1 or 2.
    return names[static_cast<std::size_t>(random.range(0, static_cast<int>(names.size())))];
}

}  // namespace Quillon
