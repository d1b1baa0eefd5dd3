// The page's half of the web version, its entry: loading the program with its
// progress, the page's states, and what the game calls (Module.page). Its modules do
// the rest: screen.js the canvas and its zoom, pointer.js the mouse and touch,
// game_events.js the events handed to the game one at a time, dialogs.js the boxes and
// file dialogs, new_set.js the stage generator, set_address.js a set's address, offline.js the service worker.
// platform/web_platform.cpp is the other half.
import { messageBox, offerDownload, openDialog, saveDialog } from './dialogs.js';
import { setRunning } from './game_events.js';
import { makeSetInAddress, otherStagesOpened, takeNewSet } from './new_set.js';
import { keepForOffline } from './offline.js';
import './pointer.js';
import { placeArea, putPane, setPaneVisible } from './screen.js';

const area = document.getElementById('client-area');
const note = document.getElementById('note');
const progress = document.getElementById('progress');
const turnNote = document.getElementById('turn-note');
const newSetPanel = document.getElementById('new-set');

let state = 'loading';

function setState(newState, text) {
  state = newState;
  setRunning(newState === 'running', crashed);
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

// ---- What the game calls (through web_platform.cpp).

const page = {
  putPane,
  setPaneVisible,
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
  async openDialog(title) {
    const file = await openDialog(title);
    if (file !== null) otherStagesOpened();
    return file;
  },
  saveDialog,
  // The file the open dialog or the generator handed in, while the game copies it.
  chosenFile: null,
  takeNewSet,
  offerDownload,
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
    makeSetInAddress();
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

function crashed(error) {
  console.error('Kvadrel stopped:', error);
  area.hidden = true;
  setState('crashed', 'Kvadrel stopped after an error of its own. Reload the page to play again.');
}

// The program's script (kvadrel.js) finds its settings in the global Module.
const Module = {
  page,
  onRuntimeInitialized() {
    Module.ccall('WebStart', null, [], [], { async: true }).catch(crashed);
  },
  onAbort(what) {
    crashed(what);
  },
};
window.Module = Module;

load();
