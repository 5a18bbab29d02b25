#include "engine/json/parse_text.h"

#include <vector>

namespace engine::json {
namespace {

// Follows the parser through the document, so that a fault the parser
// reports without a position can still be placed.
class PathTracker {
  public:
    bool on(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open_.push_back({false, {}, 0});
                break;
            case Json::parse_event_t::array_start:
                open_.push_back({true, {}, 0});
                break;
            case Json::parse_event_t::key:
                open_.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                open_.pop_back();
                value_read();
                break;
            case Json::parse_event_t::value:
                value_read();
                break;
        }
        return true;  // keep every value
    }

    // The place the parser had reached.
    Path path() const {
        Path path;
        for (const Container& container : open_) {
            if (container.array) {
                path = path[container.count];
            } else if (!container.key.empty()) {
                path = path.member(container.key);
            }
        }
        return path;
    }

  private:
    struct Container {
        bool array;
        std::string key;    // an object's latest member
        std::size_t count;  // an array's elements read so far
    };

    void value_read() {
        if (!open_.empty() && open_.back().array) ++open_.back().count;
    }

    std::vector<Container> open_;
};

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string parser_message(const Json::exception& fault) {
    const std::string what = fault.what();
    const std::size_t tag_end = what.find("] ");
    return tag_end == std::string::npos ? what : what.substr(tag_end + 2);
}

}  // namespace

Json parse_text(std::string_view text, std::string_view file) {
    PathTracker tracker;
    try {
        return Json::parse(text, [&tracker](int, Json::parse_event_t event, Json& parsed) {
            return tracker.on(event, parsed);
        });
    } catch (const Json::parse_error& fault) {
        throw ReadError(file, {}, "not valid JSON (" + parser_message(fault) + ")");
    } catch (const Json::exception& fault) {
        throw ReadError(file, tracker.path(), parser_message(fault));
    }
}

}  // namespace engine::json
