// The page's half of the web version: loading the program with its progress, the
// three panes drawn on one canvas at a whole-number zoom, the mouse and touch events
// handed to the game one at a time, the modal boxes, the open dialog (a file picker),
// the save dialog (a download), and new sets from the stage generator, which runs in a
// worker (generator_worker.js). platform/web_platform.cpp is the other half.
'use strict';

var Module = (function () {
  const area = document.getElementById('client-area');
  const canvases = ['ImageTitle', 'ImageMain', 'ImageBlockMenu'].map(id => document.getElementById(id));
  const contexts = canvases.map(canvas => canvas.getContext('2d'));
  const paneVisible = canvases.map(() => true);
  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d', { alpha: false });
  const note = document.getElementById('note');
  const progress = document.getElementById('progress');
  const turnNote = document.getElementById('turn-note');
  const newSetPanel = document.getElementById('new-set');
  const clientWidth = 639;
  const clientHeight = 390;
  // A file this large is refused before it is read into memory; the game's own limit
  // for a bitmap is lower still and gives its own message.
  const largestOpenedFile = 512 * 1024 * 1024;

  let state = 'loading';
  const queue = [];
  let pumping = false;
  let idleWaiters = [];

  function setState(newState, text) {
    state = newState;
    if (newState !== 'running') turnNote.hidden = true;
    newSetPanel.hidden = newState !== 'running';
    document.body.dataset.state = newState;
    note.textContent = text;
    if (newState !== 'loading') progress.hidden = true;
  }

  // done of total, or an unknown amount (total 0): a bar without a value moves by itself.
  function showProgress(text, done, total) {
    note.textContent = text;
    progress.hidden = false;
    if (total > 0) {
      progress.max = total;
      progress.value = Math.min(done, total);
    } else {
      progress.removeAttribute('value');
    }
  }

  // ---- The zoom. Where a whole number of device pixels per game pixel gives the game
  // at least two thirds of the page's width or height, that whole number it is: each
  // game pixel a crisp square. Elsewhere (a phone held upright, a small window) whole
  // numbers leave most of the page empty, so the game is scaled to fit the page by a
  // fractional factor: the panes are drawn at the whole multiple just above it, each
  // game pixel a square, and that is smoothed down, which blends only the device
  // pixels that straddle a game pixel's edge. The screen canvas has one pixel per
  // device pixel. Browsers round a box's edges to whole CSS pixels, or to whole device
  // pixels, before they paint it; a canvas whose edges move in that rounding is
  // resampled, and blurs. So the canvas's edges lie on whole CSS pixels that are also
  // whole device pixels: a multiple of `step` CSS pixels (1 at a device pixel ratio of
  // 1, 2 or 3; 2 at 1.5; 4 at 1.25; 8 at 2.625). Being a little larger than the game
  // for that, the canvas has black to its right and below.
  // scale: device pixels per game pixel; zoom: the whole multiple the panes are drawn at.
  const placement = { scale: 1, zoom: 1, left: 0, top: 0, ratio: 1 };
  const enlarged = document.createElement('canvas');  // the panes at `zoom` before smoothing
  const enlargedContext = enlarged.getContext('2d', { alpha: false });

  function wholeStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-4) return step;
    }
    return 1;  // no exact step: the nearest whole CSS pixels, which may blur
  }

  // The game's scale on a page of width x height CSS pixels.
  function scaleFor(width, height, ratio) {
    const step = wholeStep(ratio);
    // The room, in device pixels, of the largest canvas whose edges lie on whole steps.
    const roomWidth = Math.round(step * Math.floor(width / step) * ratio);
    const roomHeight = Math.round(step * Math.floor(height / step) * ratio);
    const zoom = Math.min(Math.floor(roomWidth / clientWidth), Math.floor(roomHeight / clientHeight));
    if (zoom >= 1 && (3 * clientWidth * zoom >= 2 * Math.round(width * ratio) ||
                      3 * clientHeight * zoom >= 2 * Math.round(height * ratio)))
      return zoom;
    return Math.min(roomWidth / clientWidth, roomHeight / clientHeight);
  }

  function placeArea() {
    const ratio = window.devicePixelRatio || 1;
    const page = document.documentElement;
    const step = wholeStep(ratio);
    const scale = scaleFor(page.clientWidth, page.clientHeight, ratio);
    const zoom = Math.max(1, Math.ceil(scale - 1e-9));
    // The game's own size on the page, and the canvas's, a whole number of steps.
    const gameWidth = clientWidth * scale / ratio, gameHeight = clientHeight * scale / ratio;
    const width = step * Math.ceil(gameWidth / step - 1e-6), height = step * Math.ceil(gameHeight / step - 1e-6);
    const left = step * Math.floor(Math.max(0, (page.clientWidth - width) / 2) / step);
    const top = step * Math.floor(Math.max(0, (page.clientHeight - height) / 2) / step);
    Object.assign(placement, { scale, zoom, ratio, left: Math.round(left * ratio), top: Math.round(top * ratio) });
    // The client area is the game itself; the canvas, which may reach a little past it, is black there.
    Object.assign(area.style, { left: `${left}px`, top: `${top}px`, width: `${gameWidth}px`, height: `${gameHeight}px` });
    Object.assign(screen.style, { width: `${width}px`, height: `${height}px` });
    if (screen.width !== Math.round(width * ratio) || screen.height !== Math.round(height * ratio)) {
      screen.width = Math.round(width * ratio);
      screen.height = Math.round(height * ratio);
    }
    if (scale !== zoom && (enlarged.width !== clientWidth * zoom || enlarged.height !== clientHeight * zoom)) {
      enlarged.width = clientWidth * zoom;
      enlarged.height = clientHeight * zoom;
    }
    placeTurnNote(top + gameHeight);
    placeNewSetPanel(left, top, gameWidth, gameHeight);
    drawScreen();
  }

  // The visible panes in their stacking order on black, each game pixel a square of
  // `zoom` device pixels; smoothed down to the scale where that is not whole.
  function drawScreen() {
    const { zoom, scale } = placement;
    const target = scale === zoom ? screenContext : enlargedContext;
    target.imageSmoothingEnabled = false;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, screen.width, screen.height);
    if (target !== screenContext) target.fillRect(0, 0, enlarged.width, enlarged.height);
    canvases.forEach((canvas, i) => {
      if (!paneVisible[i]) return;
      target.drawImage(canvas, Number(canvas.dataset.left) * zoom, Number(canvas.dataset.top) * zoom,
                       canvas.width * zoom, canvas.height * zoom);
    });
    if (target === screenContext) return;
    // Bilinear: a device pixel inside a game pixel takes its colour exactly; one on an
    // edge mixes the two game pixels there and nothing else.
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';
    screenContext.drawImage(enlarged, 0, 0, clientWidth * scale, clientHeight * scale);
  }

  // On a phone held upright the game is small; turning it gives a larger one. The note
  // sits below the game, and only while the game shows.
  const coarsePointer = matchMedia('(pointer: coarse)');
  function placeTurnNote(gameBottom) {
    const page = document.documentElement;
    const upright = coarsePointer.matches && page.clientHeight > page.clientWidth && state === 'running' &&
                    scaleFor(page.clientHeight, page.clientWidth, window.devicePixelRatio || 1) > placement.scale;
    turnNote.hidden = !upright;
    turnNote.style.top = `${Math.ceil(gameBottom) + 16}px`;
  }

  // The generator's panel goes where the page has room beside the game: below it (and
  // below the note to turn the phone), else in the wider of the margins right and
  // left of it; where there is none, below it all the same, where the page scrolls.
  const panelMinWidth = 96;  // CSS pixels of a margin that takes the panel, its items stacked
  function placeNewSetPanel(left, top, gameWidth, gameHeight) {
    if (newSetPanel.hidden) return;
    const page = document.documentElement;
    const below = turnNote.hidden ? top + gameHeight : turnNote.offsetTop + turnNote.offsetHeight;
    const place = (where, x, y, width) => {
      newSetPanel.dataset.place = where;
      Object.assign(newSetPanel.style, { left: `${x}px`, top: `${y}px`, width: `${width}px` });
    };
    place('below', 0, below, page.clientWidth);
    if (below + newSetPanel.offsetHeight <= page.clientHeight) return;
    const right = page.clientWidth - (left + gameWidth);
    if (Math.max(left, right) >= panelMinWidth) {
      if (right >= left) place('side', left + gameWidth, top, right);
      else place('side', 0, top, left);
      if (top + newSetPanel.offsetHeight <= page.clientHeight) return;
    }
    place('below', 0, below, page.clientWidth);
  }

  // Where the game is, in device pixels, for scripts that test the page.
  window.kvadrelPlacement = () => ({ scale: placement.scale, zoom: placement.zoom, left: placement.left, top: placement.top });
  window.addEventListener('resize', placeArea);
  // A new device pixel ratio (the browser's own zoom, another screen) need not resize.
  (function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      placeArea();
      watchRatio();
    }, { once: true });
  })();
  placeArea();

  // ---- Pointer events: queued, and given to the game one at a time, each after the
  // previous one has finished, as a window's event loop does.

  // The game pixel under a point of the page. A point comes in CSS pixels, a float
  // that only approximates its device pixel: within a hundredth it counts as on it.
  // The black right of and below the game lies outside it, as it would on a desktop.
  function clientPoint(clientX, clientY) {
    // The game pixel under the device pixel's centre: through the same scale as the drawing.
    const toGame = (cssValue, offset) => {
      const device = Math.floor(cssValue * placement.ratio + 0.01);
      return Math.floor((device - offset + 0.5) / placement.scale);
    };
    return { x: toGame(clientX, placement.left), y: toGame(clientY, placement.top) };
  }

  // Mouse events carry whole CSS pixels, too coarse where a game pixel is smaller than
  // one; the pointer event that comes just before each has the fraction.
  let lastMousePointer = null;
  for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
    area.addEventListener(type, e => {
      if (e.pointerType === 'mouse') lastMousePointer = e;
    });
  }
  function mousePoint(e) {
    const p = lastMousePointer;
    if (p && Math.abs(p.clientX - e.clientX) < 1 && Math.abs(p.clientY - e.clientY) < 1)
      return clientPoint(p.clientX, p.clientY);
    return clientPoint(e.clientX, e.clientY);
  }

  function post(event) {
    if (state !== 'running') return;
    // Motion that waits behind a running handler is only where the pointer is now.
    const last = queue[queue.length - 1];
    if (event.kind === 'move' && last && last.kind === 'move') queue[queue.length - 1] = event;
    else queue.push(event);
    if (!pumping) pump();
  }

  function deliver(event) {
    const options = { async: true };
    switch (event.kind) {
    case 'move':
      return Module.ccall('WebMouseMove', null, ['number', 'number'], [event.x, event.y], options);
    case 'open-set':
      return Module.ccall('WebOpenNewSet', 'number', [], [], options);
    case 'down':
      return Module.ccall('WebMouseDown', null, ['number', 'number', 'number', 'number'],
                          [event.button, event.count, event.x, event.y], options);
    default:
      return Module.ccall('WebMouseUp', null, ['number', 'number', 'number'], [event.button, event.x, event.y],
                          options);
    }
  }

  async function pump() {
    pumping = true;
    while (queue.length && state === 'running') {
      const event = queue.shift();
      try {
        const result = await deliver(event);
        if (event.kind === 'open-set') newSet.tried(result === 1);
      } catch (error) {
        crashed(error);
      }
      // A new set that had to wait is tried again once the player has done something.
      if (event.kind !== 'open-set' && queue.length === 0 && newSet.waiting !== null) queue.push({ kind: 'open-set' });
    }
    queue.length = 0;
    pumping = false;
    const waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach(resolve => resolve(state));
  }

  area.addEventListener('mousedown', e => {
    e.preventDefault();  // no text selection, no drag, no autoscroll on the middle button
    if (e.button > 2) return;
    // e.detail counts quick presses at one spot: every second left one is a double click.
    post({ kind: 'down', button: e.button, count: Math.max(e.detail, 1), ...mousePoint(e) });
  });
  area.addEventListener('mouseup', e => {
    if (e.button > 2) return;
    post({ kind: 'up', button: e.button, ...mousePoint(e) });
  });
  area.addEventListener('mousemove', e => post({ kind: 'move', ...mousePoint(e) }));
  area.addEventListener('contextmenu', e => e.preventDefault());
  area.addEventListener('auxclick', e => e.preventDefault());
  area.addEventListener('dragstart', e => e.preventDefault());

  // ---- Touch. A touch moves the pointer there (the piece in hand follows the finger);
  // lifting it is a left press and release where it was lifted. Held still for half a
  // second it is a right press instead. A second tap soon after and near the first is
  // a double click. One finger plays; the page's own gestures (scrolling, zooming, the
  // mouse events a browser makes up from touches) are prevented on the game.
  const longPressMs = 500;
  const doubleTapMs = 500;
  const stillSlop = 10;  // CSS pixels a finger may wander and still be held still or tap twice
  let touch = null;      // the finger that plays: { id, x, y, startX, startY, timer, long }
  let lastTap = null;    // { time, x, y } of a tap that a second one can make a double click

  const findTouch = list => (touch === null ? null : Array.from(list).find(t => t.identifier === touch.id));
  const near = (ax, ay, bx, by) => Math.hypot(ax - bx, ay - by) <= stillSlop;

  function endLongPressTimer() {
    if (touch && touch.timer !== null) clearTimeout(touch.timer);
    if (touch) touch.timer = null;
  }

  area.addEventListener('touchstart', e => {
    e.preventDefault();
    if (touch !== null) return;
    const t = e.changedTouches[0];
    touch = { id: t.identifier, x: t.clientX, y: t.clientY, startX: t.clientX, startY: t.clientY, long: false };
    post({ kind: 'move', ...clientPoint(t.clientX, t.clientY) });
    touch.timer = setTimeout(() => {
      touch.timer = null;
      touch.long = true;
      lastTap = null;
      const at = clientPoint(touch.x, touch.y);
      post({ kind: 'down', button: 2, count: 1, ...at });
      post({ kind: 'up', button: 2, ...at });
    }, longPressMs);
  }, { passive: false });

  area.addEventListener('touchmove', e => {
    e.preventDefault();
    const t = findTouch(e.changedTouches);
    if (!t) return;
    touch.x = t.clientX;
    touch.y = t.clientY;
    if (!near(t.clientX, t.clientY, touch.startX, touch.startY)) endLongPressTimer();
    post({ kind: 'move', ...clientPoint(t.clientX, t.clientY) });
  }, { passive: false });

  area.addEventListener('touchend', e => {
    e.preventDefault();
    const t = findTouch(e.changedTouches);
    if (!t) return;
    endLongPressTimer();
    const wasLong = touch.long;
    touch = null;
    if (wasLong) return;
    const double = lastTap !== null && e.timeStamp - lastTap.time <= doubleTapMs &&
                   near(t.clientX, t.clientY, lastTap.x, lastTap.y);
    const at = clientPoint(t.clientX, t.clientY);
    post({ kind: 'down', button: 0, count: double ? 2 : 1, ...at });
    post({ kind: 'up', button: 0, ...at });
    lastTap = double ? null : { time: e.timeStamp, x: t.clientX, y: t.clientY };
  }, { passive: false });

  area.addEventListener('touchcancel', e => {
    if (!findTouch(e.changedTouches)) return;
    endLongPressTimer();
    touch = null;
  });

  // ---- Modal dialogs. While one is open the rest of the page takes no input.

  function showModal(dialog) {
    return new Promise(resolve => {
      dialog.returnValue = '';
      dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
      dialog.showModal();
    });
  }

  async function messageBox(text, caption, isError) {
    document.getElementById('message-caption').textContent = caption;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message-icon').hidden = !isError;
    await showModal(document.getElementById('message-box'));
  }

  // The picker opens at once when the browser allows it (the press on the menu item
  // counts as the user's gesture); otherwise the dialog's own file button opens it.
  function openDialog(title) {
    const dialog = document.getElementById('open-dialog');
    document.getElementById('open-title').textContent = title;
    const input = document.getElementById('open-file');
    input.value = '';
    let chosen = null;
    const onChange = () => {
      if (input.files.length === 0) return;
      chosen = input.files[0];
      dialog.close('open');
    };
    const onPickerCancel = () => dialog.close('cancel');
    input.addEventListener('change', onChange);
    input.addEventListener('cancel', onPickerCancel);
    const closed = showModal(dialog);
    try {
      input.showPicker();
    } catch (e) {
      // No gesture to open it with: the user presses the file button.
    }
    return closed.then(async () => {
      input.removeEventListener('change', onChange);
      input.removeEventListener('cancel', onPickerCancel);
      if (chosen === null) return null;
      if (chosen.size > largestOpenedFile) {
        await messageBox(`Cannot open "${chosen.name}": the file is larger than 512 MiB`, 'Kvadrel', true);
        return null;
      }
      try {
        return { name: chosen.name, bytes: new Uint8Array(await chosen.arrayBuffer()) };
      } catch (error) {
        await messageBox(`Cannot read "${chosen.name}": ${error.message}`, 'Kvadrel', true);
        return null;
      }
    });
  }

  // The name as the download will carry it: no folders, ".bmp" added to a name typed
  // without an extension; null for a name that cannot be a file's.
  function downloadName(typed) {
    let name = typed.trim();
    name = name.substring(Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1).trim();
    if (name === '' || /^\.+$/.test(name)) return null;
    const dot = name.lastIndexOf('.');
    if (dot <= 0) return name + '.bmp';
    if (dot === name.length - 1) return name + 'bmp';
    return name;
  }

  // The name of the stage file last opened or saved is suggested, its stem selected.
  async function saveDialog(title, suggested) {
    const dialog = document.getElementById('save-dialog');
    const input = document.getElementById('save-name');
    document.getElementById('save-title').textContent = title;
    input.value = suggested || 'stages.bmp';
    input.setCustomValidity('');
    const closed = showModal(dialog);
    input.focus();
    const dot = input.value.lastIndexOf('.');
    input.setSelectionRange(0, dot > 0 ? dot : input.value.length);
    const answer = await closed;
    return answer === 'save' ? downloadName(input.value) : null;
  }

  document.getElementById('save-name').addEventListener('input', e => {
    e.target.setCustomValidity(downloadName(e.target.value) === null ? 'Type a file name.' : '');
  });

  // ---- New sets: the stage generator in a worker, with its progress; the set it makes
  // is opened as the title menu's open opens a chosen file, once the game can (not
  // while the editor is making a stage). The seed is shown, random at first, and may
  // be typed: one seed, one set, the same as `kvadrel-stages generate --seed N` makes.

  const newSet = (function () {
    const button = document.getElementById('new-set-button');
    const seedInput = document.getElementById('new-set-seed');
    const bar = document.getElementById('new-set-progress');
    const status = document.getElementById('new-set-status');
    let worker = null;
    let seed = 0;
    const randomSeed = () => crypto.getRandomValues(new Uint32Array(1))[0];
    seedInput.value = String(randomSeed());

    function show(panelState, text) {
      newSetPanel.dataset.state = panelState;
      status.textContent = text;
      const working = panelState === 'working';
      bar.hidden = !working;
      if (working) bar.removeAttribute('value');
      button.disabled = working || panelState === 'ready';
      seedInput.disabled = button.disabled;
      placeArea();  // the status line may need more room
    }

    function failed(reason) {
      show('failed', `No new set: ${reason}`);
      if (worker) worker.terminate();
      worker = null;
    }

    function fromWorker({ data }) {
      if (data.progress) {
        const [done, total] = data.progress;
        if (total <= 0) return;
        bar.max = total;
        bar.value = Math.min(done, total);
        status.textContent = `Making thirty stages from seed ${seed}: ${Math.floor(Math.min(done, total) * 100 / total)}%`;
      } else if (data.done) {
        // A fresh module for each set, as each run of the command is a fresh process.
        worker.terminate();
        worker = null;
        newSetPanel.dataset.seconds = data.done.seconds.toFixed(1);
        controls.waiting = { name: `stages-seed-${data.done.seed}.bmp`, bytes: data.done.bytes };
        show('ready', `Seed ${seed}: thirty new stages made in ${Math.round(data.done.seconds)} s; opening them`);
        post({ kind: 'open-set' });
      } else {
        failed(data.failed);
      }
    }

    button.addEventListener('click', () => {
      const typed = seedInput.value.trim();
      if (!/^[0-9]{1,10}$/.test(typed) || Number(typed) > 4294967295) {
        show('failed', 'The seed is a whole number from 0 to 4294967295.');
        return;
      }
      seed = Number(typed);
      seedInput.value = String(seed);
      if (worker === null) {
        worker = new Worker('generator_worker.js');
        worker.addEventListener('message', fromWorker);
        worker.addEventListener('error', e => {
          e.preventDefault();
          failed('the generator could not be loaded from the web server (generator_worker.js, ' +
                 'kvadrel_generator.js and kvadrel_generator.wasm belong beside this page)');
        });
      }
      show('working', `Making thirty stages from seed ${seed}`);
      worker.postMessage({ seed });
    });

    const controls = {
      waiting: null,  // the made set, { name, bytes }, until the game takes it
      // The game answered an open: taken (it opened it, or its error box said why not),
      // or not now.
      tried(answered) {
        if (newSetPanel.dataset.state !== 'ready') return;
        if (!answered) {
          status.textContent = `Seed ${seed}: thirty new stages made. They open once the editor is left ` +
                               'for play or the title screen.';
          return;
        }
        if (controls.waiting !== null) return;
        show('opened', `Seed ${seed}: thirty new stages, opened. The title menu's save keeps them.`);
        seedInput.value = String(randomSeed());
      },
    };
    return controls;
  })();

  // ---- What the game calls (through web_platform.cpp).

  const page = {
    putPane(index, bytes, width, height) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      contexts[index].putImageData(new ImageData(pixels, width, height), 0, 0);
      drawScreen();
    },
    setPaneVisible(index, visible) {
      paneVisible[index] = visible;
      drawScreen();
    },
    // Resolves after the browser has painted what the screen canvas holds now.
    waitForPaint() {
      if (document.visibilityState === 'hidden') return Promise.resolve();  // nothing is painted
      return new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
    },
    messageBox(text, caption) {
      return messageBox(text, caption, false);
    },
    // At start a file that did not come from the server is the reason the game could
    // not read it: the box says that, not the file system's "No such file".
    errorBox(text) {
      if (state === 'loading' && files.missing.length > 0)
        text = `Kvadrel cannot start: ${files.missing.join('; ')}.`;
      return messageBox(text, 'Kvadrel', true);
    },
    openDialog,
    saveDialog,
    // The file the open dialog or the generator handed in, while the game copies it.
    chosenFile: null,
    takeNewSet() {
      const file = newSet.waiting;
      newSet.waiting = null;
      return file;
    },
    offerDownload(bytes, name) {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    },
    // The art and stage files, all asked for at once at start.
    async fetchFile(path) {
      ++files.asked;
      showFileProgress();
      try {
        const response = await fetch(encodeURI(path), { cache: 'no-cache' });
        if (response.ok) return new Uint8Array(await response.arrayBuffer());
        files.missing.push(notOnServer(`the game's file ${path}`, response));
        return null;
      } catch (error) {
        files.missing.push(notDownloaded(`the game's file ${path}`));
        return null;
      } finally {
        ++files.done;
        showFileProgress();
      }
    },
    gameStarted() {
      area.hidden = false;
      setState('running', '');
      placeArea();
      keepForOffline();
    },
    gameEnded(startFailed) {
      area.hidden = true;
      if (!startFailed) {
        setState('ended', 'Kvadrel has ended. Reload the page to play again.');
      } else if (files.missing.length > 0) {
        setState('failed', `Kvadrel could not start: ${files.missing.join('; ')}. The folder bmp beside ` +
                           'this page must hold the seven pictures and the stage file that web/build.sh puts there.');
      } else {
        setState('failed', 'Kvadrel could not start: one of its files in the folder bmp is damaged (the message ' +
                           'said which). Reload the page to try again.');
      }
    },
  };

  // ---- Loading: the program (kvadrel.wasm, the bulk, with its progress), the script
  // that runs it (kvadrel.js), then the game fetches its files. Whatever goes wrong is
  // said in plain words on the page; the details go to the browser's console.

  const files = { asked: 0, done: 0, missing: [] };

  function showFileProgress() {
    if (state === 'loading') showProgress(`Loading the pictures and stages: ${files.done} of ${files.asked}`,
                                          files.done, files.asked);
  }

  function notOnServer(what, response) {
    return `${what} is not on the web server (HTTP ${response.status}${response.statusText ? ' ' + response.statusText : ''})`;
  }

  function notDownloaded(what) {
    return `${what} could not be downloaded (the connection failed)`;
  }

  function failed(text) {
    area.hidden = true;
    setState('failed', `Kvadrel could not start: ${text}.`);
  }

  async function fetchProgram() {
    const response = await fetch('kvadrel.wasm');
    if (!response.ok) throw new Error(notOnServer('its program, kvadrel.wasm,', response) +
                                      '; it belongs in the same folder as this page');
    const total = Number(response.headers.get('Content-Length')) || 0;
    const chunks = [];
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      showProgress(total > 0 ? `Loading the game: ${Math.min(100, Math.floor(received * 100 / total))}%`
                             : `Loading the game: ${(received / 1048576).toFixed(1)} MB`, received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function load() {
    if (location.protocol === 'file:') {
      failed('this page has to come from a web server. Opened as a file, the browser does not let it read ' +
             'the game\'s files (docs/web.md says how to serve it)');
      return;
    }
    showProgress('Loading the game', 0, 0);
    try {
      Module.wasmBinary = await fetchProgram();
    } catch (error) {
      console.error('Kvadrel: loading kvadrel.wasm:', error);
      failed(error instanceof TypeError ? notDownloaded('its program, kvadrel.wasm,') : error.message);
      return;
    }
    showProgress('Starting the game', 0, 0);
    const script = document.createElement('script');
    script.src = 'kvadrel.js';
    script.onerror = () => failed('its program\'s script, kvadrel.js, could not be loaded from the web server; ' +
                                  'it belongs in the same folder as this page');
    document.body.append(script);
  }

  // The service worker (sw.js) keeps this build of the site for visits without the
  // network. It is registered once the game runs, so that its downloads wait for the
  // game's own; a new build it finds waits for word that this page has all its files.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const tellStarted = worker => worker && worker.postMessage('started');
    const whenInstalled = worker => worker && worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') tellStarted(worker);
    });
    navigator.serviceWorker.register('sw.js').then(registration => {
      tellStarted(registration.waiting);
      whenInstalled(registration.installing);
      registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
      if (navigator.onLine) registration.update().catch(() => {});
    }).catch(error => console.warn('Kvadrel: the page will not play offline:', error));
  }

  function crashed(error) {
    console.error('Kvadrel stopped:', error);
    area.hidden = true;
    setState('crashed', 'Kvadrel stopped after an error of its own. Reload the page to play again.');
  }

  // For scripts driving the page: resolves with the page's state once every pointer
  // event handed in so far has been handled.
  window.kvadrelIdle = () => (pumping ? new Promise(resolve => idleWaiters.push(resolve)) : Promise.resolve(state));

  return {
    page,
    load,
    onRuntimeInitialized() {
      Module.ccall('WebStart', null, [], [], { async: true }).catch(crashed);
    },
    onAbort(what) {
      crashed(what);
    },
  };
})();

Module.load();
