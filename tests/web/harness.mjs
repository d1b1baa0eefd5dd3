// Drives the web version in headless Chromium with the same event lines that the
// desktop's `kvadrel --replay` reads, and compares the browser's screenshots of the
// client area with the replay's shots of the same moments.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { basename, join, relative } from 'node:path';
import { chromium } from 'playwright-core';
import { comparePictures, compareScaled, decodeBmp24, decodePng, encodePng } from './images.mjs';

export const chromiumPath = process.env.KVADREL_CHROMIUM ?? '/usr/bin/chromium';
export const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];

export const clientWidth = 639;
export const clientHeight = 390;

// Where the game's zones are, in window client pixels (the block menu lies at x 380).
export const at = {
  pieceZone: k => [380 + 86 * Math.floor(k / 8) + 24, 48 * (k % 8) + 24],
  cell: (gx, gy) => [26 * (gx - 1) + 13, 26 * (gy - 1) + 13],
  hint: [576, 192],
  reset: [595, 263],
  stageSelect: [595, 311],
  title: [595, 359],
  upperEditorButton: [596, 216],
  lowerEditorButton: [596, 288],
  thumbnail: s => [52 + 52 * (s % 6), 54 + 56 * Math.floor(s / 6)],
  titleItem: i => [318, 145 + 33 * i],  // 1 play, 2 edit, 3 open, 4 save, 5 quit
};

// Scratch space: shared memory where there is some, the replay writes a shot per event.
export function scratchDir(prefix) {
  return mkdtempSync(join(existsSync('/dev/shm') ? '/dev/shm' : process.env.TMPDIR ?? '/tmp', prefix));
}

// A free port on 127.0.0.1, as the system hands one out.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// nginx, as a static host serves a site: its own config, prefix and logs in a scratch
// folder, `root` served at `/`. `redirectIndex`: a request for `index.html` in any
// folder is answered with a 301 to the folder, as many hosts do to keep one address
// per page. Resolves once it answers.
export async function startNginx(root, { redirectIndex = false } = {}) {
  const prefix = scratchDir('kvadrel-nginx-');
  for (const dir of ['temp', 'logs']) mkdirSync(join(prefix, dir));
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const temp = name => `${name}_temp_path ${join(prefix, 'temp', name)};`;
    writeFileSync(join(prefix, 'nginx.conf'), `
daemon off;
master_process off;
worker_processes 1;
pid ${join(prefix, 'nginx.pid')};
error_log ${join(prefix, 'logs', 'error.log')} warn;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  types { application/manifest+json webmanifest; }
  default_type application/octet-stream;
  access_log off;
  ${['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(temp).join('\n  ')}
  server {
    listen 127.0.0.1:${port};
    root ${root};
    ${redirectIndex ? 'location ~ ^(?<folder>.*/)index\\.html$ { if ($request_uri ~ "index\\.html") { return 301 $folder; } }' : ''}
  }
}
`);
    const server = spawn('nginx', ['-p', prefix, '-c', join(prefix, 'nginx.conf'), '-e', join(prefix, 'logs', 'error.log')],
                         { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    server.stderr.on('data', data => { stderr += data; });
    const ended = new Promise(resolve => server.on('exit', code => resolve(code)));
    const url = `http://127.0.0.1:${port}/`;
    for (const end = Date.now() + 15000; Date.now() < end;) {
      const up = await Promise.race([fetch(url, { redirect: 'manual' }).then(() => true, () => false),
                                     ended.then(() => 'ended')]);
      if (up === true) {
        return { url, stop: async () => { server.kill(); await ended; rmSync(prefix, { recursive: true, force: true }); } };
      }
      if (up === 'ended') break;
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    server.kill();
    const log = existsSync(join(prefix, 'logs', 'error.log')) ? readFileSync(join(prefix, 'logs', 'error.log'), 'utf8') : '';
    // Another program may have taken the port between the probe and nginx: once more.
    if (attempt < 3 && /Address already in use/.test(stderr + log)) continue;
    rmSync(prefix, { recursive: true, force: true });
    throw new Error(`nginx did not start: ${stderr}${log}`);
  }
}

export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath, args: chromiumFlags, headless: true });
}

// Event lines for the replay and the browser alike, with the moments to compare.
export class Events {
  constructor() {
    this.lines = [];
    this.checks = [];
    this.pointerEvents = 0;  // the replay's shot number after the events so far
    this.bursts = [];        // [first, end) line ranges handed to the page without waiting
  }
  move([x, y]) {
    this.lines.push(`move ${x} ${y}`);
    ++this.pointerEvents;
    return this;
  }
  press(button, [x, y]) {
    this.lines.push(`press ${button} ${x} ${y}`);
    ++this.pointerEvents;
    return this;
  }
  // The pointer goes there, then presses: as a hand on a mouse does.
  click(point, button = 'left') {
    return this.move(point).press(button, point);
  }
  dblclick(point) {
    this.move(point);
    this.lines.push(`dblclick ${point[0]} ${point[1]}`);
    ++this.pointerEvents;
    return this;
  }
  openAnswer(path) {
    this.lines.push(`open ${path ?? 'cancel'}`);
    return this;
  }
  saveAnswer(path) {
    this.lines.push(`save ${path ?? 'cancel'}`);
    return this;
  }
  // Events that the browser gets in one go, without waiting for the game between them:
  // they queue up behind a running handler.
  burst(addEvents) {
    const first = this.lines.length;
    addEvents(this);
    this.bursts.push([first, this.lines.length]);
    return this;
  }
  // A moment where the browser side runs hooks[name]; the replay reads it as a comment.
  hook(name) {
    this.lines.push(`# ${name}`);
    return this;
  }
  check(label) {
    this.checks.push({ label, line: this.lines.length, shot: this.pointerEvents });
    return this;
  }
  // Places piece k with its anchor on (gx, gy): pick it in the block menu, then press there.
  place(k, gx, gy) {
    return this.click(at.pieceZone(k)).click(at.cell(gx, gy));
  }
}

// Runs `kvadrel --replay` in `site` (it reads bmp/ from there, as the page does);
// `status` is the exit status expected (1: start-up failed).
export function runReplay(kvadrel, site, events, { status = 0 } = {}) {
  const dir = scratchDir('kvadrel-replay-');
  const eventsFile = join(dir, 'events.txt');
  writeFileSync(eventsFile, events.lines.join('\n') + '\n');
  const result = spawnSync(kvadrel, ['--replay', eventsFile, '--shots', join(dir, 'shots')],
                           { cwd: site, encoding: 'utf8', timeout: 120000 });
  assert.equal(result.status, status, `the replay ended with ${result.status}: ${result.error ?? ''}${result.stderr}`);
  const boxes = [];
  for (const line of result.stderr.split('\n')) {
    const message = /^message box \[(.*?)\]: (.*)$/.exec(line);
    const error = /^error: (.*)$/.exec(line);
    if (message) boxes.push({ caption: message[1], text: message[2], error: false });
    else if (error) boxes.push({ text: error[1], error: true });
  }
  return { shots: join(dir, 'shots'), boxes, stderr: result.stderr, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The page's scale for a viewport, in device pixels per game pixel: the largest whole
// number at which the client area fits, where that gives the game at least two thirds
// of the page's width or height; otherwise the fraction at which it just fits. The
// room is that of a canvas whose edges lie on whole CSS pixels that are whole device
// pixels too (every 2 CSS pixels at 1.5, every 4 at 1.25).
export function expectedScale({ width, height }, ratio) {
  let step = 1;
  while (step < 64 && Math.abs(step * ratio - Math.round(step * ratio)) >= 1e-4) ++step;
  const roomWidth = Math.round(step * Math.floor(width / step) * ratio);
  const roomHeight = Math.round(step * Math.floor(height / step) * ratio);
  const zoom = Math.min(Math.floor(roomWidth / clientWidth), Math.floor(roomHeight / clientHeight));
  if (zoom >= 1 && (3 * clientWidth * zoom >= 2 * Math.round(width * ratio) ||
                    3 * clientHeight * zoom >= 2 * Math.round(height * ratio)))
    return zoom;
  return Math.min(roomWidth / clientWidth, roomHeight / clientHeight);
}

// A picture with each pixel made a zoom x zoom square.
export function zoomPicture(picture, zoom) {
  if (zoom === 1) return picture;
  const width = picture.width * zoom, height = picture.height * zoom;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const from = Math.floor(y / zoom) * picture.width;
    for (let x = 0; x < width; ++x) picture.rgb.copy(rgb, (y * width + x) * 3, (from + Math.floor(x / zoom)) * 3,
                                                     (from + Math.floor(x / zoom)) * 3 + 3);
  }
  return { width, height, rgb };
}

// The part of a picture at (left, top), width x height.
export function cropPicture(picture, left, top, width, height) {
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const start = ((top + y) * picture.width + left) * 3;
    picture.rgb.copy(rgb, y * width * 3, start, start + width * 3);
  }
  return { width, height, rgb };
}

// One page of the game in the browser. options: viewport (CSS pixels), ratio (device
// pixels per CSS pixel), touch (play with the touch screen instead of the mouse),
// initScript (run in the page before its own scripts).
export class GamePage {
  constructor(browser, url, outDir, options = {}) {
    this.browser = browser;
    this.url = url;
    this.outDir = outDir;
    this.viewport = options.viewport ?? { width: 799, height: 490 };
    this.ratio = options.ratio ?? 1;
    this.touch = options.touch ?? false;
    this.initScript = options.initScript ?? null;
    this.timeout = options.timeout ?? 30000;  // for each of the browser's steps: a navigation, a wait
    this.scale = null;  // the page's, once checked against the room its controls leave the game
    this.mouseAt = [NaN, NaN];  // where the mouse is, in CSS pixels
    this.boxes = [];      // every message and error box, in order
    this.downloads = [];  // every download, in order
    this.choosers = [];   // file pickers not yet answered
    this.openAnswers = [];
    this.saveAnswers = [];
  }

  async open() {
    this.page = await this.browser.newPage({
      viewport: this.viewport,
      deviceScaleFactor: this.ratio,
      hasTouch: this.touch,
      isMobile: this.touch,
      acceptDownloads: true,
    });
    this.page.setDefaultTimeout(this.timeout);
    if (this.initScript) await this.page.addInitScript(this.initScript);
    if (this.touch) this.cdp = await this.page.context().newCDPSession(this.page);
    this.errors = [];
    this.page.on('pageerror', error => this.errors.push(String(error)));
    this.page.on('console', message => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
    this.page.on('filechooser', chooser => this.choosers.push(chooser));
    this.page.on('download', download => this.downloads.push(download));
    await this.page.goto(this.url);
    this.state = await this.settleStart();
    return this.state;
  }

  async reload() {
    await this.page.reload();
    this.state = await this.settleStart();
    return this.state;
  }

  // The viewport changed (a phone turned): where the game is now.
  async resize(viewport) {
    this.viewport = viewport;
    await this.page.setViewportSize(viewport);
    // The page places the game on the resize, before the next frame.
    await this.page.waitForFunction(({ width, height }) => innerWidth === width && innerHeight === height, viewport);
    await this.page.evaluate(() => new Promise(requestAnimationFrame));
    await this.checkPlacement();
  }

  // Waits for start-up to end, answering an error box on the way.
  async settleStart() {
    for (;;) {
      const found = await this.page.waitForFunction(() => {
        if (document.querySelector('dialog[open]')) return 'dialog';
        return document.body.dataset.state !== 'loading' && document.body.dataset.state;
      }, null, { timeout: this.timeout });
      const what = await found.jsonValue();
      if (what !== 'dialog') break;
      await this.answerDialog(await this.page.evaluate(() => document.querySelector('dialog[open]').id));
    }
    const state = await this.page.evaluate(() => document.body.dataset.state);
    if (state === 'running') await this.checkPlacement();
    return state;
  }

  // The page says where it put the game, in device pixels, and the room its controls
  // leave it (from the page's top left corner, in CSS pixels): at the scale expected
  // for that room, starting on a whole device pixel, about centred in it (or, with the
  // controls right of it, on the page), the client area the game's size. The
  // screenshots show whether it is painted there; the layout test, that the controls
  // lie in view outside it.
  async checkPlacement() {
    this.placement = await this.page.evaluate(() => window.kvadrelPlacement());
    const { scale, left, top, room } = this.placement;
    const name = `${JSON.stringify(this.viewport)} at ${this.ratio}`;
    assert.ok(room.width > 0 && room.width <= this.viewport.width && room.height > 0 && room.height <= this.viewport.height,
              `the game's room ${JSON.stringify(room)} on ${name}`);
    this.scale = expectedScale(room, this.ratio);
    assert.ok(Math.abs(scale - this.scale) < 1e-9, `the scale for ${JSON.stringify(room)} of ${name} is ${scale}, not ${this.scale}`);
    const spare = extent => Math.round(extent * this.ratio) - clientWidth * scale;
    const spareWidths = [spare(room.width), spare(this.viewport.width)];
    const spareHeight = Math.round(room.height * this.ratio) - clientHeight * scale;
    const centred = (start, spareSize) => Math.abs(start - spareSize / 2) <= 8 * this.ratio;
    assert.ok(Number.isInteger(left) && left >= 0 && left <= spareWidths[0] + 1e-6, `the game at ${left}, ${top} does not fit`);
    assert.ok(Number.isInteger(top) && top >= 0 && top <= spareHeight + 1e-6, `the game at ${left}, ${top} does not fit`);
    assert.ok(spareWidths.some(spareWidth => centred(left, spareWidth)) && centred(top, spareHeight),
              `the game at ${left}, ${top} is not centred`);
    this.box = await this.page.locator('#client-area').boundingBox();
    const box = this.box;
    assert.ok(Math.abs(box.x * this.ratio - left) < 0.01 && Math.abs(box.y * this.ratio - top) < 0.01,
              `the client area is at ${box.x}, ${box.y}, the page says ${left}, ${top}`);
    assert.ok(Math.abs(box.width * this.ratio - clientWidth * scale) < 0.1 &&
              Math.abs(box.height * this.ratio - clientHeight * scale) < 0.1, `the client area is ${box.width} x ${box.height}`);
  }

  get crisp() {
    return Number.isInteger(this.placement.scale);
  }

  // Until every event handed in has been handled; dialogs on the way are answered.
  async settle() {
    for (;;) {
      const result = await this.page.evaluate(() => new Promise(resolve => {
        let done = false;
        window.kvadrelIdle().then(state => {
          done = true;
          resolve({ state, note: document.getElementById('note').textContent });
        });
        const poll = () => {
          if (done) return;
          const dialog = document.querySelector('dialog[open]');
          if (dialog) {
            done = true;
            resolve({ dialog: dialog.id });
          } else {
            setTimeout(poll, 5);
          }
        };
        poll();
      }));
      if (result.dialog === undefined) {
        this.state = result.state;
        assert.ok(result.state === 'running' || result.state === 'ended', `page state ${result.state}: ${result.note}\n${this.errors.join('\n')}`);
        return;
      }
      await this.answerDialog(result.dialog);
    }
  }

  async answerDialog(id) {
    const page = this.page;
    if (id === 'message-box') {
      this.boxes.push(await page.evaluate(() => ({
        caption: document.getElementById('message-caption').textContent,
        text: document.getElementById('message-text').textContent,
        error: !document.getElementById('message-icon').hidden,
      })));
      await page.click('#message-box button');
    } else if (id === 'open-dialog') {
      const answer = this.openAnswers.shift() ?? null;
      if (answer === null) {
        await page.click('#open-dialog button[value=cancel]');
        return;
      }
      // The picker opens with the dialog, from the press on the menu item.
      await page.waitForFunction(() => true);
      for (let tries = 0; this.choosers.length === 0 && tries < 100; ++tries) await page.waitForTimeout(20);
      assert.ok(this.choosers.length > 0, 'the open dialog opened no file picker');
      await this.choosers.shift().setFiles(answer);
    } else if (id === 'save-dialog') {
      const answer = this.saveAnswers.shift() ?? null;
      if (answer === null) {
        await page.click('#save-dialog button[value=cancel]');
        return;
      }
      await page.fill('#save-name', basename(answer));
      await page.click('#save-ok');
    } else {
      throw new Error(`unknown dialog ${id}`);
    }
  }

  async mouse(action, ...args) {
    await this.page.mouse[action](...args);
    if (this.waitEachEvent) await this.settle();
  }

  // A game pixel's point on the page, in CSS pixels: the centre of the last device
  // pixel (`last`) or of the first whose centre lies in it, so that a mapping that
  // rounds either way shows.
  pagePoint([x, y], last) {
    const { scale, left, top } = this.placement;
    const device = (start, v) => (last ? Math.ceil(start + (v + 1) * scale - 0.5) - 1 : Math.ceil(start + v * scale - 0.5));
    return [(device(left, x) + 0.5) / this.ratio, (device(top, y) + 0.5) / this.ratio];
  }

  // A point given in game pixels, where the page shows it: from the displayed size of
  // the client area alone, as a finger aims at what it sees.
  displayedPoint([x, y]) {
    const box = this.box;
    return [box.x + x * box.width / clientWidth, box.y + y * box.height / clientHeight];
  }

  async touchAt(type, point) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x: point[0], y: point[1], id: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async tap(point) {
    await this.touchAt('touchStart', point);
    await this.touchAt('touchEnd', point);
    if (this.waitEachEvent) await this.settle();
  }

  // Held still well past the page's half second.
  async longPress(point) {
    await this.touchAt('touchStart', point);
    await this.page.waitForTimeout(800);
    await this.touchAt('touchEnd', point);
    if (this.waitEachEvent) await this.settle();
  }

  // Touch has no pointer that stays: a move only says where the next tap goes.
  async performTouch(verb, words, x, y) {
    const point = this.crisp ? this.pagePoint([x, y], false) : this.displayedPoint([x, y]);
    if (verb === 'move') return;
    if (verb === 'press' && words[1] === 'left') await this.tap(point);
    else if (verb === 'press' && words[1] === 'right') await this.longPress(point);
    else if (verb === 'dblclick') {
      const waitEachEvent = this.waitEachEvent;
      this.waitEachEvent = false;  // the second tap follows at once, as a finger's does
      await this.tap(point);
      this.waitEachEvent = waitEachEvent;
      await this.tap(point);
    } else throw new Error(`no touch for "${words.join(' ')}"`);
  }

  // The page gives the game another size when its controls need more room (a
  // question, a notice): the points and pictures follow.
  async followPlacement() {
    const now = await this.page.evaluate(() => window.kvadrelPlacement());
    if (JSON.stringify(now) !== JSON.stringify(this.placement)) await this.checkPlacement();
  }

  async perform(line, hooks, waitEachEvent = true) {
    this.waitEachEvent = waitEachEvent;
    const words = line.split(' ');
    const verb = words[0];
    if (verb === '#') {
      await hooks[words[1]](this.page);
      return;
    }
    if (verb === 'open' || verb === 'save') {
      const rest = line.substring(verb.length + 1);
      (verb === 'open' ? this.openAnswers : this.saveAnswers).push(rest === 'cancel' ? null : rest);
      return;
    }
    await this.followPlacement();
    const [x, y] = words.slice(-2).map(Number);
    if (verb !== 'move') assert.deepEqual(this.pointer, [x, y], `"${line}" where the pointer is not`);
    if (this.touch) {
      this.pointer = [x, y];
      await this.performTouch(verb, words, x, y);
      return;
    }
    if (verb === 'move') {
      const [cssX, cssY] = this.pagePoint([x, y], true);
      await this.mouse('move', cssX, cssY);
      this.pointer = [x, y];
      this.mouseAt = [cssX, cssY];
      return;
    }
    // Presses on the game pixel's first device pixel: a move there first, unless the
    // pointer is there (unzoomed it is the same point).
    const [cssX, cssY] = this.pagePoint([x, y], false);
    if (cssX !== this.mouseAt[0] || cssY !== this.mouseAt[1]) {
      await this.mouse('move', cssX, cssY);
      this.mouseAt = [cssX, cssY];
    }
    if (verb === 'press') {
      await this.mouse('down', { button: words[1] });
      if (this.state !== 'ended') await this.mouse('up', { button: words[1] });
    } else if (verb === 'dblclick') {
      for (const clickCount of [1, 2]) {
        await this.mouse('down', { clickCount });
        await this.mouse('up', { clickCount });
      }
    } else {
      throw new Error(`not an event line: ${line}`);
    }
  }

  // The client area as the screen shows it, in device pixels: cut from a picture of the
  // whole viewport where the page should have put it.
  async screenshot() {
    const whole = decodePng(await this.page.screenshot());
    const width = Math.round(this.viewport.width * this.ratio), height = Math.round(this.viewport.height * this.ratio);
    assert.deepEqual([whole.width, whole.height], [width, height], 'the screenshot is not in device pixels');
    const { scale, left, top } = this.placement;
    return cropPicture(whole, left, top, Math.ceil(clientWidth * scale - 1e-9), Math.ceil(clientHeight * scale - 1e-9));
  }

  // Whole-number zoom: the replay's shot zoomed, pixel for pixel. A fractional scale:
  // each device pixel inside one game pixel of the shot has its colour exactly, each
  // across an edge a mix of the game pixels there (compareScaled).
  async compareWithShot(label, shotsDir, shot) {
    await this.followPlacement();
    const actual = await this.screenshot();
    const picture = decodeBmp24(readFileSync(join(shotsDir, `${String(shot).padStart(4, '0')}.bmp`)));
    const { scale, zoom } = this.placement;
    const expected = this.crisp ? zoomPicture(picture, scale) : zoomPicture(picture, zoom);
    const difference = this.crisp ? comparePictures(actual, expected) : compareScaled(actual, picture, scale, zoom);
    if (difference) {
      mkdirSync(this.outDir, { recursive: true });
      const name = label.replace(/[^A-Za-z0-9]+/g, '-');
      writeFileSync(join(this.outDir, `${name}-browser.png`), encodePng(actual));
      writeFileSync(join(this.outDir, `${name}-replay.png`), encodePng(expected));
      assert.fail(`${label}: the browser's picture differs from the replay's shot ${shot}: ${difference}` +
                  ` (both written to ${this.outDir})`);
    }
  }

  // Plays the lines in the browser, comparing at each check with the replay's shots.
  async play(events, shotsDir, hooks = {}) {
    const checksAt = line => events.checks.filter(c => c.line === line);
    const inBurst = line => events.bursts.some(([first, end]) => line >= first && line < end - 1);
    for (let i = 0; i <= events.lines.length; ++i) {
      for (const check of checksAt(i)) await this.compareWithShot(check.label, shotsDir, check.shot);
      if (i < events.lines.length) await this.perform(events.lines[i], hooks, !inBurst(i));
    }
    assert.deepEqual(this.errors, [], 'errors on the page');
  }

  async close() {
    await this.page.close();
  }
}

// The stage file as the game reads it, through kvadrel-stages: per stage its stock
// total and its hint steps in play order.
export function readStages(kvadrelStages, stageFile) {
  const result = spawnSync(kvadrelStages, ['dump', stageFile], { encoding: 'utf8' });
  assert.equal(result.status, 0, `kvadrel-stages dump failed: ${result.error ?? result.stderr}`);
  const stages = [];
  let current = null;
  for (const raw of result.stdout.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    const words = line.split(/\s+/);
    if (words[0] === 'stage') {
      current = { number: Number(words[1]), total: 0, hints: [] };
      stages.push(current);
    } else if (current && words[0] === 'stock') {
      current.total = words.slice(1).reduce((sum, w) => sum + Number(w), 0);
    } else if (current && words[0] === 'hint') {
      current.hints.push(words.slice(1).map(Number));
    }
  }
  return stages;
}

// Until `condition` (which may be async) holds on the page.
export async function until(page, what, condition, arg, timeout = 60000) {
  for (const end = Date.now() + timeout; !(await page.evaluate(condition, arg));) {
    assert.ok(Date.now() < end, `no ${what} within ${timeout / 1000} seconds`);
    await page.waitForTimeout(100);
  }
}

// The cache the service worker keeps for a site folder: its name and, per file, the bytes.
export async function cachedSite(page) {
  return page.evaluate(async () => {
    const scope = new URL('.', location.href);
    const names = (await caches.keys()).filter(name => name.startsWith(`kvadrel ${scope.pathname} `));
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const path = decodeURIComponent(new URL(request.url).pathname.substring(scope.pathname.length));
        files[path] = Array.from(new Uint8Array(await (await cache.match(request)).arrayBuffer()));
      }
    }
    return { names, files };
  });
}

// Every file of a site folder but sw.js, by its path there.
export function siteFiles(dir) {
  const files = {};
  for (const entry of readdirSync(dir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = relative(dir, join(entry.parentPath ?? entry.path, entry.name));
    if (path !== 'sw.js') files[path] = readFileSync(join(dir, path));
  }
  return files;
}

export function assertCacheHolds(cached, dir, what) {
  const expected = siteFiles(dir);
  assert.equal(cached.names.length, 1, `${what}: caches ${JSON.stringify(cached.names)}`);
  assert.deepEqual(Object.keys(cached.files).sort(), Object.keys(expected).sort(), what);
  for (const [path, bytes] of Object.entries(expected))
    assert.ok(Buffer.from(cached.files[path]).equals(bytes), `${what}: the cached ${path} is not the site's`);
}
