// New sets: the stage generator in two workers (set_maker.js), with its progress;
// the set it makes is opened as the title menu's open opens a chosen file, once the
// game can (not while the editor is making a stage), and never over stages written in
// the editor and not saved unless the player says so. The seed is shown, random at
// first, and may be typed: one seed and difficulty, one set, the same as
// `kvadrel-stages generate --seed N --difficulty D` makes.
import { afterPointerEvent, callGame, request } from './game_events.js';
import { placeArea } from './screen.js';
import { hideAddress, seedFrom, seedRule, setInAddress, showAddress } from './set_address.js';
import { startSet } from './set_maker.js';

const panel = document.getElementById('new-set');
const button = document.getElementById('new-set-button');
const seedInput = document.getElementById('new-set-seed');
const difficultyChoice = document.getElementById('new-set-difficulty');
const bar = document.getElementById('new-set-progress');
const status = document.getElementById('new-set-status');
const question = document.getElementById('new-set-question');
const saveFirst = document.getElementById('new-set-save');
const openAnyway = document.getElementById('new-set-open');

let stopSet = null;  // ends the workers making a set
let made = null;     // the set made, { name, bytes, seed }, until the game takes it
let trying = false;  // an open of it is in the game's queue
const randomSeed = () => crypto.getRandomValues(new Uint32Array(1))[0];
seedInput.value = String(randomSeed());

// working: the generator runs; ready: a set waits for the game; asking: it waits for
// the player's word; opened, failed: done.
function show(panelState, text) {
  panel.dataset.state = panelState;
  status.textContent = text;
  const working = panelState === 'working';
  bar.hidden = !working;
  if (working) bar.removeAttribute('value');
  question.hidden = panelState !== 'asking';
  button.disabled = working || panelState === 'ready' || panelState === 'asking';
  seedInput.disabled = button.disabled;
  difficultyChoice.disabled = button.disabled;
  placeArea();  // the status line may need more room
}

function failed(reason) {
  show('failed', `No new set: ${reason}`);
  stopWorker();
}

function stopWorker() {
  if (stopSet) stopSet();
  stopSet = null;
}

// "stage 5", "stages 5 and 12", "stages 1, 2 and 30": the slots as the player numbers them.
function stageList(mask) {
  const numbers = [];
  for (let s = 0; s < 30; ++s) if (mask & (1 << s)) numbers.push(s + 1);
  if (numbers.length === 1) return `stage ${numbers[0]}`;
  return `stages ${numbers.slice(0, -1).join(', ')} and ${numbers[numbers.length - 1]}`;
}

// Asks the game to open the set made, in the queue's order; replaceWritten is the
// player's word that stages written in the editor may go unsaved.
async function tryOpen(replaceWritten, saveBefore = false) {
  if (made === null || trying) return;
  const { seed } = made;  // the game takes the set before it answers
  const difficulty = panel.dataset.difficulty;
  trying = true;
  const answer = await request(async () => {
    if (saveBefore && await callGame('WebSaveStages', 'number') !== 1) return { saved: false };
    const result = await callGame('WebOpenNewSet', 'number', [replaceWritten ? 1 : 0]);
    // Between two events no handler runs: the game can be asked at once.
    return { result, written: result === 2 ? window.Module.ccall('WebWrittenStages', 'number', [], []) >>> 0 : 0 };
  });
  trying = false;
  if (answer === undefined || answer.saved === false) return;  // the game stopped, or the save was cancelled
  if (answer.result === 0) {
    show('ready', `Seed ${seed}: thirty new stages made. They open once the editor is left for play or the ` +
                  'title screen.');
  } else if (answer.result === 2) {
    const stages = stageList(answer.written);
    show('asking', `Seed ${seed}: thirty new stages made. Opening them would replace ${stages}, written in the ` +
                   'editor and not saved.');
  } else if (made === null) {
    const named = difficulty === 'standard' ? `Seed ${seed}` : `Seed ${seed}, ${difficulty}`;
    show('opened', `${named}: thirty new stages, opened. The title menu's save keeps them.`);
    seedInput.value = String(randomSeed());
    showAddress(seed, difficulty);
    placeArea();  // the address may need more room
  }
}

// The game took the set: the page hands it over once.
export function takeNewSet() {
  const file = made && { name: made.name, bytes: made.bytes };
  made = null;
  return file;
}

function fromWorker(data) {
  if (data.progress) {
    const [done, total] = data.progress;
    if (total <= 0) return;
    bar.max = total;
    bar.value = Math.min(done, total);
    status.textContent = `Making thirty stages from seed ${panel.dataset.seed}: ` +
                         `${Math.floor(Math.min(done, total) * 100 / total)}%`;
  } else if (data.done) {
    // Fresh modules for each set, as each run of the command is a fresh process.
    stopWorker();
    panel.dataset.seconds = data.done.seconds.toFixed(1);
    const course = panel.dataset.difficulty === 'standard' ? '' : `-${panel.dataset.difficulty}`;
    made = { name: `stages-seed-${data.done.seed}${course}.bmp`, bytes: data.done.bytes, seed: data.done.seed };
    show('ready', `Seed ${data.done.seed}: thirty new stages made in ${Math.round(data.done.seconds)} s; opening them`);
    tryOpen(false);
  } else {
    failed(data.failed);
  }
}

// Starts making the set of `seed` (a whole number from 0 to 2^32 - 1), in place of
// any set being made; `options.difficulty` is 'gentle', 'standard' (the default) or 'steep'.
export function makeSet(seed, options = {}) {
  stopWorker();
  panel.dataset.seed = String(seed);
  panel.dataset.difficulty = options.difficulty ?? 'standard';
  seedInput.value = String(seed);
  difficultyChoice.value = panel.dataset.difficulty;
  show('working', `Making thirty stages from seed ${seed}`);
  stopSet = startSet(seed, options, fromWorker);
}

button.addEventListener('click', () => {
  const seed = seedFrom(seedInput.value.trim());
  if (seed === null) {
    show('failed', `The seed is ${seedRule}.`);
    return;
  }
  makeSet(seed, { difficulty: difficultyChoice.value });
});
saveFirst.addEventListener('click', () => tryOpen(false, true));
openAnyway.addEventListener('click', () => tryOpen(true));

// A set that had to wait is tried again once the player has done something: the
// editor left, or the written stages saved from the title menu.
afterPointerEvent(() => {
  if (made !== null && (panel.dataset.state === 'ready' || panel.dataset.state === 'asking')) tryOpen(false);
});

// The set the page's address names, made and opened once the game runs; a bad one is
// said in the panel, and the game plays on.
export function makeSetInAddress() {
  const asked = setInAddress();
  if (asked === null) return;
  if (asked.error) show('failed', asked.error);
  else if (asked.seed === undefined) difficultyChoice.value = asked.difficulty;
  else makeSet(asked.seed, { difficulty: asked.difficulty });
}

// The player opened a stage file of their own: the made set is no longer in play.
export function otherStagesOpened() {
  hideAddress();
  placeArea();
}
