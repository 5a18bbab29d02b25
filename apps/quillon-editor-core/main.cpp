// quillon-editor-core: the level editor's engine in WebAssembly. The
// editor's Web Worker (web/editor/solver_worker.js) hands it a level file's
// text and gets back, as JSON, the game's checker's verdict and the
// solvers' figures (tools/editor_core/level_analysis.h). Built twice: for
// the worker, with the content packaged at /content, and for node, reading
// the content folder from the disk (the figures' test, docs/editor.md).

#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "tools/editor_core/level_analysis.h"

// Hands a first answer to the script that asked (its `Module.onPartial`,
// when it set one) while the search goes on.
EM_JS(void, quillon_editor_partial, (const char* json), {
    if (Module.onPartial) Module.onPartial(UTF8ToString(json));
});

namespace {

std::string answer;

Quillon::editor::AnalysisOptions options_for(const char* content, int line_depth) {
    Quillon::editor::AnalysisOptions options;
    options.content_dir = content;
    options.scratch_dir = "/tmp/editor";
    options.line_depth = line_depth;
    return options;
}

template <class Work>
const char* answered(Work work) {
    try {
        answer = work().dump();
    } catch (const std::exception& e) {
        answer = engine::json::Json{{"fault", e.what()}}.dump();
    }
    return answer.c_str();
}

}  // namespace

extern "C" {

// The checker's verdict alone: quick, for every edit.
EMSCRIPTEN_KEEPALIVE const char* quillon_editor_check(const char* text, const char* content) {
    return answered([&] { return Quillon::editor::check_level(text, options_for(content, 1)); });
}

// The verdict and the solvers' figures; the line solver tries sequences of
// up to `line_depth` rope moves, and the answers at each shallower depth go
// to `Module.onPartial` as soon as they are known.
EMSCRIPTEN_KEEPALIVE const char* quillon_editor_analyse(const char* text, const char* content,
                                                        int line_depth) {
    return answered([&] {
        Quillon::editor::AnalysisOptions options = options_for(content, line_depth);
        options.on_partial = [](const engine::json::Json& early) {
            quillon_editor_partial(early.dump().c_str());
        };
        return Quillon::editor::analyse_level(text, options);
    });
}
}
