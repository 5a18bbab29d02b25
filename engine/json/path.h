#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine::json {

// Where a value stands in its document, from the root:
// "checkpoints[2].enemy.power". A path may open with a scope, a label for
// what holds the members that is not a member itself: a scene object's path
// ("map/b"), after which the members follow a ": " ("map/b: Sample.count").
class Path {
  public:
    Path() = default;
    // A path written out whole ("hero.start"), so that checks of a record
    // read earlier can name the member they refuse.
    Path(std::string members) : members_(std::move(members)) {}  // NOLINT: a path reads as its text
    Path(const char* members) : members_(members) {}             // NOLINT: a path reads as its text
    static Path scope(std::string label);

    Path member(std::string_view name) const;
    Path operator[](std::size_t index) const;
    // The same place with what it is called there: "checkpoints[2] (cage)".
    Path named(std::string_view name) const;

    bool empty() const { return scope_.empty() && members_.empty(); }
    std::string text() const;

  private:
    std::string scope_;
    std::string members_;
};

// A document that cannot be read, with where: "FILE: PATH: PROBLEM"; the
// file and the path are left out where they are empty.
class ReadError : public std::runtime_error {
  public:
    ReadError(std::string_view file, const Path& path, std::string_view problem);
};

}  // namespace engine::json
