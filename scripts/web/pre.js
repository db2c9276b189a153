// Runs before the game, inside biryani.js: the page's side of app/web.cpp.
//
// In a browser: the preference store lives in the browser's storage
// (IndexedDB) and is copied there after each save and when the page is
// hidden; the scene data arrives in packages, the menus' first and the others
// after the first frame; the browser's back button is the back key.
// Under node: the machine's folders are the game's, and every package is
// read before the game starts, so it runs as the native game does.
//
// build.sh writes biryaniPackages (the packages in load order) and
// biryaniSceneGroups (each scene's package) ahead of this file.

var biryaniUnderNode =
  typeof process == 'object' && typeof process.versions == 'object' &&
  typeof process.versions.node == 'string' && typeof window == 'undefined';

Module.preRun = Module.preRun || [];
Module.biryaniArrived = Module.biryaniArrived || {};

// The font comes in the first package, cut to the characters the game shows.
Module.preRun.push(function () {
  ENV.BIRYANI_FONT = '/biryani/fonts/DejaVuSans.ttf';
});

Module.locateFile = function (path, prefix) {
  if (prefix) return prefix + path;
  return biryaniUnderNode ? require('path').join(__dirname, path) : path;
};

// A package's loader ends by removing its run dependency: that is when its
// files are all in place.
Module.biryaniWatchPackages = function () {
  var remove = Module.removeRunDependency;
  if (!remove || remove.biryani) return;
  Module.removeRunDependency = function (id) {
    var found = /^datafile_(?:.*\/)?([^\/]+)\.data$/.exec(id);
    if (found) {
      Module.biryaniArrived[found[1]] = true;
      if (Module.biryaniPackageArrived) Module.biryaniPackageArrived(found[1]);
    }
    return remove(id);
  };
  Module.removeRunDependency.biryani = true;
};

if (biryaniUnderNode) {
  // Standard input read as the native game reads it: each read returns the
  // lines that have come and waits only when none has, and only the end of
  // the input ends it. (Node makes a piped stdin non-blocking, and
  // emscripten's own reader takes "nothing yet" for the end, so a client
  // that writes a command and waits for the reply would get none.) The
  // input is opened again through /dev/stdin, a blocking description of
  // the same pipe or file.
  Module.onRuntimeInitialized = function () {
    var fs = require('fs');
    var fd = null, chunk = Buffer.alloc(65536), length = 0, at = 0;
    var nap = new Int32Array(new SharedArrayBuffer(4));
    function fill() {
      if (fd === null) {
        try {
          fd = fs.openSync('/dev/stdin', 'r');
        } catch (e) {
          fd = 0;
        }
      }
      for (;;) {
        try {
          return fs.readSync(fd, chunk, 0, chunk.length, null);
        } catch (e) {
          if (e.code != 'EAGAIN') return 0;  // closed or unreadable: the end
          Atomics.wait(nap, 0, 0, 5);
        }
      }
    }
    var stdin = FS.getStream(0);
    if (!stdin) return;
    stdin.stream_ops = Object.assign({}, stdin.stream_ops, {
      read: function (stream, buffer, offset, wanted) {
        if (at >= length) {
          length = fill();
          at = 0;
        }
        var n = Math.min(wanted, length - at);
        for (var i = 0; i < n; i++) buffer[offset + i] = chunk[at + i];
        at += n;
        return n;
      },
    });
  };

  // The machine's top folders over the virtual ones, and its working
  // folder, so paths on the command line mean what they mean natively.
  Module.preRun.push(function () {
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      if (name == 'dev' || name == 'proc' || name == 'sys' || name == 'biryani') return;
      var path = '/' + name;
      try {
        if (!fs.statSync(path).isDirectory()) return;
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
        FS.mount(NODEFS, { root: path }, path);
      } catch (e) {
        // unreadable or special: the game does not need it
      }
    });
    FS.chdir(process.cwd());
  });
  // Every package now; each loader adds its own wait before main.
  biryaniPackages.forEach(function (name) {
    if (name == biryaniPackages[0]) return;  // linked in
    var loader = require('fs').readFileSync(require('path').join(__dirname, name + '.js'), 'utf8');
    new Function('Module', 'require', loader)(Module, require);
  });
} else {
  // A quiet console: the game's log lines only with ?debug in the address,
  // and its warnings (which start with "warning:") always.
  Module.biryaniDebug = /[?&]debug(?:[=&]|$)/.test(location.search);
  Module.print = function (text) {
    if (Module.biryaniDebug) console.debug(text);
  };
  Module.printErr = function (text) {
    if (/^warning:/.test(text)) console.warn(text);
    else if (Module.biryaniDebug) console.debug(text);
  };

  // The page's one audio context, made now (suspended until a gesture) for
  // SDL's audio to find. A phone lets it run only from an event that ends a
  // gesture (touchend, click, keydown), and may suspend it while the page is
  // away: it is resumed on those and on every return to the page.
  Module.SDL2 = Module.SDL2 || {};
  try {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context && !Module.SDL2.audioContext) Module.SDL2.audioContext = new Context();
  } catch (e) {
    console.warn('warning: no sound in this browser: ' + e);
  }
  Module.biryaniResumeAudio = function () {
    var context = Module.SDL2.audioContext;
    if (context && context.state != 'running' && context.state != 'closed')
      context.resume().catch(function () {});
  };
  ['touchend', 'click', 'keydown'].forEach(function (name) {
    window.addEventListener(name, Module.biryaniResumeAudio, true);
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState == 'visible') Module.biryaniResumeAudio();
  });

  // Full screen is the page's (index.html asks for it at the first touch):
  // SDL is not told, so that it goes on sizing the canvas to the window on
  // every resize and turn of the phone, as it does outside full screen.
  ['fullscreenchange', 'webkitfullscreenchange'].forEach(function (name) {
    window.addEventListener(name, function (event) {
      event.stopPropagation();
      window.dispatchEvent(new Event('resize'));
    }, true);
  });

  Module.preRun.push(function () {
    Module.biryaniWatchPackages();
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    Module.addRunDependency('biryani-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('warning: cannot read the stored preferences: ' + error);
      Module.removeRunDependency('biryani-storage');
    });
  });

  var biryaniFlushing = false, biryaniFlushAgain = false;
  Module.biryaniFlush = function () {
    if (biryaniFlushing) {
      biryaniFlushAgain = true;
      return;
    }
    biryaniFlushing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('warning: cannot store the preferences (the game goes on; the last copy stays): ' + error);
      biryaniFlushing = false;
      if (biryaniFlushAgain) {
        biryaniFlushAgain = false;
        Module.biryaniFlush();
      }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState == 'hidden' && Module.calledRun) Module.biryaniFlush();
  });
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module.biryaniFlush();
  });

  // The other packages, one after the other, once the first screen is up.
  Module.biryaniLoadNext = function () {
    var next = biryaniPackages.slice(1).filter(function (name) {
      return !Module.biryaniArrived[name];
    })[0];
    if (!next || Module.biryaniLoading == next) return;
    Module.biryaniLoading = next;
    var script = document.createElement('script');
    script.src = Module.locateFile(next + '.js', '');
    document.body.appendChild(script);
  };
  Module.biryaniPackageArrived = function () {
    Module.biryaniLoadNext();
    Module.biryaniKeepOffline();
  };

  // Offline play: the service worker build.sh generated, registered once the
  // first frame is up and every package is in, so that its copying never
  // competes with them. Where there is none (an address that is neither
  // HTTPS nor localhost) the page simply needs the network.
  Module.biryaniKeepOffline = function () {
    if (Module.biryaniWorkerAsked || !Module.biryaniFirstFrameAt || !('serviceWorker' in navigator)) return;
    var waiting = biryaniPackages.slice(1).filter(function (name) {
      return !Module.biryaniArrived[name];
    });
    if (waiting.length) return;
    Module.biryaniWorkerAsked = performance.now();
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('warning: no offline play: the service worker did not start: ' + error);
    });
  };

  // The browser's back button: stay on the page, press the back key.
  history.pushState({ biryani: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ biryani: true }, '');
    if (Module.calledRun && !Module.biryaniEndedAt) Module._biryani_back();
  });
}

Module.biryaniSceneReady = function (scene) {
  var group = biryaniSceneGroups[scene];
  // The first package is there before the game starts; a scene no package
  // holds loads (and fails) at once, with its warning.
  return !group || group == biryaniPackages[0] || Module.biryaniArrived[group] ? 1 : 0;
};

// One driver command that only looks (object, prefs, state), for tests.
Module.biryaniAsk = function (command) {
  return JSON.parse(Module.ccall('biryani_ask', 'string', ['string'], [JSON.stringify(command)]));
};

Module.biryaniTraceLines = [];
Module.biryaniTrace = function (line) {
  var event = JSON.parse(line);
  Module.biryaniTraceLines.push(event);
  if (Module.biryaniAskToKeep) Module.biryaniAskToKeep(event);
  if (Module.onBiryaniEvent) Module.onBiryaniEvent(event);
};

// The player's progress is worth keeping once there is some: after the
// first dish served or level won the page asks the browser not to evict
// its storage. A refusal changes nothing; the store is kept as before.
if (!biryaniUnderNode) {
  Module.biryaniAskToKeep = function (event) {
    var won = event.event == 'log' && /^[0-3]star$/.test(event.text);
    var served = event.event == 'scene-start' && event.scene == 'Eating';
    if (!(won || served) || Module.biryaniKeepAsked) return;
    Module.biryaniKeepAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (kept) {
      Module.biryaniStorageKept = kept;
      if (Module.biryaniDebug) console.debug('storage kept: ' + kept);
    }, function (error) {
      Module.biryaniStorageKept = false;
      if (Module.biryaniDebug) console.debug('storage not kept: ' + error);
    });
  };
}

// A short vibration for a moment of the game, where the browser has them
// (navigator.vibrate; iOS Safari has none).
Module.biryaniVibrate = function (milliseconds) {
  if (typeof navigator == 'object' && navigator.vibrate) {
    try {
      navigator.vibrate(milliseconds);
    } catch (e) {
      // a browser that refuses now (no gesture yet) may allow the next one
    }
  }
};

Module.biryaniFirstFrame = function () {
  Module.biryaniFirstFrameAt = performance.now();
  if (Module.onBiryaniFirstFrame) Module.onBiryaniFirstFrame();
  if (Module.biryaniLoadNext) Module.biryaniLoadNext();
  if (Module.biryaniKeepOffline) Module.biryaniKeepOffline();
};

Module.biryaniEnded = function () {
  Module.biryaniEndedAt = performance.now();
  if (Module.onBiryaniEnded) Module.onBiryaniEnded();
};
