// A new set made by two workers at once (generator_worker.js), one for each core the
// command uses: each slot's stage depends only on the seed, the slot and the course,
// so the slots are handed out one at a time, dearest first, to whichever worker is
// free, and the thirty made are joined, put in grade order and saved by one of them:
// the same bytes as the whole set made at once.
const workerCount = 2;
const slotCount = 30;
// The progress reported: done out of this, which stays the same for the whole set.
const progressTotal = 1000000;

const loadFailure = 'the generator could not be loaded from the web server (generator_worker.js, ' +
                    'kvadrel_generator.js and kvadrel_generator.wasm belong beside this page)';

// Starts making the set of `seed` with `options.difficulty` ('gentle', 'standard' or
// 'steep'; standard when not given). `report` is called with { progress: [done, total] }
// now and then, then once with { done: { seed, bytes, seconds } } or { failed: reason }.
// Returns stop(), which ends both workers; nothing is reported after it.
export function startSet(seed, options, report) {
  const difficulty = options.difficulty ?? 'standard';
  const started = performance.now();
  const workers = [];
  let stopped = false;
  let works = null;           // each slot's estimated cost of an attempt
  const order = [];           // the slots still to hand out, dearest first
  const shares = new Array(slotCount).fill(0);  // each slot's share made, 0 to 1
  const made = new Array(slotCount).fill(null); // each slot's stage, as the join takes it
  let madeCount = 0;

  const stop = () => {
    stopped = true;
    for (const worker of workers) worker.terminate();
  };
  const end = result => {
    if (stopped) return;
    stop();
    report(result);
  };

  // Each slot counts for its estimated cost: the sum of what is made never falls, and
  // is the total only once every slot is made.
  const showProgress = () => {
    let done = 0;
    let total = 0;
    for (let s = 0; s < slotCount; ++s) {
      done += works[s] * shares[s];
      total += works[s];
    }
    const share = Math.floor(done * progressTotal / total);
    report({ progress: [madeCount === slotCount ? progressTotal : Math.min(share, progressTotal - 1), progressTotal] });
  };

  const handOut = worker => {
    if (order.length > 0) {
      worker.slot = order.shift();
      worker.postMessage({ make: { seed, difficulty, slot: worker.slot } });
    } else if (madeCount === slotCount) {
      worker.slot = 'join';
      worker.postMessage({ join: made });
    }
  };

  const fromWorker = (worker, data) => {
    if (stopped) return;
    if (data.failed !== undefined) {
      end({ failed: data.failed });
    } else if (data.unloaded !== undefined) {
      end({ failed: loadFailure });
    } else if (data.works) {
      works = data.works.map(work => Math.max(work, 1));
      order.push(...works.keys());
      order.sort((a, b) => works[b] - works[a] || a - b);
      worker.slot = null;
      for (const each of workers) handOut(each);
    } else if (data.progress) {
      const [done, total] = data.progress;
      if (typeof worker.slot !== 'number' || total <= 0) return;
      shares[worker.slot] = Math.max(shares[worker.slot], Math.min(done / total, 1));
      showProgress();
    } else if (data.made) {
      shares[data.made.slot] = 1;
      made[data.made.slot] = data.made.text;
      ++madeCount;
      showProgress();
      worker.slot = null;
      handOut(worker);  // the next slot, or the join once the last is made
    } else if (data.joined) {
      end({ done: { seed, bytes: data.joined, seconds: (performance.now() - started) / 1000 } });
    }
  };

  for (let w = 0; w < workerCount; ++w) {
    const worker = new Worker('generator_worker.js');
    worker.slot = null;
    worker.addEventListener('message', ({ data }) => fromWorker(worker, data));
    // Its script missing, or an error it did not catch: it may have died.
    worker.addEventListener('error', e => {
      e.preventDefault();
      end({ failed: loadFailure });
    });
    workers.push(worker);
  }
  // The first worker weighs the slots; the second loads its module meanwhile.
  workers[0].slot = 'works';
  workers[0].postMessage({ works: seed });
  return stop;
}
