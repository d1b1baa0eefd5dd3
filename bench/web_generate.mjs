// The page's new set against the command's: the same seeds made natively by
// `kvadrel-stages generate` (every core) and in headless Chromium by the page's set maker
// (two workers, the panel's code), one after the other in one run, so both meet the same load.
//
//   node bench/web_generate.mjs SITE KVADREL_STAGES SEEDS    (SEEDS: 21 or 21-23)
//
// Prints `web_generate_vs_native <ratio> 1.5`: the median of each seed's page time over
// its native time, on the clock; and `web_generate_cpu_vs_native <ratio> -`: the same
// for CPU time (the browser's processes against the command's), which the load moves
// less. n/a when a run failed or the two files differ. The times, the load, the
// workers' memory and the page's longest frame meanwhile go to standard error.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { launchBrowser, scratchDir, startNginx } from '../tests/web/harness.mjs';

const [site, kvadrelStages, seedRange] = process.argv.slice(2).map((arg, i) => (i < 2 ? resolve(arg) : arg));
const figure = 'web_generate_vs_native';
const target = 1.5;
const cpuFigure = 'web_generate_cpu_vs_native';

const median = values => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// CPU seconds (user + system) from /proc: the children this process has waited for,
// and the processes below it that still run (the browser's).
const ticks = 100;  // USER_HZ, the same on every Linux
// The fields of /proc/PID/stat after the command's name (which may hold spaces), from
// the state on: field n of proc(5) is at n - 3.
function statOf(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}
function waitedChildrenCpu() {
  const stat = statOf('self');
  return (Number(stat[13]) + Number(stat[14])) / ticks;  // cutime, cstime
}
function runningChildrenCpu() {
  const parents = new Map();
  const cpu = new Map();
  for (const pid of readdirSync('/proc').filter(name => /^[0-9]+$/.test(name))) {
    try {
      const stat = statOf(pid);
      parents.set(pid, stat[1]);
      cpu.set(pid, (Number(stat[11]) + Number(stat[12])) / ticks);  // utime, stime
    } catch {
      // ended meanwhile
    }
  }
  const below = pid => {
    for (let p = parents.get(pid); p !== undefined; p = parents.get(p)) if (p === String(process.pid)) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, seconds] of cpu) if (below(pid)) sum += seconds;
  return sum;
}

// Seconds on the clock and CPU seconds for `generate --seed N OUT`.
function native(seed, out) {
  const [started, cpu] = [performance.now(), waitedChildrenCpu()];
  const run = spawnSync(kvadrelStages, ['generate', '--seed', String(seed), out], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`kvadrel-stages generate --seed ${seed} ended with ${run.status}: ${run.stderr}`);
  return { seconds: (performance.now() - started) / 1000, cpu: waitedChildrenCpu() - cpu };
}

// Seconds the page's set maker (the panel's own code) took, from its start to the set
// made (the workers' start included), its bytes, the largest heap each worker's module
// had meanwhile, and the page's longest frame.
async function inPage(page, seed) {
  const cpu = runningChildrenCpu();
  const made = page.evaluate(async seed => {
    const { startSet } = await import('./set_maker.js');
    // The page's own thread meanwhile: the longest wait between two of its frames.
    let [longestFrame, lastFrame, making] = [0, performance.now(), true];
    const frame = now => {
      longestFrame = Math.max(longestFrame, now - lastFrame);
      lastFrame = now;
      if (making) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const answer = await new Promise(resolve => startSet(seed, {}, answer => {
      if (answer.done) resolve({ seconds: answer.done.seconds, bytes: Array.from(answer.done.bytes) });
      if (answer.failed) resolve({ failed: answer.failed });
    }));
    making = false;
    return { ...answer, longestFrame };
  }, seed);
  const heaps = new Map();  // each worker's largest heap seen
  let finished = false;
  made.finally(() => { finished = true; }).catch(() => {});
  while (!finished) {
    await Promise.all(page.workers().map(async worker => {
      // The module's heap, between two of its slots; a worker may end as it is asked.
      const bytes = await worker.evaluate(() => generator.then(module => module.HEAP8.length)).catch(() => 0);
      heaps.set(worker, Math.max(heaps.get(worker) ?? 0, bytes));
    }));
    await new Promise(resolve => setTimeout(resolve, 200));
  }
  const memory = [...heaps.values()].filter(bytes => bytes > 0);
  const answer = await made;
  if (answer.failed) throw new Error(`the page made no set of seed ${seed}: ${answer.failed}`);
  return { seconds: answer.seconds, cpu: runningChildrenCpu() - cpu, bytes: Buffer.from(answer.bytes), memory,
           longestFrame: answer.longestFrame };
}

async function main() {
  const [first, last] = seedRange.split('-').map(Number);
  const seeds = Array.from({ length: (last ?? first) - first + 1 }, (_, i) => first + i);
  const files = scratchDir('kvadrel-bench-web-');
  const server = await startNginx(site);
  let browser;
  try {
    browser = await launchBrowser();
    const page = await browser.newPage({ viewport: { width: 799, height: 490 } });
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 120000 });
    const state = await page.evaluate(() => document.body.dataset.state);
    if (state !== 'running') throw new Error(`the page did not start: ${state}`);
    const ratios = [];
    const cpuRatios = [];
    for (const seed of seeds) {
      const out = join(files, `set${seed}.bmp`);
      const load = loadavg().map(l => l.toFixed(2)).join(' ');
      const natively = native(seed, out);
      const made = await inPage(page, seed);
      if (!made.bytes.equals(readFileSync(out))) throw new Error(`seed ${seed}: the page's set differs from the command's`);
      ratios.push(made.seconds / natively.seconds);
      cpuRatios.push(made.cpu / natively.cpu);
      const heaps = made.memory.map(bytes => (bytes / 1048576).toFixed(0)).join(' and ');
      console.error(`bench: seed ${seed}: ${natively.seconds.toFixed(2)} s natively (${natively.cpu.toFixed(2)} s CPU), ` +
                    `${made.seconds.toFixed(2)} s in the page (${made.cpu.toFixed(2)} s CPU, the browser's; its workers' ` +
                    `heaps at most ${heaps} MB; its longest frame ${made.longestFrame.toFixed(0)} ms); load average ${load}`);
    }
    console.log(`${figure} ${median(ratios).toFixed(2)} ${target}`);
    console.log(`${cpuFigure} ${median(cpuRatios).toFixed(2)} -`);
  } finally {
    await browser?.close();
    await server.stop();
    rmSync(files, { recursive: true, force: true });
  }
}

main().catch(error => {
  console.error(`bench: ${error.message}`);
  console.log(`${figure} n/a ${target}`);
  console.log(`${cpuFigure} n/a -`);
  process.exitCode = 1;
});
