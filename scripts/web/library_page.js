// The page's replacements for emscripten's library, linked with --js-library.
mergeInto(LibraryManager.library, {
  // SDL draws at this many pixels a CSS pixel. A phone's 3 would give a
  // backing store of 2532 x 1170 in landscape, more pixels than the art's
  // 1920 x 1080 hold and too many to fill sixty times a second: the ratio is
  // held so that the canvas is at most 1920 x 1080, and the browser scales
  // the picture up.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    if (typeof document == 'undefined' || !Module.canvas) return ratio;
    var box = Module.canvas.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return ratio;
    // A hair under, so that rounding never gives 1921.
    return Math.min(ratio, (1920 - 0.01) / box.width, (1080 - 0.01) / box.height);
  },
});
