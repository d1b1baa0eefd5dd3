// The web version in headless Chromium, played with the mouse and compared pixel for
// pixel with the desktop's headless replay of the same events.
//
// KVADREL_WEB_SITE  the built site folder (web/build.sh)
// KVADREL_BINARY    the desktop program, for `kvadrel --replay`
// KVADREL_STAGES    kvadrel-stages, which reads the stage file's hints
// KVADREL_WEB_OUT   where pictures of a failed comparison go
// KVADREL_SOURCE    the repository, for the icons the page should show
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertCacheHolds, at, cachedSite, Events, GamePage, launchBrowser, readStages, runReplay, scratchDir, startNginx, until,
         zoomPicture } from './harness.mjs';
import { comparePictures, decodeBmp24, decodePng } from './images.mjs';

const site = process.env.KVADREL_WEB_SITE;
const kvadrel = process.env.KVADREL_BINARY;
const kvadrelStages = process.env.KVADREL_STAGES;
const outDir = process.env.KVADREL_WEB_OUT ?? join(process.cwd(), 'web-test-output');
const source = process.env.KVADREL_SOURCE;
const stageFile = join(site, 'bmp', '面データ.bmp');

let www, server, browser, stages;

before(async () => {
  assert.ok(site && kvadrel && kvadrelStages, 'KVADREL_WEB_SITE, KVADREL_BINARY and KVADREL_STAGES must be set');
  rmSync(outDir, { recursive: true, force: true });
  www = scratchDir('kvadrel-www-');
  cpSync(site, join(www, 'game'), { recursive: true });
  cpSync(site, join(www, 'no-title-art'), { recursive: true });
  rmSync(join(www, 'no-title-art', 'bmp', 'タイトル.bmp'));
  for (const file of ['kvadrel.wasm', 'kvadrel.js', 'kvadrel_generator.wasm', 'generator_worker.js']) {
    cpSync(site, join(www, `no-${file}`), { recursive: true });
    rmSync(join(www, `no-${file}`, file));
  }
  server = await startNginx(www);
  browser = await launchBrowser();
  stages = readStages(kvadrelStages, stageFile);
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (www) rmSync(www, { recursive: true, force: true });
});

// Plays `events` in a fresh page and in the replay, comparing at every check.
async function playFresh(name, events, hooks) {
  const replay = runReplay(kvadrel, site, events);
  const game = new GamePage(browser, server.url + 'game/', join(outDir, name));
  try {
    assert.equal(await game.open(), 'running');
    await game.play(events, replay.shots, hooks);
    return { game, replay };
  } finally {
    replay.remove();
  }
}

// Records every distinct picture of the field (ImageMain, unzoomed) on the screen
// canvas at each animation frame of the page.
async function startFrameSampler(page) {
  await page.evaluate(() => {
    const context = document.getElementById('screen').getContext('2d');
    window.sampledFrames = [];
    window.sampling = true;
    let last = null;
    const sample = () => {
      if (!window.sampling) return;
      const data = context.getImageData(0, 0, 364, 390).data;
      let hash = 0;
      for (let i = 0; i < data.length; i += 4) hash = (Math.imul(hash, 31) + (data[i] | data[i + 1] << 8 | data[i + 2] << 16)) | 0;
      if (hash !== last) window.sampledFrames.push(hash);
      last = hash;
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });
}

test('the first stage played to its clear with the mouse, a hint, the stage select screen', { timeout: 300000 }, async () => {
  const first = stages[0];
  const second = stages[1];
  assert.ok(first.hints.length === first.total && first.total > 0, 'stage 1 needs a complete recorded solution');
  assert.ok(second.hints.length > 0, 'stage 2 needs a hint');

  const [k, gx, gy] = first.hints[0];
  const events = new Events().check('start');
  // A middle press picks a piece as a left one does; right presses drop the hand and
  // send the placed piece back to the stock.
  events.move(at.pieceZone(k)).press('middle', at.pieceZone(k)).click(at.cell(gx, gy)).check('first piece placed');
  events.click(at.cell(gx, gy), 'right').press('right', at.cell(gx, gy)).check('first piece sent back');
  first.hints.forEach(([piece, x, y], i) => {
    if (i === first.hints.length - 1) events.click(at.pieceZone(piece)).move(at.cell(x, y)).hook('sampleFrames');
    else events.place(piece, x, y).check(`piece ${i + 1} of stage 1`);
  });
  const [, lastX, lastY] = first.hints[first.hints.length - 1];
  // What the player does while the animation runs waits, and happens after it in order.
  const [nextK, nextX, nextY] = second.hints[0];
  events.burst(e => e.press('left', at.cell(lastX, lastY)).click(at.pieceZone(nextK)).move(at.cell(nextX, nextY)));
  events.hook('countFrames').check('stage 1 cleared, then a piece of stage 2 picked');
  events.click(at.hint).check('a hint on stage 2');
  events.click(at.stageSelect).move(at.thumbnail(7)).check('the stage select screen, stage 8 under the pointer');

  let framesShown = 0;
  const hooks = {
    sampleFrames: startFrameSampler,
    countFrames: async page => {
      framesShown = await page.evaluate(() => {
        window.sampling = false;
        return window.sampledFrames.length;
      });
    },
  };
  const { game } = await playFresh('first-stage', events, hooks);
  // Fifty frames of the clear animation, each on the screen before the next one.
  assert.ok(framesShown >= 50, `only ${framesShown} pictures of the clear animation reached the screen`);
  assert.deepEqual(game.boxes, []);
  await game.close();
});

test('every stage, chosen with a double click on the select screen and played to its clear', { timeout: 1800000 }, async () => {
  assert.equal(stages.length, 30, 'the stage file holds thirty stages');
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'every-stage'));
  assert.equal(await game.open(), 'running');
  // The page goes on from stage to stage; each replay starts afresh and reaches the
  // same stage through the select screen, so the pictures agree from the double click on.
  for (const stage of stages) {
    const s = stage.number - 1;
    assert.equal(stage.hints.length, stage.total, `stage ${stage.number} needs a complete recorded solution`);
    const events = new Events().click(at.stageSelect).dblclick(at.thumbnail(s)).check(`stage ${s + 1} chosen`);
    // Played as fast as the browser takes the events: no two moves follow each other,
    // so none can merge with the next while the game is busy.
    events.burst(e => stage.hints.forEach(([k, gx, gy]) => e.place(k, gx, gy)));
    events.check(`stage ${s + 1} cleared`);
    const replay = runReplay(kvadrel, site, events);
    try {
      await game.play(events, replay.shots);
    } finally {
      replay.remove();
    }
  }
  assert.deepEqual(game.boxes, []);
  await game.close();
});

test('the editor, its message box, saving and opening stage files, quitting', { timeout: 300000 }, async () => {
  const files = scratchDir('kvadrel-files-');
  try {
    const saved = join(files, 'edited.bmp');
    const notABitmap = join(files, 'notes.bmp');
    writeFileSync(notABitmap, 'these are notes, not a picture\n');
    const events = new Events();
    events.click(at.title).move(at.titleItem(2)).check('the title screen, edit highlighted');
    events.press('left', at.titleItem(2)).check('an empty build');
    events.click(at.lowerEditorButton).check('finishing an empty build: the message box, nothing else');
    events.place(18, 4, 4).place(18, 6, 4).place(16, 8, 5).check('three pieces built');
    events.click(at.lowerEditorButton).check('recording');
    events.click(at.cell(8, 5)).click(at.cell(4, 4)).click(at.cell(6, 4)).check('all three recorded');
    events.click(at.upperEditorButton).move(at.thumbnail(4)).check('choosing the slot');
    events.press('left', at.thumbnail(4)).click(at.lowerEditorButton).check('the new stage written to slot 5 and started');
    events.click(at.hint).check('its first hint');
    events.saveAnswer(saved).click(at.title).click(at.titleItem(4)).check('saved; the title screen stays');
    events.saveAnswer(null).press('left', at.titleItem(4)).openAnswer(null).click(at.titleItem(3)).check('save and open cancelled');
    events.openAnswer(notABitmap).press('left', at.titleItem(3)).check('a file that is no bitmap refused');
    events.openAnswer(stageFile).press('left', at.titleItem(3)).check('the default stages opened: stage 5 in play');
    events.click(at.title).click(at.titleItem(5));

    const replay = runReplay(kvadrel, site, events);
    const game = new GamePage(browser, server.url + 'game/', join(outDir, 'editor'));
    try {
      assert.equal(await game.open(), 'running');
      await game.play(events, replay.shots);
    } finally {
      replay.remove();
    }

    // The same boxes as the replay's, the refused file named as the player picked it.
    assert.equal(game.boxes.length, 2, JSON.stringify(game.boxes));
    assert.deepEqual(game.boxes[0], replay.boxes[0]);
    assert.equal(game.boxes[1].error, true);
    assert.ok(replay.boxes[1].text.includes(`"${notABitmap}"`), replay.boxes[1].text);
    assert.equal(game.boxes[1].text, replay.boxes[1].text.replace(notABitmap, 'notes.bmp'));

    // One download, under the name typed, holding what the replay saved.
    for (let tries = 0; game.downloads.length === 0 && tries < 100; ++tries) await game.page.waitForTimeout(20);
    assert.equal(game.downloads.length, 1);
    assert.equal(game.downloads[0].suggestedFilename(), 'edited.bmp');
    const downloaded = join(files, 'downloaded.bmp');
    await game.downloads[0].saveAs(downloaded);
    assert.ok(readFileSync(downloaded).equals(readFileSync(saved)), 'the download differs from the replay\'s save');

    // Quit ends the game: the client area goes, and the page takes no more events.
    assert.equal(game.state, 'ended');
    assert.equal(await game.page.isVisible('#client-area'), false);
    await game.close();
  } finally {
    rmSync(files, { recursive: true, force: true });
  }
});

// `kvadrel-stages generate --seed N [OPTIONS] OUT.bmp` on this machine, in the
// background: resolves with its time in seconds once OUT.bmp is written.
function generateNatively(seed, out, options = []) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const child = spawn(kvadrelStages, ['generate', '--seed', String(seed), ...options, out], { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', data => { stderr += data; });
    child.on('error', reject);
    child.on('exit', status => (status === 0 ? resolve((Date.now() - started) / 1000)
                                             : reject(new Error(`kvadrel-stages generate ended with ${status}: ${stderr}`))));
  });
}

// The stages in play as the title menu's save hands them over: a download, its bytes.
async function savedFromTitleMenu(game, files) {
  const count = game.downloads.length;
  await game.play(new Events().saveAnswer(join(files, 'saved.bmp')).click(at.title).click(at.titleItem(4)), null);
  for (let tries = 0; game.downloads.length === count && tries < 100; ++tries) await game.page.waitForTimeout(20);
  assert.equal(game.downloads.length, count + 1, 'the save downloaded nothing');
  const downloaded = join(files, `downloaded-${count}.bmp`);
  await game.downloads[count].saveAs(downloaded);
  return readFileSync(downloaded);
}

test('a new set from the page\'s generator: the game plays on meanwhile, then opens it; its file is generate\'s', { timeout: 2400000 }, async t => {
  const seed = 7;
  const files = scratchDir('kvadrel-new-set-');
  const expectedFile = join(files, 'generated.bmp');
  const native = generateNatively(seed, expectedFile);
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'new-set'));
  const replays = [];
  try {
    assert.equal(await game.open(), 'running');
    const panel = () => game.page.evaluate(() => ({
      state: document.getElementById('new-set').dataset.state,
      status: document.getElementById('new-set-status').textContent,
    }));
    // The panel lies outside the game's client area.
    const [panelBox, gameBox] = [await game.page.locator('#new-set').boundingBox(), game.box];
    assert.ok(panelBox.y >= gameBox.y + gameBox.height || panelBox.x >= gameBox.x + gameBox.width ||
              panelBox.x + panelBox.width <= gameBox.x, `the panel ${JSON.stringify(panelBox)} is over the game`);
    assert.match(await game.page.inputValue('#new-set-seed'), /^[0-9]+$/, 'a random seed is shown');

    // A seed that is no number is refused in words, and nothing starts.
    await game.page.fill('#new-set-seed', '12a');
    await game.page.click('#new-set-button');
    assert.deepEqual(await panel(), { state: 'failed', status: 'The seed is a whole number from 0 to 4294967295.' });

    await game.page.fill('#new-set-seed', String(seed));
    await game.page.click('#new-set-button');
    assert.equal((await panel()).state, 'working');
    await until(game.page, 'progress', () => document.getElementById('new-set-progress').value > 0, null, 300000);

    // While both workers make the set the game answers: the stage select screen, as the replay has it.
    const meanwhile = new Events().click(at.stageSelect).check('the stage select screen while the set is made');
    const replay = runReplay(kvadrel, site, meanwhile);
    replays.push(replay);
    await game.play(meanwhile, replay.shots);
    assert.equal((await panel()).state, 'working', 'the set was done before the game had answered a click');
    assert.equal(game.page.workers().length, 2, 'the set is made by two workers');

    // Done, the set opens as the title menu's open would open generate's file.
    await until(game.page, 'new set', () => document.getElementById('new-set').dataset.state !== 'working', null, 2400000);
    await game.settle();
    const { state, status } = await panel();
    assert.equal(state, 'opened', status);
    const seconds = { browser: Number(await game.page.evaluate(() => document.getElementById('new-set').dataset.seconds)),
                      native: await native };
    t.diagnostic(`seed ${seed} generated in ${seconds.browser} s in the browser, ${seconds.native} s natively`);
    const opened = new Events().click(at.stageSelect).click(at.title).openAnswer(expectedFile).click(at.titleItem(3));
    const openReplay = runReplay(kvadrel, site, opened);
    replays.push(openReplay);
    await game.compareWithShot('the new set opened: its stage 1 in play', openReplay.shots, opened.pointerEvents);

    // The title menu's save downloads the set: generate's file, byte for byte.
    assert.ok((await savedFromTitleMenu(game, files)).equals(readFileSync(expectedFile)),
              `the set saved from the page differs from kvadrel-stages generate --seed ${seed}`);
    assert.deepEqual(game.boxes, []);
    assert.deepEqual(game.errors, []);
  } finally {
    await native.catch(() => {});
    replays.forEach(replay => replay.remove());
    await game.close();
    rmSync(files, { recursive: true, force: true });
  }
});

// The page's workers still running once a terminated one has had time to be seen closed.
async function workersLeft(page) {
  for (let tries = 0; page.workers().length > 0 && tries < 100; ++tries) await page.waitForTimeout(50);
  return page.workers().length;
}

test('a gentle set asked of makeSet is generate --difficulty gentle\'s, byte for byte; an unknown course is refused', { timeout: 2400000 }, async () => {
  const seed = 11;
  const files = scratchDir('kvadrel-gentle-');
  const expectedFile = join(files, 'generated.bmp');
  const native = generateNatively(seed, expectedFile, ['--difficulty', 'gentle']);
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'gentle'));
  const makeSet = (seed, options) => game.page.evaluate(([seed, options]) =>
    import('./new_set.js').then(newSet => newSet.makeSet(seed, options)), [seed, options]);
  try {
    assert.equal(await game.open(), 'running');
    await makeSet(seed, { difficulty: 'harsh' });
    await until(game.page, 'the refusal', () => document.getElementById('new-set').dataset.state !== 'working', null, 300000);
    assert.deepEqual(await panelOf(game.page), {
      state: 'failed', status: 'No new set: the difficulty is gentle, standard or steep, not "harsh"', question: false });
    assert.equal(await workersLeft(game.page), 0, 'a refused set leaves no worker running');

    await makeSet(seed, { difficulty: 'gentle' });
    await until(game.page, 'the set', () => document.getElementById('new-set').dataset.state !== 'working', null, 2400000);
    await game.settle();
    const { state, status } = await panelOf(game.page);
    assert.equal(state, 'opened', status);
    await native;
    assert.ok((await savedFromTitleMenu(game, files)).equals(readFileSync(expectedFile)),
              `the gentle set saved from the page differs from kvadrel-stages generate --seed ${seed} --difficulty gentle`);
    assert.deepEqual(game.boxes, []);
    assert.deepEqual(game.errors, []);
  } finally {
    await native.catch(() => {});
    await game.close();
    rmSync(files, { recursive: true, force: true });
  }
});

test('a generator that cannot be loaded, or a worker that dies: the panel says so plainly, the game plays on', { timeout: 900000 }, async () => {
  const loadFailure = 'No new set: the generator could not be loaded from the web server (generator_worker.js, ' +
                      'kvadrel_generator.js and kvadrel_generator.wasm belong beside this page)';
  const cases = [
    { what: 'the module missing on the server', folder: 'no-kvadrel_generator.wasm' },
    { what: 'the worker\'s script missing on the server', folder: 'no-generator_worker.js' },
    { what: 'a worker dying while the set is made', folder: 'game', die: true },
  ];
  const events = new Events().click(at.stageSelect).check('the stage select screen after the failure');
  const replay = runReplay(kvadrel, site, events);
  try {
    for (const { what, folder, die } of cases) {
      const game = new GamePage(browser, server.url + folder + '/', join(outDir, `generator-${folder}`));
      try {
        assert.equal(await game.open(), 'running', what);
        await game.page.click('#new-set-button');
        if (die) {
          await until(game.page, 'progress', () => document.getElementById('new-set-progress').value > 0, null, 300000);
          // An error a worker does not catch ends it as a crash would: in whichever is
          // first between two slots, so that slots are left to make.
          for (const worker of game.page.workers()) {
            worker.evaluate(() => { setTimeout(() => { throw new Error('the worker died'); }); }).catch(() => {});
          }
        }
        await until(game.page, 'the failure', () => document.getElementById('new-set').dataset.state !== 'working', null, 300000);
        assert.deepEqual(await panelOf(game.page), { state: 'failed', status: loadFailure, question: false }, what);
        assert.equal(await workersLeft(game.page), 0, `${what}: a worker still runs`);
        game.errors.length = 0;  // the browser's own lines for the missing file or the error
        await game.play(events, replay.shots);
        assert.deepEqual(game.boxes, [], what);
      } finally {
        await game.close();
      }
    }
  } finally {
    replay.remove();
  }
});

// The editor's way to a new stage in slot 5: built, recorded, the slot chosen.
function editorToSlot5(events) {
  events.click(at.title).click(at.titleItem(2));
  events.place(18, 4, 4).place(18, 6, 4).place(16, 8, 5).click(at.lowerEditorButton);
  events.click(at.cell(8, 5)).click(at.cell(4, 4)).click(at.cell(6, 4));
  return events.click(at.upperEditorButton).click(at.thumbnail(4));
}

const panelOf = page => page.evaluate(() => ({
  state: document.getElementById('new-set').dataset.state,
  status: document.getElementById('new-set-status').textContent,
  question: !document.getElementById('new-set-question').hidden,
}));

test('a new set never replaces a stage written in the editor unasked: it waits, offers the save, opens on the word', { timeout: 2400000 }, async () => {
  const files = scratchDir('kvadrel-written-');
  const seed = 7;
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'written'));
  const replays = [];
  try {
    // The set finishes while the stage is being made; the write is the first event after.
    const events = editorToSlot5(new Events()).hook('setWaits');
    events.click(at.lowerEditorButton).check('the new stage written to slot 5 and started').hook('asks');
    events.click(at.hint).check('a hint on the written stage: the set has not replaced it').hook('saveFirst');
    const replay = runReplay(kvadrel, site, events);
    replays.push(replay);
    // The same, saved from the title menu right after the write: what the page's save must hold.
    const saved = join(files, 'saved.bmp');
    const saving = editorToSlot5(new Events()).click(at.lowerEditorButton).saveAnswer(saved).click(at.title).click(at.titleItem(4));
    replays.push(runReplay(kvadrel, site, saving));

    const hooks = {
      setWaits: async page => {
        await until(page, 'the set made', () => document.getElementById('new-set').dataset.state === 'ready', null, 2400000);
        assert.match((await panelOf(page)).status, /open once the editor is left/);
      },
      asks: async page => {
        const panel = await panelOf(page);
        assert.deepEqual([panel.state, panel.question], ['asking', true], panel.status);
        assert.match(panel.status, /would replace stage 5, written in the editor and not saved/);
      },
      saveFirst: async page => {
        assert.equal((await panelOf(page)).state, 'asking', 'the set opened on a hint');
        game.saveAnswers.push(saved);
        await page.click('#new-set-save');
        await game.settle();
      },
    };
    assert.equal(await game.open(), 'running');
    await game.page.fill('#new-set-seed', String(seed));
    await game.page.click('#new-set-button');
    await game.play(events, replay.shots, hooks);
    // Saved first: the download is the written stage's file, then the set opened.
    for (let tries = 0; game.downloads.length === 0 && tries < 100; ++tries) await game.page.waitForTimeout(20);
    assert.equal(game.downloads.length, 1);
    assert.equal(game.downloads[0].suggestedFilename(), 'saved.bmp');
    const downloaded = join(files, 'downloaded.bmp');
    await game.downloads[0].saveAs(downloaded);
    assert.ok(readFileSync(downloaded).equals(readFileSync(saved)), 'the save first does not hold the written stage');
    assert.equal((await panelOf(game.page)).state, 'opened');

    // Another set, made while a stage is written into the set now in play: it asks as
    // soon as it is done, and "open anyway" opens it, unsaved.
    await game.page.fill('#new-set-seed', String(seed));
    await game.page.click('#new-set-button');
    await game.play(editorToSlot5(new Events()).click(at.lowerEditorButton), null);
    await until(game.page, 'the question', () => document.getElementById('new-set').dataset.state === 'asking', null, 2400000);
    assert.match((await panelOf(game.page)).status, /would replace stage 5,/);
    await game.page.click('#new-set-open');
    await game.settle();
    assert.equal((await panelOf(game.page)).state, 'opened');
    assert.equal(await game.page.evaluate(() => Module.ccall('WebWrittenStages', 'number', [], [])), 0);
    assert.equal(game.downloads.length, 1);
    assert.deepEqual(game.boxes, []);
    assert.deepEqual(game.errors, []);
  } finally {
    replays.forEach(r => r.remove());
    await game.close();
    rmSync(files, { recursive: true, force: true });
  }
});

test('leaving the page while a set is being made: both generators stop, the page comes back whole', { timeout: 600000 }, async () => {
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'leaving'));
  try {
    assert.equal(await game.open(), 'running');
    await game.page.click('#new-set-button');
    await until(game.page, 'progress', () => document.getElementById('new-set-progress').value > 0, null, 300000);
    assert.equal(game.page.workers().length, 2, 'the generator runs in two workers');
    const stopped = Promise.all(game.page.workers().map(worker =>
      worker.evaluate(() => new Promise(() => {})).catch(() => 'stopped')));
    await game.page.goto('about:blank');
    assert.deepEqual(await stopped, ['stopped', 'stopped']);
    assert.deepEqual(game.page.workers(), []);
    await game.page.goBack();
    assert.equal(await game.settleStart(), 'running');
    const panel = await panelOf(game.page);
    assert.ok(panel.state === undefined || panel.state === 'working', `the panel says ${panel.state}: ${panel.status}`);
    assert.deepEqual(game.boxes, []);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// Common screens, and how the game and its controls share them. scale: device pixels
// per game pixel, where the room the controls leave fixes it; least: where it depends
// on how tall the panel's text is.
const commonScreens = [
  { width: 1280, height: 720, place: 'side', scale: (1280 - 168) / 639 },
  { width: 1366, height: 657, place: 'side', scale: 657 / 390 },
  { width: 1440, height: 790, place: 'side', scale: (1440 - 168) / 639 },
  { width: 1536, height: 730, place: 'side', scale: 730 / 390 },
  { width: 1280, height: 800, place: 'below', least: 1.8 },
  { width: 1920, height: 960, place: 'below', scale: 2 },
  { width: 390, height: 844, ratio: 3, touch: true, place: 'below', scale: 1170 / 639 },
  { width: 844, height: 390, ratio: 3, touch: true, place: 'side', scale: 3 },
];

// Every control shown on the page (the panel's, the note to turn the phone): wholly
// in view and off the game; and whether the page scrolls.
const controlsOnPage = page => page.evaluate(() => {
  const game = document.getElementById('client-area').getBoundingClientRect();
  const shown = [], misplaced = [];
  for (const element of document.querySelectorAll('#new-set button, #new-set input, #new-set select, #new-set progress, #new-set p, #turn-note')) {
    if (!element.checkVisibility()) continue;
    const box = element.getBoundingClientRect();
    const name = element.id || element.textContent.trim();
    shown.push(name);
    const inView = box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    const overGame = box.left < game.right && box.right > game.left && box.top < game.bottom && box.bottom > game.top;
    if (!inView || overGame) misplaced.push(`${name} at ${[box.left, box.top, box.right, box.bottom].map(Math.round)}`);
  }
  const root = document.documentElement;
  return { shown, misplaced, scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
           place: document.getElementById('new-set').dataset.place };
});

// Records what the page asks of its generator: every message to a worker.
function recordWorkerMessages() {
  window.workerMessages = [];
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (message, ...rest) {
    window.workerMessages.push(message);
    return post.call(this, message, ...rest);
  };
}

const sharedAddress = page => page.evaluate(() => document.getElementById('new-set-share').checkVisibility() &&
                                                  document.getElementById('new-set-address').value);

// The gentle case needs a generator that honours the difficulty it is sent.
test('a set\'s address opens that set at load, as generate writes it, and the panel shows the address', { timeout: 2400000 }, async () => {
  const files = scratchDir('kvadrel-address-');
  try {
    for (const { query, options, address, named } of [
      { query: '?seed=7', options: [], address: '?seed=7', named: 'Seed 7' },
      { query: '?difficulty=gentle&seed=7', options: ['--difficulty', 'gentle'], address: '?seed=7&difficulty=gentle',
        named: 'Seed 7, gentle' },
    ]) {
      const expectedFile = join(files, `generated${options.join('-')}.bmp`);
      const native = generateNatively(7, expectedFile, options);
      const game = new GamePage(browser, server.url + 'game/' + query, join(outDir, 'address'), { initScript: recordWorkerMessages });
      try {
        assert.equal(await game.open(), 'running', query);
        assert.equal(await sharedAddress(game.page), false, 'an address before the set is in play');
        await until(game.page, 'the set', () => /^(opened|failed)$/.test(document.getElementById('new-set').dataset.state ?? ''),
                    null, 2400000);
        await game.settle();
        const panel = await panelOf(game.page);
        assert.equal(panel.state, 'opened', panel.status);
        assert.equal(panel.status, `${named}: thirty new stages, opened. The title menu's save keeps them.`);
        await native;
        assert.ok((await savedFromTitleMenu(game, files)).equals(readFileSync(expectedFile)),
                  `the set of ${query} differs from kvadrel-stages generate --seed 7 ${options.join(' ')}`);
        assert.equal(await sharedAddress(game.page), server.url + 'game/' + address);
        // Copy: onto the clipboard where the browser offers one; elsewhere the address is
        // selected whole, for the player to copy.
        await game.page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
        await game.page.click('#new-set-copy');
        assert.deepEqual(await game.page.evaluate(async () => [await navigator.clipboard.readText(),
                                                               document.getElementById('new-set-copy').textContent]),
                         [server.url + 'game/' + address, 'Copied']);
        await game.page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
        await game.page.click('#new-set-copy');
        assert.deepEqual(await game.page.evaluate(() => {
          const field = document.activeElement;
          return [field.id, field.value.slice(field.selectionStart, field.selectionEnd)];
        }), ['new-set-address', server.url + 'game/' + address]);
        // The address and its Copy button in view with the rest on the desktop's screens.
        for (const { width, height, place } of commonScreens.filter(screen => !screen.touch)) {
          await game.resize({ width, height });
          const controls = await controlsOnPage(game.page);
          assert.ok(controls.shown.includes('new-set-address') && controls.shown.includes('new-set-copy'), `${width}x${height}`);
          assert.deepEqual({ ...controls, shown: [] }, { shown: [], misplaced: [], scrolls: false, place }, `${width}x${height}`);
        }
        // The page leaves the browser's address as it was.
        assert.equal(game.page.url(), server.url + 'game/' + query);
        assert.deepEqual(game.boxes, []);
        assert.deepEqual(game.errors, []);
      } finally {
        await native.catch(() => {});
        await game.close();
      }
    }
  } finally {
    rmSync(files, { recursive: true, force: true });
  }
});

test('the difficulty chosen in the panel, or named in the address, goes to the generator with the seed', { timeout: 300000 }, async () => {
  // shown: the choice the page starts with; choose: the player's, before the button.
  for (const { query, shown, choose, seed, difficulty } of [
    { query: '', shown: 'standard', choose: 'steep', seed: 12, difficulty: 'steep' },
    { query: '', shown: 'standard', choose: null, seed: 12, difficulty: 'standard' },
    { query: '?difficulty=steep', shown: 'steep', choose: null, seed: 12, difficulty: 'steep' },
    { query: '?seed=4294967295&difficulty=gentle', seed: 4294967295, difficulty: 'gentle' },
  ]) {
    const game = new GamePage(browser, server.url + 'game/' + query, join(outDir, 'difficulty'), { initScript: recordWorkerMessages });
    try {
      assert.equal(await game.open(), 'running', query);
      if (shown) {
        assert.equal(await game.page.inputValue('#new-set-difficulty'), shown, `${query}: the choice shown`);
        if (choose) await game.page.selectOption('#new-set-difficulty', choose);
        await game.page.fill('#new-set-seed', String(seed));
        await game.page.click('#new-set-button');
      }
      // The workers are first asked what each slot costs, then to make slots.
      await until(game.page, 'a slot asked of the generator', () => window.workerMessages.some(m => m.make));
      const messages = await game.page.evaluate(() => window.workerMessages);
      assert.ok(messages.filter(m => m.make).every(m => m.make.seed === seed && m.make.difficulty === difficulty),
                `${query || choose}: the generator was sent ${JSON.stringify(messages)}`);
      assert.equal(await game.page.inputValue('#new-set-difficulty'), difficulty);
      assert.equal((await panelOf(game.page)).state, 'working');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  }
});

test('an address with a bad seed or difficulty: said in the panel, and the game starts as usual', { timeout: 300000 }, async () => {
  // The game plays: the stage select screen answers a click.
  const events = new Events().click(at.stageSelect).check('the stage select screen');
  const replay = runReplay(kvadrel, site, events);
  const notSeed = text => `The link's seed "${text}" is not a whole number from 0 to 4294967295, so no set was made.`;
  try {
    for (const [query, status] of [
      ['?seed=seven', notSeed('seven')],
      ['?seed=4294967296', notSeed('4294967296')],
      ['?seed=-1', notSeed('-1')],
      ['?seed=', notSeed('')],
      ['?seed=7&difficulty=hard', 'The link\'s difficulty "hard" is not gentle, standard or steep, so no set was made.'],
    ]) {
      const game = new GamePage(browser, server.url + 'game/' + query, join(outDir, 'bad-address'), { initScript: recordWorkerMessages });
      try {
        assert.equal(await game.open(), 'running', query);
        assert.deepEqual(await panelOf(game.page), { state: 'failed', status, question: false }, query);
        await game.play(events, replay.shots);
        assert.deepEqual(await game.page.evaluate(() => window.workerMessages), [], `${query}: a set was made`);
        assert.equal(await game.page.isDisabled('#new-set-button'), false);
        assert.deepEqual(game.boxes, []);
      } finally {
        await game.close();
      }
    }
  } finally {
    replay.remove();
  }
});

test('a missing art file: the error box says the server lacks it and the game does not start', { timeout: 120000 }, async () => {
  const game = new GamePage(browser, server.url + 'no-title-art/', join(outDir, 'missing-art'));
  assert.equal(await game.open(), 'failed');
  const replay = runReplay(kvadrel, join(www, 'no-title-art'), new Events(), { status: 1 });
  replay.remove();
  // The first and only box gives the reason, not the file system's words for it.
  assert.equal(game.boxes.length, 1);
  assert.equal(game.boxes[0].error, true);
  assert.match(game.boxes[0].text, /^Kvadrel cannot start: the game's file bmp\/タイトル\.bmp is not on the web server \(HTTP 404/);
  assert.doesNotMatch(game.boxes[0].text, /No such file/);
  // The replay of the same folder ends with status 1 and its reason on standard error.
  assert.match(replay.stderr, /^kvadrel: .*bmp\/タイトル\.bmp/);
  assert.equal(await game.page.isVisible('#client-area'), false);
  // The page says which file the server lacks, in words.
  const note = await game.page.textContent('#note');
  assert.match(note, /^Kvadrel could not start: the game's file bmp\/タイトル\.bmp is not on the web server \(HTTP 404/);
  assert.equal(await game.page.isVisible('#progress'), false);
  await game.close();
});

test('the program missing on the server: a message in plain words, no game', { timeout: 120000 }, async () => {
  for (const [file, words] of [['kvadrel.wasm', /its program, kvadrel\.wasm, is not on the web server \(HTTP 404/],
                               ['kvadrel.js', /its program's script, kvadrel\.js, could not be loaded/]]) {
    const game = new GamePage(browser, server.url + `no-${file}/`, join(outDir, `no-${file}`));
    assert.equal(await game.open(), 'failed', file);
    const note = await game.page.textContent('#note');
    assert.match(note, /^Kvadrel could not start: /, file);
    assert.match(note, words, file);
    assert.doesNotMatch(note, /abort|RuntimeError|wasm streaming|undefined|null/i, file);
    assert.deepEqual(game.boxes, [], file);
    assert.equal(await game.page.isVisible('#client-area'), false, file);
    assert.equal(await game.page.isVisible('#progress'), false, file);
    await game.close();
  }
});

test('while loading: progress for the program, then for the files; the title and the icons', { timeout: 120000 }, async () => {
  const page = await browser.newPage({ viewport: { width: 799, height: 490 } });
  try {
    const gate = () => {
      let open;
      const opened = new Promise(resolve => { open = resolve; });
      return { open, opened };
    };
    const program = gate(), files = gate();
    await page.route('**/kvadrel.wasm', async route => {
      await program.opened;
      await route.continue();
    });
    await page.route('**/bmp/**', async route => {
      await files.opened;
      await route.continue();
    });
    const loading = () => page.evaluate(() => ({
      note: document.getElementById('note').textContent,
      progress: !document.getElementById('progress').hidden,
      state: document.body.dataset.state,
    }));
    await page.goto(server.url + 'game/');
    await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Loading the game'));
    assert.deepEqual(await loading(), { note: 'Loading the game', progress: true, state: 'loading' });
    program.open();
    await page.waitForFunction(() => /^Loading the pictures and stages/.test(document.getElementById('note').textContent));
    assert.deepEqual(await loading(), { note: 'Loading the pictures and stages: 0 of 8', progress: true, state: 'loading' });
    files.open();
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    assert.deepEqual(await loading(), { note: '', progress: false, state: 'running' });

    assert.equal(await page.title(), 'Kvadrel');
    const icons = await page.evaluate(async () => Promise.all(
      Array.from(document.querySelectorAll('link[rel=icon]'), async link => {
        const response = await fetch(link.href);
        return { sizes: link.sizes.value, status: response.status, bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
      })));
    assert.deepEqual(icons.map(icon => [icon.sizes, icon.status]), [['16x16', 200], ['32x32', 200]]);
    // PNG, each the window icon drawn at that size, pixel for pixel.
    for (const icon of icons) {
      const size = icon.sizes.split('x')[0];
      const windowIcon = decodeBmp24(readFileSync(join(source, 'share', 'icons', `kvadrel-${size}.bmp`)));
      assert.equal(comparePictures(decodePng(Buffer.from(icon.bytes)), windowIcon), null,
                   `the ${icon.sizes} icon is not share/icons/kvadrel-${size}.bmp`);
    }
  } finally {
    await page.close();
  }
});

// A session that shows where the pointer lands: the title screen and back, three
// pieces of stage 1, each held first on the last pixel before its cell and then on
// the cell's first pixel, where it is placed; a right press on the last pixel of that
// cell, the stage select screen and a double click. A game pixel off either way puts
// a piece's outline, or the piece, in another cell.
function edgeSession() {
  const events = new Events().check('start');
  events.click(at.title).check('the title screen');
  events.click(at.titleItem(1)).check('play');
  let left = 0, top = 0;
  for (const [k, gx, gy] of stages[0].hints.slice(0, 3)) {
    left = 26 * (gx - 1);
    top = 26 * (gy - 1);
    events.click(at.pieceZone(k)).move([left - 1, top - 1]).check(`piece ${k} held just before its cell`);
    events.move([left, top]).check(`piece ${k} on its cell`).press('left', [left, top]).check(`piece ${k} placed`);
  }
  events.click([left + 25, top + 25], 'right').check('a right press on the last pixel of the cell');
  events.click(at.stageSelect).move(at.thumbnail(7)).check('the stage select screen');
  events.dblclick(at.thumbnail(7)).check('stage 8 by a double click');
  return events;
}

test('zoomed pages at device pixel ratios 1 to 3: the replay\'s pictures scaled, the mouse on the right pixels', { timeout: 600000 }, async () => {
  assert.ok(stages[0].hints.length >= 3, 'stage 1 needs three hint steps');
  const events = edgeSession();
  const replay = runReplay(kvadrel, site, events);
  try {
    for (const { width, height, ratio, zoom, scale } of [
      // Each with room below the game or right of it for the new-set panel.
      { width: 799, height: 490, ratio: 1, zoom: 1 },
      { width: 1280, height: 900, ratio: 1, zoom: 2 },
      { width: 1024, height: 720, ratio: 1.25, zoom: 2 },
      { width: 620, height: 380, ratio: 1.5, zoom: 1 },
      { width: 960, height: 600, ratio: 1.5, zoom: 2 },
      { width: 799, height: 490, ratio: 2, zoom: 2 },
      { width: 1000, height: 660, ratio: 2, zoom: 3 },
      { width: 700, height: 460, ratio: 3, zoom: 3 },
      // Where a whole number leaves most of the page empty: a fractional scale.
      { width: 799, height: 560, ratio: 1.5, scale: 1197 / 639 },
      { width: 1300, height: 640, ratio: 1, scale: 640 / 390 },
      { width: 390, height: 844, ratio: 3, scale: 1170 / 639 },
      { width: 680, height: 300, ratio: 1.25, scale: 375 / 390 },
    ]) {
      const name = `${width}x${height}@${ratio}`;
      const game = new GamePage(browser, server.url + 'game/', join(outDir, `zoom-${name}`),
                                { viewport: { width, height }, ratio });
      assert.equal(await game.open(), 'running', name);
      assert.ok(Math.abs(game.placement.scale - (zoom ?? scale)) < 1e-9, `${name}: scale ${game.placement.scale}`);
      // The screen canvas has a pixel for each device pixel it covers.
      const screen = await game.page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        return [box.width * devicePixelRatio - canvas.width, box.height * devicePixelRatio - canvas.height];
      });
      assert.ok(screen.every(d => Math.abs(d) < 0.01), `${name}: the screen canvas is scaled by the browser`);
      await game.play(events, replay.shots);
      await game.close();
    }
  } finally {
    replay.remove();
  }
});

test('stage 1 played to its clear by touch alone on a phone held sideways; long press, double tap; the page keeps still', { timeout: 300000 }, async () => {
  const first = stages[0];
  assert.ok(first.hints.length === first.total && first.total > 0, 'stage 1 needs a complete recorded solution');
  const [k, gx, gy] = first.hints[0];
  const events = new Events().check('start');
  events.place(k, gx, gy).check('a piece picked and placed by two taps');
  events.click(at.cell(gx, gy), 'right').check('a long press drops the piece in hand');
  events.press('right', at.cell(gx, gy)).check('a second long press sends the placed piece back');
  first.hints.forEach(([piece, x, y], i) => events.place(piece, x, y).check(`piece ${i + 1} of stage 1`));
  events.click(at.stageSelect).check('the stage select screen');
  events.dblclick(at.thumbnail(0)).check('stage 1 again by a double tap');

  const replay = runReplay(kvadrel, site, events);
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'touch'),
                            { viewport: { width: 844, height: 390 }, ratio: 3, touch: true });
  try {
    assert.equal(await game.open(), 'running');
    assert.equal(game.placement.scale, 3, 'whole-number crisp');
    assert.equal(await game.page.isVisible('#turn-note'), false);
    // What the browser would do with the touches itself (scroll, zoom, make up mouse
    // events) is prevented: every touch event on the game reaches the page prevented.
    await game.page.evaluate(() => {
      window.touchSeen = { prevented: 0, allowed: 0, mouse: 0 };
      for (const type of ['touchstart', 'touchmove', 'touchend']) {
        window.addEventListener(type, e => ++window.touchSeen[e.defaultPrevented ? 'prevented' : 'allowed']);
      }
      for (const type of ['mousedown', 'mouseup', 'click']) window.addEventListener(type, () => ++window.touchSeen.mouse);
    });
    await game.play(events, replay.shots);
    assert.deepEqual(game.boxes, []);
    // A finger dragged along the black strip between field and panel, where no pane is.
    await game.touchAt('touchStart', game.pagePoint([372, 100], false));
    await game.cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: game.pagePoint([372, 300], false)[0], y: game.pagePoint([372, 300], false)[1], id: 1 }],
    });
    await game.touchAt('touchEnd', game.pagePoint([372, 300], false));
    await game.settle();
    const seen = await game.page.evaluate(() => ({ ...window.touchSeen, touchAction: getComputedStyle(document.getElementById('client-area')).touchAction,
                                                   scroll: [scrollX, scrollY], scale: visualViewport.scale }));
    assert.ok(seen.prevented > 2 * first.total, `only ${seen.prevented} touch events seen prevented`);
    assert.deepEqual({ ...seen, prevented: 0 }, { prevented: 0, allowed: 0, mouse: 0, touchAction: 'none', scroll: [0, 0], scale: 1 });
  } finally {
    replay.remove();
    await game.close();
  }
});

test('a phone-width page shows the whole game', { timeout: 120000 }, async () => {
  for (const { width, height, ratio } of [{ width: 360, height: 740, ratio: 2 }, { width: 390, height: 844, ratio: 3 },
                                         { width: 412, height: 915, ratio: 2.625 }, { width: 844, height: 390, ratio: 3 }]) {
    const name = `${width}x${height}@${ratio}`;
    const game = new GamePage(browser, server.url + 'game/', join(outDir, 'phone'),
                              { viewport: { width, height }, ratio, touch: true });
    assert.equal(await game.open(), 'running', name);
    const seen = await game.page.evaluate(() => {
      const box = document.getElementById('client-area').getBoundingClientRect();
      const page = document.documentElement;
      return { left: box.left >= 0, top: box.top >= 0, right: box.right <= innerWidth, bottom: box.bottom <= innerHeight,
               scrolls: page.scrollWidth > page.clientWidth || page.scrollHeight > page.clientHeight };
    });
    assert.deepEqual(seen, { left: true, top: true, right: true, bottom: true, scrolls: false }, name);
    await game.close();
  }
});

test('common screens: every control wholly in view beside the game, no scrolling, the game as large as that leaves', { timeout: 600000 }, async () => {
  for (const { width, height, ratio = 1, touch = false, place, scale, least } of commonScreens) {
    const name = `${width}x${height}@${ratio}`;
    const game = new GamePage(browser, server.url + 'game/', join(outDir, 'screens'), { viewport: { width, height }, ratio, touch });
    try {
      assert.equal(await game.open(), 'running', name);
      const { scale: shown } = game.placement;
      if (scale !== undefined) assert.ok(Math.abs(shown - scale) < 1e-9, `${name}: the scale is ${shown}, not ${scale}`);
      else assert.ok(shown >= least && !Number.isInteger(shown), `${name}: the scale is ${shown}`);
      const controls = await controlsOnPage(game.page);
      assert.deepEqual({ ...controls, shown: [] }, { shown: [], misplaced: [], scrolls: false, place }, name);
      for (const control of ['new-set-button', 'new-set-seed', 'new-set-difficulty'])
        assert.ok(controls.shown.includes(control), `${name}: no ${control}`);
      // A seed refused, then a set being made: the status and the progress bar show,
      // in view, and the game keeps its size and place.
      for (const [seed, shows] of [['no seed', 'new-set-status'], ['7', 'new-set-progress']]) {
        await game.page.fill('#new-set-seed', seed);
        await game.page.click('#new-set-button');
        const now = await controlsOnPage(game.page);
        assert.ok(now.shown.includes(shows), `${name}: no ${shows} after the seed "${seed}"`);
        assert.deepEqual({ ...now, shown: [] }, { shown: [], misplaced: [], scrolls: false, place }, `${name}, seed "${seed}"`);
        assert.deepEqual(await game.page.evaluate(() => window.kvadrelPlacement()), game.placement, `${name}: the game moved`);
      }
    } finally {
      await game.close();
    }
  }
});

test('the page at one device pixel per game pixel: a 639 x 390 client area, no context menu over the game', { timeout: 120000 }, async () => {
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'page'));
  assert.equal(await game.open(), 'running');
  const layout = await game.page.evaluate(() => {
    const area = document.getElementById('client-area').getBoundingClientRect();
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    return {
      area: [area.width, area.height],
      screen: [box.left - area.left, box.top - area.top, box.width, box.height, screen.width, screen.height],
      panesShown: Array.from(document.querySelectorAll('#panes canvas'), canvas => canvas.getClientRects().length),
    };
  });
  assert.deepEqual(layout, { area: [639, 390], screen: [0, 0, 639, 390, 639, 390], panesShown: [0, 0, 0] });
  await game.page.evaluate(() => {
    window.contextMenus = [];
    window.addEventListener('contextmenu', e => window.contextMenus.push(e.defaultPrevented));
  });
  await game.perform('move 200 200');
  await game.perform('press right 200 200');
  await game.perform('move 500 300');
  await game.perform('press right 500 300');
  assert.deepEqual(await game.page.evaluate(() => window.contextMenus), [true, true]);
  await game.close();
});

test('a phone held upright: the game fills its width, sharp, stage 1 cleared by taps at the cells\' centres; a note to turn it', { timeout: 300000 }, async () => {
  const first = stages[0];
  const events = new Events().check('start');
  first.hints.forEach(([piece, x, y], i) => events.place(piece, x, y).check(`piece ${i + 1} of stage 1`));
  const replay = runReplay(kvadrel, site, events);
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'upright'),
                            { viewport: { width: 390, height: 844 }, ratio: 3, touch: true });
  try {
    assert.equal(await game.open(), 'running');
    // 639 game pixels on 390 CSS pixels: no whole number of device pixels fits more than
    // one, which would leave 70% of the page empty.
    assert.ok(!game.crisp && game.box.width >= 351, `the game is ${game.box.width} CSS pixels wide`);
    const note = async () => game.page.evaluate(() => {
      const element = document.getElementById('turn-note');
      const box = element.getBoundingClientRect();
      return { shown: element.checkVisibility(), text: element.textContent, top: box.top, bottom: box.bottom };
    });
    const upright = await note();
    assert.equal(upright.shown, true);
    assert.match(upright.text, /^turn your phone for a larger game$/i);
    assert.ok(upright.top >= game.box.y + game.box.height && upright.bottom <= 844, `the note at ${upright.top}..${upright.bottom} is not below the game`);
    // Each tap aims at a cell's centre as the page shows it; every check compares each
    // device pixel with the replay's game pixels under it (the cells' insides exact).
    await game.play(events, replay.shots);
    assert.deepEqual(game.boxes, []);
    // Turned: the whole-number zoom, crisp, and no note.
    await game.resize({ width: 844, height: 390 });
    assert.ok(game.crisp);
    assert.equal((await note()).shown, false);
    await game.compareWithShot('turned sideways', replay.shots, events.pointerEvents);
    await game.resize({ width: 390, height: 844 });
    assert.equal((await note()).shown, true);
  } finally {
    replay.remove();
    await game.close();
  }
});

test('the manifest parses and names icons that exist, made from the window icons', { timeout: 120000 }, async () => {
  const page = await browser.newPage();
  try {
    await page.goto(server.url + 'game/');
    const found = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = await Promise.all(manifest.icons.map(async icon => {
        const response = await fetch(new URL(icon.src, link.href));
        return { ...icon, status: response.status, bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
      }));
      return { manifest, icons };
    });
    const { manifest, icons } = found;
    assert.equal(manifest.name, 'Kvadrel');
    assert.equal(manifest.short_name, 'Kvadrel');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'landscape');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.equal(typeof manifest.id, 'string');
    assert.ok(manifest.categories.includes('games'));
    assert.deepEqual(icons.map(icon => [icon.sizes, icon.type, icon.purpose, icon.status]),
                     [['192x192', 'image/png', 'any', 200], ['512x512', 'image/png', 'any', 200],
                      ['512x512', 'image/png', 'maskable', 200]]);
    // Each an icon of share/icons enlarged by a whole number, pixel for pixel; the
    // maskable one keeps the picture inside the central 80% a launcher leaves.
    for (const [icon, from] of [[icons[0], '32'], [icons[1], '128'], [icons[2], 'maskable-128']]) {
      const picture = decodePng(Buffer.from(icon.bytes));
      const size = Number(icon.sizes.split('x')[0]);
      assert.deepEqual([picture.width, picture.height], [size, size]);
      const windowIcon = decodeBmp24(readFileSync(join(source, 'share', 'icons', `kvadrel-${from}.bmp`)));
      assert.equal(comparePictures(picture, zoomPicture(windowIcon, size / windowIcon.width)), null, icon.src);
    }
    // Outside the circle of 40% of the width around the middle, only the background.
    const maskable = decodePng(Buffer.from(icons[2].bytes));
    const pixel = (x, y) => maskable.rgb.subarray((y * 512 + x) * 3, (y * 512 + x) * 3 + 3).join();
    const background = pixel(0, 0);
    assert.notEqual(pixel(256, 256), background, 'the maskable icon has no picture in the middle');
    for (let y = 0; y < 512; ++y)
      for (let x = 0; x < 512; ++x)
        if (Math.hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512)
          assert.equal(pixel(x, y), background, `the maskable icon has picture outside its safe zone at ${x}, ${y}`);
    // The screenshots are the README's, made by the replay.
    assert.deepEqual(manifest.screenshots.map(shot => shot.src),
                     ['screenshot-play.png', 'screenshot-select.png', 'screenshot-editor.png']);
    for (const shot of manifest.screenshots) {
      const response = await page.request.get(new URL(shot.src, server.url + 'game/').href);
      assert.equal(response.status(), 200, shot.src);
      assert.ok((await response.body()).equals(readFileSync(join(source, 'docs', shot.src))), shot.src);
    }
  } finally {
    await page.close();
  }
});

test('after one visit the game starts and plays offline; a new build replaces the cache whole', { timeout: 900000 }, async () => {
  const app = join(www, 'app');
  cpSync(site, app, { recursive: true });
  const first = stages[0];
  const events = new Events().check('start');
  first.hints.forEach(([piece, x, y]) => events.place(piece, x, y));
  events.check('stage 1 cleared');
  const replay = runReplay(kvadrel, site, events);
  const game = new GamePage(browser, server.url + 'app/', join(outDir, 'offline'));
  try {
    assert.equal(await game.open(), 'running');
    // One visit: the service worker has kept the whole site.
    await until(game.page, 'service worker', async () => (await navigator.serviceWorker.ready).active.state === 'activated');
    const kept = await cachedSite(game.page);
    assertCacheHolds(kept, app, 'after the first visit');

    const context = game.page.context();
    await context.setOffline(true);
    assert.equal(await game.page.evaluate(() => fetch('sw.js', { cache: 'no-store' }).then(() => 'fetched', () => 'offline')), 'offline');
    game.errors.length = 0;  // the browser's own line for that failed fetch
    assert.equal(await game.reload(), 'running', 'no start without the network');
    await game.play(events, replay.shots);
    assert.deepEqual(game.boxes, []);

    // A new build with its style and the generator's worker changed; its sw.js names the new files.
    await context.setOffline(false);
    writeFileSync(join(app, 'page.css'), readFileSync(join(app, 'page.css'), 'utf8') + '\n:root { --build: "new"; }\n');
    writeFileSync(join(app, 'generator_worker.js'), readFileSync(join(app, 'generator_worker.js'), 'utf8') + '// the new build\n');
    const rebuilt = spawnSync('cmake', [`-DSITE=${app}`, '-P', join(source, 'web', 'service_worker.cmake')], { encoding: 'utf8' });
    assert.equal(rebuilt.status, 0, rebuilt.stderr);
    // The next visit with the network finds it. The page, still of the build in use,
    // says a new version is ready, and reloads only on the player's press.
    assert.equal(await game.reload(), 'running');
    await game.page.waitForSelector('#update:not([hidden])', { timeout: 120000 });
    assert.match(await game.page.textContent('#update'), /^A new version of Kvadrel is ready\./);
    const buildMark = () => game.page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--build'));
    assert.equal(await buildMark(), '');
    await game.page.evaluate(() => { window.sameDocument = true; });
    await game.page.waitForTimeout(2000);
    assert.equal(await game.page.evaluate(() => window.sameDocument), true, 'the page reloaded by itself');
    // Until then the generator is of the page's build: its worker script, as a new set would load it.
    assert.ok(Buffer.from(await game.page.evaluate(async () => Array.from(new Uint8Array(
      await (await fetch('generator_worker.js')).arrayBuffer())))).equals(Buffer.from(kept.files['generator_worker.js'])),
              'the generator\'s worker is not of the page\'s build');
    await Promise.all([game.page.waitForEvent('load'), game.page.click('#update-button')]);
    assert.equal(game.state = await game.settleStart(), 'running');
    assert.equal(await buildMark(), '"new"');
    assert.equal(await game.page.isVisible('#update'), false);
    assert.deepEqual((await cachedSite(game.page)).names.length, 1);
    assertCacheHolds(await cachedSite(game.page), app, 'after the visit that found the new build');
    // The visit after that is the new build, whole, even offline.
    await context.setOffline(true);
    assert.equal(await game.reload(), 'running');
    assert.equal(await game.page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--build')), '"new"');
    assertCacheHolds(await cachedSite(game.page), app, 'offline after the new build');
    assert.deepEqual(game.errors, []);
  } finally {
    replay.remove();
    await game.close();
  }
});

test('a set\'s address offline, after one visit: the page starts and makes the set', { timeout: 2400000 }, async () => {
  const folder = join(www, 'offline-address');
  cpSync(site, folder, { recursive: true });
  const files = scratchDir('kvadrel-offline-address-');
  const expectedFile = join(files, 'generated.bmp');
  const native = generateNatively(7, expectedFile);
  const game = new GamePage(browser, server.url + 'offline-address/', join(outDir, 'offline-address'));
  try {
    assert.equal(await game.open(), 'running');
    await until(game.page, 'service worker', async () => (await navigator.serviceWorker.ready).active.state === 'activated');
    await game.page.context().setOffline(true);
    await game.page.goto(server.url + 'offline-address/?seed=7');
    assert.equal(game.state = await game.settleStart(), 'running', 'no start offline from the address');
    await until(game.page, 'the set', () => /^(opened|failed)$/.test(document.getElementById('new-set').dataset.state ?? ''),
                null, 2400000);
    await game.settle();
    const panel = await panelOf(game.page);
    assert.equal(panel.state, 'opened', panel.status);
    await native;
    assert.ok((await savedFromTitleMenu(game, files)).equals(readFileSync(expectedFile)),
              'the set made offline differs from kvadrel-stages generate --seed 7');
    assert.deepEqual(game.boxes, []);
    assert.deepEqual(game.errors, []);
  } finally {
    await native.catch(() => {});
    await game.close();
    rmSync(files, { recursive: true, force: true });
  }
});
