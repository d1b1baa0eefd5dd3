// Pointer and touch: the mouse's and the fingers' events on the game turned into the
// game's presses, releases and moves at game pixels, queued for the game.
import { post } from './game_events.js';
import { clientPoint } from './screen.js';

const area = document.getElementById('client-area');

// Mouse events carry whole CSS pixels, too coarse where a game pixel is smaller than
// one; the pointer event that comes just before each has the fraction.
let lastMousePointer = null;
for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
  area.addEventListener(type, e => {
    if (e.pointerType === 'mouse') lastMousePointer = e;
  });
}
function mousePoint(e) {
  const p = lastMousePointer;
  if (p && Math.abs(p.clientX - e.clientX) < 1 && Math.abs(p.clientY - e.clientY) < 1)
    return clientPoint(p.clientX, p.clientY);
  return clientPoint(e.clientX, e.clientY);
}

area.addEventListener('mousedown', e => {
  e.preventDefault();  // no text selection, no drag, no autoscroll on the middle button
  if (e.button > 2) return;
  // e.detail counts quick presses at one spot: every second left one is a double click.
  post({ kind: 'down', button: e.button, count: Math.max(e.detail, 1), ...mousePoint(e) });
});
area.addEventListener('mouseup', e => {
  if (e.button > 2) return;
  post({ kind: 'up', button: e.button, ...mousePoint(e) });
});
area.addEventListener('mousemove', e => post({ kind: 'move', ...mousePoint(e) }));
area.addEventListener('contextmenu', e => e.preventDefault());
area.addEventListener('auxclick', e => e.preventDefault());
area.addEventListener('dragstart', e => e.preventDefault());

// ---- Touch. A touch moves the pointer there (the piece in hand follows the finger);
// lifting it is a left press and release where it was lifted. Held still for half a
// second it is a right press instead. A second tap soon after and near the first is
// a double click. One finger plays; the page's own gestures (scrolling, zooming, the
// mouse events a browser makes up from touches) are prevented on the game.
const longPressMs = 500;
const doubleTapMs = 500;
const stillSlop = 10;  // CSS pixels a finger may wander and still be held still or tap twice
let touch = null;      // the finger that plays: { id, x, y, startX, startY, timer, long }
let lastTap = null;    // { time, x, y } of a tap that a second one can make a double click

const findTouch = list => (touch === null ? null : Array.from(list).find(t => t.identifier === touch.id));
const near = (ax, ay, bx, by) => Math.hypot(ax - bx, ay - by) <= stillSlop;

function endLongPressTimer() {
  if (touch && touch.timer !== null) clearTimeout(touch.timer);
  if (touch) touch.timer = null;
}

area.addEventListener('touchstart', e => {
  e.preventDefault();
  if (touch !== null) return;
  const t = e.changedTouches[0];
  touch = { id: t.identifier, x: t.clientX, y: t.clientY, startX: t.clientX, startY: t.clientY, long: false };
  post({ kind: 'move', ...clientPoint(t.clientX, t.clientY) });
  touch.timer = setTimeout(() => {
    touch.timer = null;
    touch.long = true;
    lastTap = null;
    const at = clientPoint(touch.x, touch.y);
    post({ kind: 'down', button: 2, count: 1, ...at });
    post({ kind: 'up', button: 2, ...at });
  }, longPressMs);
}, { passive: false });

area.addEventListener('touchmove', e => {
  e.preventDefault();
  const t = findTouch(e.changedTouches);
  if (!t) return;
  touch.x = t.clientX;
  touch.y = t.clientY;
  if (!near(t.clientX, t.clientY, touch.startX, touch.startY)) endLongPressTimer();
  post({ kind: 'move', ...clientPoint(t.clientX, t.clientY) });
}, { passive: false });

area.addEventListener('touchend', e => {
  e.preventDefault();
  const t = findTouch(e.changedTouches);
  if (!t) return;
  endLongPressTimer();
  const wasLong = touch.long;
  touch = null;
  if (wasLong) return;
  const double = lastTap !== null && e.timeStamp - lastTap.time <= doubleTapMs &&
                 near(t.clientX, t.clientY, lastTap.x, lastTap.y);
  const at = clientPoint(t.clientX, t.clientY);
  post({ kind: 'down', button: 0, count: double ? 2 : 1, ...at });
  post({ kind: 'up', button: 0, ...at });
  lastTap = double ? null : { time: e.timeStamp, x: t.clientX, y: t.clientY };
}, { passive: false });

area.addEventListener('touchcancel', e => {
  if (!findTouch(e.changedTouches)) return;
  endLongPressTimer();
  touch = null;
});

