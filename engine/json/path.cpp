/*
 * Builds the text saying where in a JSON document a problem lies; each step returns a changed
 * copy, so one parent path can serve many children.
 */
#include "engine/json/path.h"

namespace engine::json {
namespace {

// The ": " goes only between two non-empty parts, so a missing file or path leaves no stray
// separator.
std::string joined(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    return std::string(first) + ": " + std::string(second);
}

}  // namespace

Path Path::scope(std::string label) {
    Path path;
    path.scope_ = std::move(label);
    return path;
}

Path Path::member(std::string_view name) const {
    Path path = *this;
    if (!path.members_.empty()) path.members_ += '.';
    path.members_ += name;
    return path;
}

Path Path::operator[](std::size_t index) const {
    Path path = *this;
    path.members_ += "[" + std::to_string(index) + "]";
    return path;
}

Path Path::named(std::string_view name) const {
    if (name.empty()) return *this;
    // The label goes on the innermost text there is: "parts[2]" becomes "parts[2] (arm)", while a
    // path without members has its scope labelled.
    Path path = *this;
    (path.members_.empty() ? path.scope_ : path.members_) += " (" + std::string(name) + ")";
    return path;
}

std::string Path::text() const {
    return joined(scope_, members_);
}

ReadError::ReadError(std::string_view file, const Path& path, std::string_view problem)
    : std::runtime_error(joined(joined(file, path.text()), problem)) {}

}  // namespace engine::json
