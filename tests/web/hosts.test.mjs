// The web version as static hosts serve it: nginx, started per test with a config of
// its own, serving the site plain, with `index.html` redirected to its folder, and in
// a folder below the root. Visits one to three, play without the network, a server
// whose files change while the service worker installs, a first visit offline.
//
// KVADREL_WEB_SITE, KVADREL_BINARY, KVADREL_STAGES, KVADREL_WEB_OUT, KVADREL_SOURCE:
// as for browser.test.mjs.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { assertCacheHolds, cachedSite, Events, GamePage, launchBrowser, readStages, runReplay, scratchDir, startNginx,
         until } from './harness.mjs';

const site = process.env.KVADREL_WEB_SITE;
const kvadrel = process.env.KVADREL_BINARY;
const kvadrelStages = process.env.KVADREL_STAGES;
const outDir = join(process.env.KVADREL_WEB_OUT ?? join(process.cwd(), 'web-test-output'), 'hosts');
const source = process.env.KVADREL_SOURCE;

let browser, stages;

before(async () => {
  assert.ok(site && kvadrel && kvadrelStages && source, 'KVADREL_WEB_SITE, KVADREL_BINARY, KVADREL_STAGES and KVADREL_SOURCE must be set');
  browser = await launchBrowser();
  stages = readStages(kvadrelStages, join(site, 'bmp', '面データ.bmp'));
});

after(async () => {
  await browser?.close();
});

// A scratch web root with the site copied to `folder` in it, served by nginx.
async function host({ redirectIndex, folder }) {
  const www = scratchDir('kvadrel-host-');
  const root = join(www, folder);
  mkdirSync(root, { recursive: true });
  cpSync(site, root, { recursive: true });
  const server = await startNginx(www, { redirectIndex });
  return {
    root,
    url: server.url + folder,
    async stop() {
      await server.stop();
      rmSync(www, { recursive: true, force: true });
    },
  };
}

// The same site built again with a mark in its style and its generator's worker,
// its sw.js written for the changed files: the next build.
function nextBuild(dir) {
  const next = scratchDir('kvadrel-next-');
  cpSync(dir, next, { recursive: true });
  writeFileSync(join(next, 'page.css'), readFileSync(join(next, 'page.css'), 'utf8') + '\n:root { --build: "next"; }\n');
  writeFileSync(join(next, 'generator_worker.js'), readFileSync(join(next, 'generator_worker.js'), 'utf8') + '// the next build\n');
  const written = spawnSync('cmake', [`-DSITE=${next}`, '-P', join(source, 'web', 'service_worker.cmake')], { encoding: 'utf8' });
  assert.equal(written.status, 0, written.stderr);
  return next;
}

const buildMark = page => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--build'));
const activated = page => until(page, 'the service worker', async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration?.active?.state === 'activated' && !registration.installing;
});

// The first piece of stage 1, placed: a session that shows the game plays.
function firstPiece() {
  const [k, gx, gy] = stages[0].hints[0];
  return new Events().check('start').place(k, gx, gy).check('the first piece placed');
}

for (const configuration of [
  { name: 'plain', redirectIndex: false, folder: '' },
  { name: 'index.html redirected to /', redirectIndex: true, folder: '' },
  { name: 'in a folder, its index.html redirected to the folder', redirectIndex: true, folder: 'games/kvadrel/' },
]) {
  test(`${configuration.name}: visits one, two and three start the game; it plays offline, from both addresses`, { timeout: 900000 }, async () => {
    const served = await host(configuration);
    const events = firstPiece();
    const replay = runReplay(kvadrel, site, events);
    const game = new GamePage(browser, served.url, join(outDir, configuration.name.replace(/[^a-z]+/g, '-')), { timeout: 120000 });
    try {
      assert.equal(await game.open(), 'running', 'first visit');
      await activated(game.page);
      assertCacheHolds(await cachedSite(game.page), served.root, 'after the first visit');
      assert.equal(await game.reload(), 'running', 'second visit');
      assert.equal(await game.reload(), 'running', 'third visit');
      // A cache that has lost the page and a script: the network serves them, and the cache has them again.
      await game.page.evaluate(async () => {
        const name = (await caches.keys()).find(key => key.startsWith('kvadrel '));
        const cache = await caches.open(name);
        for (const path of ['index.html', 'page.js']) await cache.delete(new URL(path, location.href).href);
      });
      assert.equal(await game.reload(), 'running', 'a visit with the page gone from the cache');
      assertCacheHolds(await cachedSite(game.page), served.root, 'after a visit that mended the cache');
      // The page's other address, which this host may send on to the folder.
      await game.page.goto(served.url + 'index.html');
      assert.equal(await game.settleStart(), 'running', 'a visit to index.html');

      await game.page.context().setOffline(true);
      for (const address of ['', 'index.html']) {
        await game.page.goto(served.url + address);
        assert.equal(await game.settleStart(), 'running', `offline at /${configuration.folder}${address}`);
      }
      await game.play(events, replay.shots);
      assertCacheHolds(await cachedSite(game.page), served.root, 'after the visits');
      assert.deepEqual(game.boxes, []);
      assert.deepEqual(game.errors, []);
    } finally {
      replay.remove();
      await game.close();
      await served.stop();
    }
  });
}

test('files that change on the server while the worker installs: no build is kept half, the whole one is', { timeout: 900000 }, async () => {
  const served = await host({ redirectIndex: true, folder: '' });
  const next = nextBuild(served.root);
  const game = new GamePage(browser, served.url, join(outDir, 'changing'), { timeout: 120000 });
  const anyCache = () => game.page.evaluate(async () => (await caches.keys()).filter(name => name.startsWith('kvadrel ')));
  const settled = () => until(game.page, 'the install to end', async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !registration?.installing;
  });
  try {
    // A first visit while the next build arrives: its style already there, the rest not.
    cpSync(join(next, 'page.css'), join(served.root, 'page.css'));
    assert.equal(await game.open(), 'running');
    await game.page.waitForTimeout(1000);
    await settled();
    assert.deepEqual(await anyCache(), [], 'a mixed server\'s files were kept');
    // The server whole again, of the first build: the next visit keeps it.
    cpSync(join(site, 'page.css'), join(served.root, 'page.css'));
    assert.equal(await game.reload(), 'running');
    await activated(game.page);
    assertCacheHolds(await cachedSite(game.page), served.root, 'the first build');

    // The next build arrives file by file: its sw.js first. The update fails, the first
    // build stays whole and in use, and no new version is offered.
    const first = scratchDir('kvadrel-first-');
    cpSync(served.root, first, { recursive: true });
    cpSync(join(next, 'sw.js'), join(served.root, 'sw.js'));
    assert.equal(await game.reload(), 'running');
    await game.page.waitForTimeout(1000);
    await settled();
    assert.equal(await game.page.isVisible('#update'), false);
    assertCacheHolds(await cachedSite(game.page), first, 'while the server is mixed');
    rmSync(first, { recursive: true, force: true });

    // Whole: the page offers it, and the press brings it.
    cpSync(next, served.root, { recursive: true });
    assert.equal(await game.reload(), 'running');
    assert.equal(await buildMark(game.page), '');
    await game.page.waitForSelector('#update:not([hidden])', { timeout: 120000 });
    await Promise.all([game.page.waitForEvent('load'), game.page.click('#update-button')]);
    assert.equal(await game.settleStart(), 'running');
    assert.equal(await buildMark(game.page), '"next"');
    assertCacheHolds(await cachedSite(game.page), next, 'the next build');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
    await served.stop();
    rmSync(next, { recursive: true, force: true });
  }
});

test('a first visit without the network: the browser\'s own page, and nothing kept that spoils the next', { timeout: 900000 }, async () => {
  const served = await host({ redirectIndex: true, folder: 'games/kvadrel/' });
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await context.setOffline(true);
    await assert.rejects(page.goto(served.url), /ERR_INTERNET_DISCONNECTED/);
    await page.close();
    await context.setOffline(false);
  } finally {
    await context.close();
  }
  // The same from a page that loaded while the network held, then lost it before its
  // files came: it says so in words, and the next visit with the network plays.
  const game = new GamePage(browser, served.url, join(outDir, 'first-offline'), { timeout: 120000 });
  try {
    const page = await browser.newPage();
    await page.route('**/kvadrel.wasm', route => route.abort('internetdisconnected'));
    await page.goto(served.url);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading');
    assert.match(await page.textContent('#note'), /^Kvadrel could not start: its program, kvadrel\.wasm, could not be downloaded/);
    await page.unroute('**/kvadrel.wasm');
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 60000 });
    await page.close();
    assert.equal(await game.open(), 'running');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
    await served.stop();
  }
});
