// The page's replacements for emscripten's library, linked with --js-library.
mergeInto(LibraryManager.library, {
  // SDL draws at this many pixels a CSS pixel. A phone's 3 would give a
  // backing store of 2532 x 1170 in landscape. Every pixel of the game's
  // 16:9 picture is filled several times a frame (the scene, its panels, the
  // water), and that filling is what a frame's time goes on, not the game's
  // own work: the ratio is held so that the picture is at most 1280 x 720
  // pixels (and the whole canvas at most the art's 1920 x 1080), and the
  // browser scales it up.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    if (typeof document == 'undefined' || !Module.canvas) return ratio;
    var box = Module.canvas.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return ratio;
    var picture = Math.min(box.width / 16, box.height / 9);
    // A hair under, so that rounding never gives one pixel more.
    return Math.min(ratio, (1920 - 0.01) / box.width, (1080 - 0.01) / box.height,
      (1280 - 0.01) / (16 * picture), (720 - 0.01) / (9 * picture));
  },
});
