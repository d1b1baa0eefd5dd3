// The game's events: pointer events and the page's own requests (a new set to open,
// a save) queued and given to the game one at a time, each after the previous one has
// finished, as a window's event loop does. The game's exports are in
// platform/web_platform.h.
let running = false;
const queue = [];
let pumping = false;
let idleWaiters = [];
let onStopped = () => {};
let afterPointerEvents = [];

// Events are taken only while the game runs; `stopped` hears of an error of the game's own.
export function setRunning(isRunning, stopped) {
  running = isRunning;
  if (stopped) onStopped = stopped;
}

// Called with no arguments once the queue has run dry after a pointer event: something
// that had to wait for the player may try again.
export function afterPointerEvent(callback) {
  afterPointerEvents.push(callback);
}

// A pointer event: { kind: 'move' | 'down' | 'up', button, count, x, y }. A request
// ({ kind: 'call', run }) runs `run()` in its turn, which may call the game, and
// settles `done` with what it returned.
export function post(event) {
  if (!running) return;
  // Motion that waits behind a running handler is only where the pointer is now.
  const last = queue[queue.length - 1];
  if (event.kind === 'move' && last && last.kind === 'move') queue[queue.length - 1] = event;
  else queue.push(event);
  if (!pumping) pump();
}

// Runs `run` in the queue's order; resolves with its result, or with undefined when the
// game stopped before its turn.
export function request(run) {
  return new Promise(resolve => {
    if (!running) {
      resolve(undefined);
      return;
    }
    post({ kind: 'call', run, done: resolve });
  });
}

// One of the game's exports, called so that it may wait for the page (dialogs, frames).
export function callGame(name, returns, args = []) {
  return window.Module.ccall(name, returns, args.map(() => 'number'), args, { async: true });
}

function deliver(event) {
  switch (event.kind) {
  case 'move': return callGame('WebMouseMove', null, [event.x, event.y]);
  case 'down': return callGame('WebMouseDown', null, [event.button, event.count, event.x, event.y]);
  case 'up': return callGame('WebMouseUp', null, [event.button, event.x, event.y]);
  default: return event.run();
  }
}

async function pump() {
  pumping = true;
  while (queue.length && running) {
    const event = queue.shift();
    let result;
    try {
      result = await deliver(event);
    } catch (error) {
      onStopped(error);
    }
    if (event.done) event.done(result);
    if (event.kind !== 'call' && queue.length === 0) afterPointerEvents.forEach(callback => callback());
  }
  for (const event of queue.splice(0)) event.done?.(undefined);
  pumping = false;
  const waiters = idleWaiters;
  idleWaiters = [];
  waiters.forEach(resolve => resolve(document.body.dataset.state));
}

// For scripts driving the page: resolves with the page's state once every event
// handed in so far has been handled.
window.kvadrelIdle = () => (pumping ? new Promise(resolve => idleWaiters.push(resolve))
                                    : Promise.resolve(document.body.dataset.state));
