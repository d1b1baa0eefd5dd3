// The web version in headless Chromium, played with the mouse and compared pixel for
// pixel with the desktop's headless replay of the same events.
//
// KVADREL_WEB_SITE  the built site folder (web/build.sh)
// KVADREL_BINARY    the desktop program, for `kvadrel --replay`
// KVADREL_STAGES    kvadrel-stages, which reads the stage file's hints
// KVADREL_WEB_OUT   where pictures of a failed comparison go
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { at, Events, GamePage, launchBrowser, readStages, runReplay, scratchDir, startServer } from './harness.mjs';

const site = process.env.KVADREL_WEB_SITE;
const kvadrel = process.env.KVADREL_BINARY;
const kvadrelStages = process.env.KVADREL_STAGES;
const outDir = process.env.KVADREL_WEB_OUT ?? join(process.cwd(), 'web-test-output');
const stageFile = join(site, 'bmp', '面データ.bmp');

let www, server, browser, stages;

before(async () => {
  assert.ok(site && kvadrel && kvadrelStages, 'KVADREL_WEB_SITE, KVADREL_BINARY and KVADREL_STAGES must be set');
  rmSync(outDir, { recursive: true, force: true });
  www = scratchDir('kvadrel-www-');
  cpSync(site, join(www, 'game'), { recursive: true });
  cpSync(site, join(www, 'no-title-art'), { recursive: true });
  rmSync(join(www, 'no-title-art', 'bmp', 'タイトル.bmp'));
  server = await startServer(www);
  browser = await launchBrowser();
  stages = readStages(kvadrelStages, stageFile);
});

after(async () => {
  await browser?.close();
  server?.stop();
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

// Records every distinct picture of ImageMain at each animation frame of the page.
async function startFrameSampler(page) {
  await page.evaluate(() => {
    const context = document.getElementById('ImageMain').getContext('2d', { willReadFrequently: true });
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

    // The same boxes as the replay's, the refused file named by the page's own path.
    assert.equal(game.boxes.length, 2, JSON.stringify(game.boxes));
    assert.deepEqual(game.boxes[0], replay.boxes[0]);
    assert.equal(game.boxes[1].error, true);
    assert.equal(game.boxes[1].text, replay.boxes[1].text.replace(notABitmap, '/opened/notes.bmp'));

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

test('a missing art file: the error box names it and the game does not start', { timeout: 120000 }, async () => {
  const game = new GamePage(browser, server.url + 'no-title-art/', join(outDir, 'missing-art'));
  assert.equal(await game.open(), 'failed');
  const replay = runReplay(kvadrel, join(www, 'no-title-art'), new Events());
  replay.remove();
  assert.equal(game.boxes.length, 1);
  assert.equal(game.boxes[0].error, true);
  assert.match(game.boxes[0].text, /bmp\/タイトル\.bmp/);
  assert.equal(game.boxes[0].text, replay.boxes[0].text);
  assert.equal(await game.page.isVisible('#client-area'), false);
  await game.close();
});

test('the page: a 639 x 390 client area of crisp panes, no context menu over the game', { timeout: 120000 }, async () => {
  const game = new GamePage(browser, server.url + 'game/', join(outDir, 'page'));
  assert.equal(await game.open(), 'running');
  const layout = await game.page.evaluate(() => {
    const area = document.getElementById('client-area').getBoundingClientRect();
    return {
      area: [area.width, area.height],
      panes: ['ImageTitle', 'ImageMain', 'ImageBlockMenu'].map(id => {
        const canvas = document.getElementById(id);
        const box = canvas.getBoundingClientRect();
        if (canvas.hidden) return [id, 'hidden'];
        return [id, box.left - area.left, box.top - area.top, box.width, box.height,
                getComputedStyle(canvas).imageRendering];
      }),
    };
  });
  assert.deepEqual(layout, {
    area: [639, 390],
    panes: [
      ['ImageTitle', 'hidden'],
      ['ImageMain', 0, 0, 364, 390, 'pixelated'],
      ['ImageBlockMenu', 380, 0, 257, 384, 'pixelated'],
    ],
  });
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
