// The level editor's solver, off the page's thread: it loads the editor's
// engine (quillon-editor-core, WebAssembly with the game's content) and
// answers each request with the game's checker's verdict and the solvers'
// figures for a level file's text (docs/editor.md). A request is
// {id, what: "check" | "analyse", text, depth}; the answer {id, result}.
// A line level's search goes one move deeper at a time: the figures of
// each shallower depth come first, as {id, result, partial: true}, as soon
// as they are known (result.solver.deeper: the search goes on).
'use strict';

// One answer from the engine `core` (an Emscripten module) for `request`,
// the content folder being `content`; `partial`, when given, is handed each
// first answer. Shared with the figures' node test.
function answer(core, request, content, partial) {
  const what = request.what === 'check' ? 'quillon_editor_check' : 'quillon_editor_analyse';
  const args = request.what === 'check' ? [request.text, content] : [request.text, content, request.depth || 3];
  const types = request.what === 'check' ? ['string', 'string'] : ['string', 'string', 'number'];
  core.onPartial = partial ? (text) => partial(JSON.parse(text)) : null;
  try {
    return JSON.parse(core.ccall(what, 'string', types, args));
  } finally {
    core.onPartial = null;
  }
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = { answer };
} else {
  const waiting = [];
  let ready = false;
  const reply = (request) => {
    let result;
    try {
      result = answer(self.Module, request, '/content', (early) => self.postMessage({ id: request.id, result: early, partial: true }));
    } catch (e) {
      result = { fault: String(e && e.message ? e.message : e) };
    }
    self.postMessage({ id: request.id, result });
  };
  self.Module = {
    onRuntimeInitialized() {
      ready = true;
      while (waiting.length) reply(waiting.shift());
      self.postMessage({ ready: true });
    },
    printErr(text) { console.error(text); },
  };
  let loading = false;
  // The page's first message is its map of built (content-hashed) file
  // names; the engine's script, wasm and data are loaded by theirs.
  const start = (assets) => {
    loading = true;
    const here = (name) => (assets['editor/' + name] || 'editor/' + name).replace(/^editor\//, '');
    self.Module.locateFile = (name, prefix) => prefix + here(name);
    self.importScripts(here('quillon-editor-core.js'));
  };
  self.onmessage = (event) => {
    if (event.data.assets) {
      if (!loading) start(event.data.assets);
    } else if (ready) {
      reply(event.data);
    } else {
      waiting.push(event.data);
    }
  };
}
