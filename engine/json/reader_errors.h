#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// What the content readers (animator clips, sound recipes) throw inside
// themselves and turn into a result at their entry point: a message that
// names where in the document the problem is ("tracks[2].keys: ...").
struct ReaderError {
    std::string message;
};

[[noreturn]] inline void fail_reading(const std::string& where, const std::string& what) {
    throw ReaderError{where.empty() ? what : where + ": " + what};
}

inline std::string member_path(const std::string& where, std::string_view member) {
    return where.empty() ? std::string(member) : where + "." + std::string(member);
}

inline const nlohmann::json* optional_member(const nlohmann::json& object, std::string_view member) {
    auto it = object.find(member);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace engine
