// Runs before the game's main(): the page's query becomes the game's flags,
// the page keeps the state the game reads each frame (focus, the back
// gesture, the safe area), the saved-data folder is loaded from the
// browser's storage before the first frame and written back after each save.
(function () {
  const gl = document.createElement('canvas').getContext('webgl2');
  if (!gl) {
    document.getElementById('loading').innerHTML =
      '<p class="message">This game needs WebGL 2, which this browser does not offer or has turned off.' +
      '<br>Try a current Chrome, Firefox, Safari or Edge, or turn hardware acceleration on.</p>';
    throw new Error('WebGL 2 is not available: the game does not start');
  }

  const query = new URLSearchParams(window.location.search);
  const args = [];
  if (query.get('bot') === '1') args.push('--bot');
  if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (/^[1-9]\d{0,3}$/.test(query.get('level') || '')) args.push('--level', query.get('level'));
  if (query.get('trace') === '1') args.push('--trace', '/dev/stdout');
  if (query.get('stats') === '1') args.push('--stats');
  args.push('--data-dir', '/save');
  Module['arguments'] = args;

  // Saved data lives in IndexedDB: loaded before main() runs, written back
  // after each save and when the page is hidden or closed. One write to the
  // store at a time; a request during one runs once it is done.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('saved-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('zombie-arena: saved data could not be loaded from the browser: ' + error);
      removeRunDependency('saved-data');
    });
  });
  // storedUpTo: every change made before this time (ms) is in the store;
  // storeHoldsAll compares it with the files' times (the browser test waits on it).
  let syncing = false, again = false;
  Module['storedUpTo'] = 0;
  Module['storeHoldsAll'] = function () {
    if (syncing || again) return false;
    const times = FS.readdir('/save').filter((n) => n !== '.' && n !== '..')
      .map((n) => FS.stat('/save/' + n).mtime.getTime());
    return Module['storedUpTo'] >= Math.max(0, ...times);
  };
  Module['saveNow'] = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    const startedAt = Date.now();
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('zombie-arena: saved data could not be stored in the browser: ' + error);
      else Module['storedUpTo'] = startedAt;
      if (again) { again = false; Module['saveNow'](); }
    });
  };
  window.addEventListener('pagehide', () => Module['saveNow']());

  const page = { focusLosses: 0, backs: 0 };
  Module['page'] = page;

  // env(safe-area-inset-*) is only readable through a style that uses it.
  const probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  let insets = null;
  page.safeArea = function () {
    if (!insets) {
      const s = getComputedStyle(probe);
      insets = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map((v) => parseFloat(v) || 0);
    }
    return insets;
  };
  window.addEventListener('resize', () => { insets = null; });
  window.addEventListener('orientationchange', () => { insets = null; });

  // Hidden, the game stops (the browser stops its frames anyway), its sound
  // too, and every finger lets go; shown again, it goes on.
  function setAudio(running) {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const ctx of Object.values(AL.contexts)) {
      if (ctx && ctx.audioCtx) running ? ctx.audioCtx.resume() : ctx.audioCtx.suspend();
    }
  }
  window.addEventListener('blur', () => { page.focusLosses++; });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      page.focusLosses++;
      if (typeof Browser !== 'undefined') Browser.mainLoop.pause();
      setAudio(false);
      if (Module['saveNow']) Module['saveNow']();
    } else {
      if (typeof Browser !== 'undefined') Browser.mainLoop.resume();
      setAudio(true);
    }
  });

  // The back gesture: one history entry of our own, taken back each time.
  history.pushState({ zombieArena: true }, '');
  window.addEventListener('popstate', () => {
    page.backs++;
    history.pushState({ zombieArena: true }, '');
  });

  // Vibration for the game's haptics, where the browser offers it.
  page.vibrate = function (ms) { if (navigator.vibrate) navigator.vibrate(ms); };
})();
