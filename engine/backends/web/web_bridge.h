#pragma once

// The page's side of the browser backend (web_library.js), as C functions.
// Colours are straight RGBA in [0, 1]; positions are canvas pixels (origin
// top left, y down); strings are UTF-8.
extern "C" {

// Sizes the canvas's backing store to its shown size times the screen's
// pixel density and writes that size (width, height) to `size`, followed by
// the page's safe-area insets (top, right, bottom, left) in those pixels.
void quillon_canvas_prepare(float* size);
// Starts a frame: the whole canvas in `clear`, the part the game fills (x, y,
// width, height) in `background`, drawing clipped to that part until the end.
void quillon_canvas_begin(const float* clear, const float* shown, const float* background);
// A polygon (x, y pairs; a fan about its first corner) filled with `color`.
void quillon_canvas_fill(const float* points, int count, const float* color);
// The sprite's picture over a polygon of `count` corners (x, y, u, v each),
// rasterised at about `raster` pixels (width, height), tinted by `color`.
// Pictures load in the background: one not loaded yet draws nothing.
void quillon_canvas_sprite(const char* sprite, const float* corners, int count, const float* raster,
                           const float* color);
// The width of `text` in the page's font at `pixels`.
float quillon_text_width(const char* text, float pixels);
// `text` with its top left corner at `at` of a box whose pixels reach the
// canvas through `box_to_canvas` (a, b, c, d, tx, ty); `outline` a dark rim.
void quillon_canvas_text(const char* text, const float* at, float pixels, const float* color, int outline,
                         const float* box_to_canvas);
// Ends the frame.
void quillon_canvas_end();

// One-shot (`music` 0) or the music slot's sound (`music` 1, looping if
// `loop`), from interleaved samples; the page keeps each clip's buffer by
// its name, so the samples are read once.
void quillon_audio_play(const char* clip, const float* samples, int count, int sample_rate, int channels,
                        float volume, int music, int loop);
void quillon_audio_stop_music();

// Sends the canvas's pointer events to quillon_web_pointer (the app's
// export) and lets the first tap or key start the sound.
void quillon_input_attach();

// 1 when the content `scene` needs is in the file system, else 0 (and the
// page fetches it): the world's scene gate.
int quillon_content_ready(const char* scene);

// localStorage. get: a copy to free() (null when there is no such entry);
// set: 1 when stored, 0 when the browser refused it.
char* quillon_storage_get(const char* key);
int quillon_storage_set(const char* key, const char* value);
void quillon_storage_remove(const char* key);
}
