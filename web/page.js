// The page's half of the web version: the three panes as canvases, the pointer events
// handed to the game one at a time, the modal boxes, the open dialog (a file picker)
// and the save dialog (a download). platform/web_platform.cpp is the other half.
'use strict';

var Module = (function () {
  const area = document.getElementById('client-area');
  const canvases = ['ImageTitle', 'ImageMain', 'ImageBlockMenu'].map(id => document.getElementById(id));
  const contexts = canvases.map(canvas => canvas.getContext('2d'));
  const note = document.getElementById('note');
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
    document.body.dataset.state = newState;
    note.textContent = text;
  }

  // Centred, but on whole pixels: a half-pixel offset would blur every pane.
  function placeArea() {
    const page = document.documentElement;
    area.style.left = `${Math.max(0, Math.floor((page.clientWidth - clientWidth) / 2))}px`;
    area.style.top = `${Math.max(0, Math.floor((page.clientHeight - clientHeight) / 2))}px`;
  }
  window.addEventListener('resize', placeArea);
  placeArea();

  // ---- Pointer events: queued, and given to the game one at a time, each after the
  // previous one has finished, as a window's event loop does.

  function clientPoint(e) {
    const r = area.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * clientWidth / r.width);
    const y = Math.floor((e.clientY - r.top) * clientHeight / r.height);
    return { x: Math.min(Math.max(x, 0), clientWidth - 1), y: Math.min(Math.max(y, 0), clientHeight - 1) };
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
      try {
        await deliver(queue.shift());
      } catch (error) {
        crashed(error);
      }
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
    post({ kind: 'down', button: e.button, count: Math.max(e.detail, 1), ...clientPoint(e) });
  });
  area.addEventListener('mouseup', e => {
    if (e.button > 2) return;
    post({ kind: 'up', button: e.button, ...clientPoint(e) });
  });
  area.addEventListener('mousemove', e => post({ kind: 'move', ...clientPoint(e) }));
  area.addEventListener('contextmenu', e => e.preventDefault());
  area.addEventListener('auxclick', e => e.preventDefault());
  area.addEventListener('dragstart', e => e.preventDefault());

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

  // ---- What the game calls (through web_platform.cpp).

  const page = {
    putPane(index, bytes, width, height) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      contexts[index].putImageData(new ImageData(pixels, width, height), 0, 0);
    },
    setPaneVisible(index, visible) {
      canvases[index].hidden = !visible;
    },
    // Resolves after the browser has painted what the canvases hold now.
    waitForPaint() {
      if (document.visibilityState === 'hidden') return Promise.resolve();  // nothing is painted
      return new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
    },
    messageBox(text, caption) {
      return messageBox(text, caption, false);
    },
    errorBox(text) {
      return messageBox(text, 'Kvadrel', true);
    },
    openDialog,
    saveDialog,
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
    async fetchFile(path) {
      try {
        const response = await fetch(encodeURI(path), { cache: 'no-cache' });
        return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
      } catch (error) {
        return null;
      }
    },
    gameStarted() {
      area.hidden = false;
      setState('running', '');
    },
    gameEnded(startFailed) {
      area.hidden = true;
      if (startFailed) setState('failed', 'Kvadrel could not start.');
      else setState('ended', 'Kvadrel has ended. Reload the page to play again.');
    },
  };

  function crashed(error) {
    console.error('Kvadrel stopped:', error);
    area.hidden = true;
    setState('crashed', `Kvadrel stopped: ${error}`);
  }

  // For scripts driving the page: resolves with the page's state once every pointer
  // event handed in so far has been handled.
  window.kvadrelIdle = () => (pumping ? new Promise(resolve => idleWaiters.push(resolve)) : Promise.resolve(state));

  return {
    page,
    onRuntimeInitialized() {
      Module.ccall('WebStart', null, [], [], { async: true }).catch(crashed);
    },
    onAbort(what) {
      crashed(what);
    },
  };
})();
