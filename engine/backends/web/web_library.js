// The page's half of the browser backend: the canvas 2D drawing, Web Audio
// and localStorage behind the C functions of web_bridge.h.

mergeInto(LibraryManager.library, {
  $QuillonPage: {
    canvas: null,
    ctx: null,
    frame: 0,
    // Made by setup() (a library object holds plain values only):
    // pictures: sprite name -> {state: 'loading'|'ready'|'broken', image};
    // rasters: rasterised (and tinted) pictures, key -> {bitmap, used};
    // widths: measured texts; buffers: audio buffers by clip name.
    pictures: null,
    rasters: null,
    widths: null,
    font: '"WenQuanYi Micro Hei", "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", "Hiragino Sans GB", sans-serif',
    audio: null,
    buffers: null,
    music: null,       // the music slot's playing source
    pendingMusic: null, // music asked for before the first tap let sound start
    firstFrame: null,
    soundAllowed: false, // a tap or key has let the page make sound
    // Why the game rests: the page hidden, the phone turned on its side.
    // While any holds, the game clock stands and the sound is suspended.
    rest: null,

    setup: function () {
      if (QuillonPage.canvas) return;
      QuillonPage.pictures = new Map();
      QuillonPage.rasters = new Map();
      QuillonPage.widths = new Map();
      QuillonPage.buffers = new Map();
      QuillonPage.rest = { hidden: false, turned: false };
      // For the page's own handlers (the turned phone): a reason to rest, on or off.
      Module['quillonRest'] = QuillonPage.setRest;
      const canvas = Module['canvas'] || document.getElementById('canvas');
      QuillonPage.canvas = canvas;
      QuillonPage.ctx = canvas.getContext('2d', { alpha: false });
      // For the page's test API: what the sound is doing.
      Module['quillonAudio'] = function () {
        return {
          context: QuillonPage.audio ? QuillonPage.audio.state : 'none',
          clips: Array.from(QuillonPage.buffers.keys()),
          music: QuillonPage.music !== null,
          pendingMusic: QuillonPage.pendingMusic !== null,
        };
      };
    },
    rgba: function (ptr) {
      const c = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 4);
      const byte = (v) => Math.round(Math.min(Math.max(v, 0), 1) * 255);
      return 'rgba(' + byte(c[0]) + ',' + byte(c[1]) + ',' + byte(c[2]) + ',' + Math.min(Math.max(c[3], 0), 1) + ')';
    },
    // Eight steps per doubling, so a picture shown at a slightly other size
    // reuses its raster and a growing one makes a handful.
    bucket: function (pixels) {
      if (!(pixels > 1)) return 1;
      return Math.min(4096, Math.ceil(Math.pow(2, Math.ceil(Math.log2(pixels) * 8 - 1e-6) / 8) - 1e-6));
    },
    picture: function (name) {
      let entry = QuillonPage.pictures.get(name);
      if (entry) return entry;
      entry = { state: 'loading', image: null };
      QuillonPage.pictures.set(name, entry);
      let bytes;
      try {
        bytes = FS.readFile('/content/sprites/' + name + '.svg');
      } catch (e) {
        // Its pack may still be on its way (the page fetches the content in
        // packs): the picture is asked for and tried again once it is in.
        const content = Module['quillonContent'];
        const coming = content ? content.sprite(name) : null;
        if (coming) {
          coming.then(() => QuillonPage.pictures.delete(name), () => QuillonPage.pictures.delete(name));
          return entry;
        }
        entry.state = 'broken';
        console.warn('quillon: no sprite file for "' + name + '"');
        return entry;
      }
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      const image = new Image();
      image.onload = () => { entry.state = 'ready'; entry.image = image; };
      image.onerror = () => { entry.state = 'broken'; console.warn('quillon: sprite "' + name + '" cannot be read'); };
      image.src = url;
      return entry;
    },
    raster: function (name, width, height, tint) {
      const key = name + '|' + width + 'x' + height + '|' + tint;
      let entry = QuillonPage.rasters.get(key);
      if (entry) { entry.used = QuillonPage.frame; return entry.bitmap; }
      const picture = QuillonPage.picture(name);
      if (picture.state !== 'ready') return null;
      const bitmap = document.createElement('canvas');
      bitmap.width = width;
      bitmap.height = height;
      const g = bitmap.getContext('2d');
      g.drawImage(picture.image, 0, 0, width, height);
      if (tint !== 'rgb(255,255,255)') {
        // Multiply the colours, then keep the picture's own coverage.
        g.globalCompositeOperation = 'multiply';
        g.fillStyle = tint;
        g.fillRect(0, 0, width, height);
        g.globalCompositeOperation = 'destination-in';
        g.drawImage(picture.image, 0, 0, width, height);
      }
      QuillonPage.rasters.set(key, { bitmap: bitmap, used: QuillonPage.frame });
      return bitmap;
    },
    path: function (ptr, count, stride) {
      const ctx = QuillonPage.ctx;
      const p = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * stride);
      ctx.beginPath();
      ctx.moveTo(p[0], p[1]);
      for (let i = 1; i < count; ++i) ctx.lineTo(p[i * stride], p[i * stride + 1]);
      ctx.closePath();
    },
    startAudio: function () {
      QuillonPage.setup();
      if (!QuillonPage.audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        QuillonPage.audio = new Context();
      }
      return QuillonPage.audio;
    },
    resting: function () {
      return QuillonPage.rest.hidden || QuillonPage.rest.turned;
    },
    // The game rests, or plays again, for `reason` ('hidden' or 'turned'):
    // its clock stands and the audio context is suspended until no reason
    // is left, then both go on where they were.
    setRest: function (reason, on) {
      QuillonPage.setup();
      const was = QuillonPage.resting();
      QuillonPage.rest[reason] = !!on;
      const now = QuillonPage.resting();
      if (now === was) return;
      if (Module['_quillon_web_resting']) Module['_quillon_web_resting'](now ? 1 : 0);
      const audio = QuillonPage.audio;
      if (now) {
        if (audio && audio.state === 'running') audio.suspend();
      } else if (QuillonPage.soundAllowed) {
        QuillonPage.resumeAudio();
      }
    },
    // The first tap lets the page make sound; music asked for before it starts then.
    resumeAudio: function () {
      QuillonPage.soundAllowed = true;
      const audio = QuillonPage.startAudio();
      if (!audio) return;
      // A resting game stays quiet; the end of the rest resumes the sound.
      if (QuillonPage.resting()) return;
      const pending = QuillonPage.pendingMusic;
      QuillonPage.pendingMusic = null;
      audio.resume().then(() => { if (pending && !QuillonPage.music) QuillonPage.playMusic(pending); });
    },
    buffer: function (name, ptr, count, rate, channels) {
      let buffer = QuillonPage.buffers.get(name);
      if (buffer || count <= 0 || channels <= 0) return buffer || null;
      const audio = QuillonPage.audio;
      const frames = Math.floor(count / channels);
      buffer = audio.createBuffer(channels, frames, rate);
      const samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + frames * channels);
      for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c];
      }
      QuillonPage.buffers.set(name, buffer);
      return buffer;
    },
    source: function (buffer, volume, loop) {
      const audio = QuillonPage.audio;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      const gain = audio.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(audio.destination);
      source.start();
      return source;
    },
    playMusic: function (music) {
      QuillonPage.stopMusic();
      QuillonPage.music = QuillonPage.source(music.buffer, music.volume, music.loop);
    },
    stopMusic: function () {
      if (QuillonPage.music) {
        try { QuillonPage.music.stop(); } catch (e) { /* already ended */ }
        QuillonPage.music = null;
      }
    },
  },

  quillon_canvas_prepare__deps: ['$QuillonPage'],
  quillon_canvas_prepare: function (size) {
    QuillonPage.setup();
    const canvas = QuillonPage.canvas;
    const density = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * density));
    const height = Math.max(1, Math.round(canvas.clientHeight * density));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    HEAPF32[size >> 2] = width;
    HEAPF32[(size >> 2) + 1] = height;
    // The screen's safe-area insets, as the page measures them in CSS pixels.
    const insets = window.quillonSafeInsets ? window.quillonSafeInsets() : null;
    const sides = ['top', 'right', 'bottom', 'left'];
    for (let i = 0; i < 4; ++i) {
      const css = insets ? Number(insets[sides[i]]) : 0;
      HEAPF32[(size >> 2) + 2 + i] = (css > 0 ? css : 0) * (i % 2 ? width / Math.max(canvas.clientWidth, 1) : height / Math.max(canvas.clientHeight, 1));
    }
  },

  quillon_canvas_begin__deps: ['$QuillonPage'],
  quillon_canvas_begin: function (clear, viewport, background) {
    const ctx = QuillonPage.ctx;
    const v = HEAPF32.subarray(viewport >> 2, (viewport >> 2) + 4);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = QuillonPage.rgba(clear);
    ctx.fillRect(0, 0, QuillonPage.canvas.width, QuillonPage.canvas.height);
    ctx.fillStyle = QuillonPage.rgba(background);
    ctx.fillRect(v[0], v[1], v[2], v[3]);
    ctx.save();
    // Nothing of the game spills into the bars.
    ctx.beginPath();
    ctx.rect(v[0], v[1], v[2], v[3]);
    ctx.clip();
  },

  quillon_canvas_fill__deps: ['$QuillonPage'],
  quillon_canvas_fill: function (points, count, color) {
    const ctx = QuillonPage.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = QuillonPage.rgba(color);
    QuillonPage.path(points, count, 2);
    ctx.fill();
  },

  quillon_canvas_sprite__deps: ['$QuillonPage'],
  quillon_canvas_sprite: function (sprite, corners, count, raster, color) {
    if (count < 3) return;
    const c = HEAPF32.subarray(color >> 2, (color >> 2) + 4);
    if (!(c[3] > 0)) return;
    const r = HEAPF32.subarray(raster >> 2, (raster >> 2) + 2);
    const width = QuillonPage.bucket(r[0]);
    const height = QuillonPage.bucket(r[1]);
    const byte = (v) => Math.round(Math.min(Math.max(v, 0), 1) * 255);
    const tint = 'rgb(' + byte(c[0]) + ',' + byte(c[1]) + ',' + byte(c[2]) + ')';
    const bitmap = QuillonPage.raster(UTF8ToString(sprite), width, height, tint);
    if (!bitmap) return;
    const p = HEAPF32.subarray(corners >> 2, (corners >> 2) + count * 4);
    // The affine that takes the bitmap's pixels to the canvas, from the
    // first corner and two others that span the picture.
    let m = null;
    for (let i = 1; i + 1 < count && !m; ++i) {
      const du1 = (p[i * 4 + 2] - p[2]) * width, dv1 = (p[i * 4 + 3] - p[3]) * height;
      const du2 = (p[(i + 1) * 4 + 2] - p[2]) * width, dv2 = (p[(i + 1) * 4 + 3] - p[3]) * height;
      const det = du1 * dv2 - du2 * dv1;
      if (Math.abs(det) < 1e-6) continue;
      const dx1 = p[i * 4] - p[0], dy1 = p[i * 4 + 1] - p[1];
      const dx2 = p[(i + 1) * 4] - p[0], dy2 = p[(i + 1) * 4 + 1] - p[1];
      const a = (dx1 * dv2 - dx2 * dv1) / det, cx = (dx2 * du1 - dx1 * du2) / det;
      const b = (dy1 * dv2 - dy2 * dv1) / det, d = (dy2 * du1 - dy1 * du2) / det;
      const u0 = p[2] * width, v0 = p[3] * height;
      m = [a, b, cx, d, p[0] - a * u0 - cx * v0, p[1] - b * u0 - d * v0];
    }
    if (!m) return;
    const ctx = QuillonPage.ctx;
    // A quad that shows the whole picture needs no clip; any other shape
    // (a tile, a slice, a fill) shows only its part.
    let whole = count === 4;
    for (let i = 0; i < count && whole; ++i) {
      const u = p[i * 4 + 2], v = p[i * 4 + 3];
      whole = (Math.abs(u) < 1e-4 || Math.abs(u - 1) < 1e-4) && (Math.abs(v) < 1e-4 || Math.abs(v - 1) < 1e-4);
    }
    if (!whole) {
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      QuillonPage.path(corners, count, 4);
      ctx.clip();
    }
    ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    ctx.globalAlpha = Math.min(c[3], 1);
    ctx.drawImage(bitmap, 0, 0);
    ctx.globalAlpha = 1;
    if (!whole) ctx.restore();
  },

  quillon_text_width__deps: ['$QuillonPage'],
  quillon_text_width: function (text, pixels) {
    QuillonPage.setup();
    const s = UTF8ToString(text);
    const key = pixels + '|' + s;
    let width = QuillonPage.widths.get(key);
    if (width === undefined) {
      const ctx = QuillonPage.ctx;
      ctx.font = pixels + 'px ' + QuillonPage.font;
      width = ctx.measureText(s).width;
      if (QuillonPage.widths.size > 20000) QuillonPage.widths.clear();
      QuillonPage.widths.set(key, width);
    }
    return width;
  },

  quillon_canvas_text__deps: ['$QuillonPage'],
  quillon_canvas_text: function (text, at, pixels, color, outline, box) {
    const ctx = QuillonPage.ctx;
    const m = HEAPF32.subarray(box >> 2, (box >> 2) + 6);
    const p = HEAPF32.subarray(at >> 2, (at >> 2) + 2);
    const c = HEAPF32.subarray(color >> 2, (color >> 2) + 4);
    const s = UTF8ToString(text);
    ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    ctx.globalAlpha = 1;
    ctx.font = pixels + 'px ' + QuillonPage.font;
    ctx.textBaseline = 'top';
    ctx.textAlign = 'left';
    if (outline) {
      ctx.lineJoin = 'round';
      ctx.lineWidth = 2 * Math.max(1, pixels / 9);
      ctx.strokeStyle = 'rgba(40,26,18,' + Math.min(Math.max(c[3], 0), 1) + ')';
      ctx.strokeText(s, p[0], p[1]);
    }
    ctx.fillStyle = QuillonPage.rgba(color);
    ctx.fillText(s, p[0], p[1]);
  },

  quillon_canvas_end__deps: ['$QuillonPage'],
  quillon_canvas_end: function () {
    QuillonPage.ctx.restore();
    QuillonPage.frame += 1;
    if (QuillonPage.firstFrame === null) {
      QuillonPage.firstFrame = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame'](QuillonPage.firstFrame);
    }
    // Rasters unused for five seconds or so are let go.
    if (QuillonPage.frame % 60 === 0) {
      QuillonPage.rasters.forEach(function (entry, key) {
        if (QuillonPage.frame - entry.used > 300) QuillonPage.rasters.delete(key);
      });
    }
  },

  quillon_audio_play__deps: ['$QuillonPage'],
  quillon_audio_play: function (clip, samples, count, rate, channels, volume, music, loop) {
    const audio = QuillonPage.startAudio();
    if (!audio) return;
    const buffer = QuillonPage.buffer(UTF8ToString(clip), samples, count, rate, channels);
    if (!buffer) return;
    if (music) {
      const wanted = { buffer: buffer, volume: volume, loop: !!loop };
      if (audio.state !== 'running') {
        QuillonPage.stopMusic();
        QuillonPage.pendingMusic = wanted;
        return;
      }
      QuillonPage.playMusic(wanted);
      return;
    }
    // A sound asked for while the page may not play yet would only come
    // late; it is left out.
    if (audio.state === 'running') QuillonPage.source(buffer, volume, false);
  },

  quillon_audio_stop_music__deps: ['$QuillonPage'],
  quillon_audio_stop_music: function () {
    QuillonPage.pendingMusic = null;
    QuillonPage.stopMusic();
  },

  // Pointer events (mouse, pen, the first finger) to
  // _quillon_web_pointer(kind, x, y): 0 press, 1 move, 2 release, in canvas
  // pixels. The page neither scrolls, zooms nor opens a menu under them.
  quillon_input_attach__deps: ['$QuillonPage'],
  quillon_input_attach: function () {
    QuillonPage.setup();
    const canvas = QuillonPage.canvas;
    let active = null;
    const send = (kind, event) => {
      const rect = canvas.getBoundingClientRect();
      const x = (event.clientX - rect.left) * (canvas.width / Math.max(rect.width, 1));
      const y = (event.clientY - rect.top) * (canvas.height / Math.max(rect.height, 1));
      Module['_quillon_web_pointer'](kind, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      QuillonPage.resumeAudio();
      if (active !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
      active = event.pointerId;
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* not capturable: fine */ }
      send(0, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (event.pointerId === active) { event.preventDefault(); send(1, event); }
    });
    const end = (event) => {
      if (event.pointerId !== active) return;
      event.preventDefault();
      active = null;
      send(2, event);
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    for (const name of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
      canvas.addEventListener(name, (event) => event.preventDefault(), { passive: false });
    }
    window.addEventListener('keydown', () => QuillonPage.resumeAudio(), { once: true });
    // Back, as on a phone: the page keeps one history entry of its own, so the
    // browser's back gesture or button comes here (and the entry is put back)
    // instead of leaving the game. Esc and Backspace do the same.
    const trap = () => history.pushState({ quillon: true }, '');
    if (!(history.state && history.state.quillon)) trap();
    window.addEventListener('popstate', () => {
      Module['_quillon_web_back']();
      trap();
    });
    window.addEventListener('keydown', (event) => {
      if ((event.key === 'Escape' || event.key === 'Backspace') && !event.repeat) {
        event.preventDefault();
        Module['_quillon_web_back']();
      }
    });
    // A hidden page rests: its clock stands and its sound is suspended.
    document.addEventListener('visibilitychange', () => QuillonPage.setRest('hidden', document.hidden));
    if (document.hidden) QuillonPage.setRest('hidden', true);
  },

  // Whether the content of a scene is in the file system; when it is not,
  // the page's loader fetches it (and shows that it does) and says yes once
  // it has been written. A page without the loader has all its content.
  quillon_content_ready: function (scene) {
    const content = Module['quillonContent'];
    return !content || content.ready(UTF8ToString(scene)) ? 1 : 0;
  },

  quillon_storage_get: function (key) {
    let value = null;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      value = null;
    }
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
  },

  quillon_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  quillon_storage_remove: function (key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
      /* storage switched off: nothing kept to remove */
    }
  },
});
