// The screen: the three panes drawn on one canvas at the page's zoom, where the game
// sits on the page, and which game pixel lies under a point of it.
const area = document.getElementById('client-area');
const canvases = ['ImageTitle', 'ImageMain', 'ImageBlockMenu'].map(id => document.getElementById(id));
const contexts = canvases.map(canvas => canvas.getContext('2d'));
const paneVisible = canvases.map(() => true);
const screen = document.getElementById('screen');
const screenContext = screen.getContext('2d', { alpha: false });
const turnNote = document.getElementById('turn-note');
const newSetPanel = document.getElementById('new-set');
const clientWidth = 639;
const clientHeight = 390;

// ---- The zoom. Where a whole number of device pixels per game pixel gives the game
// at least two thirds of the page's width or height, that whole number it is: each
// game pixel a crisp square. Elsewhere (a phone held upright, a small window) whole
// numbers leave most of the page empty, so the game is scaled to fit the page by a
// fractional factor: the panes are drawn at the whole multiple just above it, each
// game pixel a square, and that is smoothed down, which blends only the device
// pixels that straddle a game pixel's edge. The screen canvas has one pixel per
// device pixel. Browsers round a box's edges to whole CSS pixels, or to whole device
// pixels, before they paint it; a canvas whose edges move in that rounding is
// resampled, and blurs. So the canvas's edges lie on whole CSS pixels that are also
// whole device pixels: a multiple of `step` CSS pixels (1 at a device pixel ratio of
// 1, 2 or 3; 2 at 1.5; 4 at 1.25; 8 at 2.625). Being a little larger than the game
// for that, the canvas has black to its right and below.
// scale: device pixels per game pixel; zoom: the whole multiple the panes are drawn at.
const placement = { scale: 1, zoom: 1, left: 0, top: 0, ratio: 1, room: { width: 0, height: 0 } };
const enlarged = document.createElement('canvas');  // the panes at `zoom` before smoothing
const enlargedContext = enlarged.getContext('2d', { alpha: false });

function wholeStep(ratio) {
  for (let step = 1; step <= 64; ++step) {
    if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-4) return step;
  }
  return 1;  // no exact step: the nearest whole CSS pixels, which may blur
}

// The game's scale on a page of width x height CSS pixels.
function scaleFor(width, height, ratio) {
  const step = wholeStep(ratio);
  // The room, in device pixels, of the largest canvas whose edges lie on whole steps.
  const roomWidth = Math.round(step * Math.floor(width / step) * ratio);
  const roomHeight = Math.round(step * Math.floor(height / step) * ratio);
  const zoom = Math.min(Math.floor(roomWidth / clientWidth), Math.floor(roomHeight / clientHeight));
  if (zoom >= 1 && (3 * clientWidth * zoom >= 2 * Math.round(width * ratio) ||
                    3 * clientHeight * zoom >= 2 * Math.round(height * ratio)))
    return zoom;
  return Math.min(roomWidth / clientWidth, roomHeight / clientHeight);
}

// Places the game on the page, and the controls beside it, for the page's size now.
export function placeArea() {
  const ratio = window.devicePixelRatio || 1;
  const page = document.documentElement;
  const step = wholeStep(ratio);
  const room = roomForGame(page.clientWidth, page.clientHeight, ratio);
  const scale = scaleFor(room.width, room.height, ratio);
  const zoom = Math.max(1, Math.ceil(scale - 1e-9));
  // The game's own size on the page, and the canvas's, a whole number of steps.
  const gameWidth = clientWidth * scale / ratio, gameHeight = clientHeight * scale / ratio;
  const width = step * Math.ceil(gameWidth / step - 1e-6), height = step * Math.ceil(gameHeight / step - 1e-6);
  // The game centred in its room, within a step, the canvas inside it; a game with the
  // panel at its side is centred on the page where the margin right of it still takes
  // the panel.
  const centred = (space, size, canvasSize) => {
    let start = step * Math.floor(Math.max(0, (space - size) / 2) / step);
    while (start > 0 && start + canvasSize > space) start -= step;
    return start;
  };
  let left = centred(room.width, gameWidth, width);
  if (room.place === 'side' && (page.clientWidth - width) / 2 >= sideWidth) left = centred(page.clientWidth, gameWidth, width);
  const top = centred(room.height, gameHeight, height);
  Object.assign(placement, { scale, zoom, ratio, left: Math.round(left * ratio), top: Math.round(top * ratio) });
  Object.assign(placement.room, { width: room.width, height: room.height });
  // The client area is the game itself; the canvas, which may reach a little past it, is black there.
  Object.assign(area.style, { left: `${left}px`, top: `${top}px`, width: `${gameWidth}px`, height: `${gameHeight}px` });
  Object.assign(screen.style, { width: `${width}px`, height: `${height}px` });
  if (screen.width !== Math.round(width * ratio) || screen.height !== Math.round(height * ratio)) {
    screen.width = Math.round(width * ratio);
    screen.height = Math.round(height * ratio);
  }
  if (scale !== zoom && (enlarged.width !== clientWidth * zoom || enlarged.height !== clientHeight * zoom)) {
    enlarged.width = clientWidth * zoom;
    enlarged.height = clientHeight * zoom;
  }
  turnNote.style.top = `${Math.ceil(top + gameHeight) + noteGap}px`;
  placeNewSetPanel(room.place, left, top, gameWidth, gameHeight);
  drawScreen();
}

// The visible panes in their stacking order on black, each game pixel a square of
// `zoom` device pixels; smoothed down to the scale where that is not whole.
function drawScreen() {
  const { zoom, scale } = placement;
  const target = scale === zoom ? screenContext : enlargedContext;
  target.imageSmoothingEnabled = false;
  screenContext.fillStyle = '#000';
  screenContext.fillRect(0, 0, screen.width, screen.height);
  if (target !== screenContext) target.fillRect(0, 0, enlarged.width, enlarged.height);
  canvases.forEach((canvas, i) => {
    if (!paneVisible[i]) return;
    target.drawImage(canvas, Number(canvas.dataset.left) * zoom, Number(canvas.dataset.top) * zoom,
                     canvas.width * zoom, canvas.height * zoom);
  });
  if (target === screenContext) return;
  // Bilinear: a device pixel inside a game pixel takes its colour exactly; one on an
  // edge mixes the two game pixels there and nothing else.
  screenContext.imageSmoothingEnabled = true;
  screenContext.imageSmoothingQuality = 'low';
  screenContext.drawImage(enlarged, 0, 0, clientWidth * scale, clientHeight * scale);
}

// A pane's new pixels, RGBA, one per game pixel.
export function putPane(index, bytes, width, height) {
  const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
  contexts[index].putImageData(new ImageData(pixels, width, height), 0, 0);
  drawScreen();
}

export function setPaneVisible(index, visible) {
  paneVisible[index] = visible;
  drawScreen();
}

// On a phone held upright the game is small; turning it gives a larger one. The note
// sits below the game, and only while the game shows.
const coarsePointer = matchMedia('(pointer: coarse)');
const noteGap = 16;  // CSS pixels between the game and the note
function showTurnNote(pageWidth, pageHeight, ratio) {
  turnNote.hidden = !(coarsePointer.matches && pageHeight > pageWidth && document.body.dataset.state === 'running' &&
                      scaleFor(pageHeight, pageWidth, ratio) > scaleFor(pageWidth, pageHeight, ratio));
}

// The page's controls (the generator's panel, and the note to turn the phone) lie
// wholly in view beside the game, never over it: below it, across the page's width,
// or in a column right of it, its items one under the other. The game gets the room
// that leaves them, whichever of the two gives it the larger scale (below on a tie).
const sideWidth = 168;  // CSS pixels of the column beside the game
function placePanel(where, x, y, width) {
  newSetPanel.dataset.place = where;
  Object.assign(newSetPanel.style, { left: `${x}px`, top: `${y}px`, width: `${width}px` });
  return newSetPanel.offsetHeight;
}

// The room the game may take, from the page's top left corner, and where the panel goes.
function roomForGame(pageWidth, pageHeight, ratio) {
  showTurnNote(pageWidth, pageHeight, ratio);
  const noteHeight = turnNote.hidden ? 0 : noteGap + turnNote.offsetHeight;
  if (newSetPanel.hidden) return { place: 'none', width: pageWidth, height: pageHeight - noteHeight };
  const below = { place: 'below', width: pageWidth, height: pageHeight - noteHeight - placePanel('below', 0, 0, pageWidth) };
  const side = { place: 'side', width: pageWidth - sideWidth, height: pageHeight - noteHeight };
  const sideFits = placePanel('side', 0, 0, sideWidth) <= pageHeight && side.width > 0;
  const room = sideFits && scaleFor(side.width, side.height, ratio) > scaleFor(below.width, below.height, ratio) ? side : below;
  // A window too small for both (a large browser zoom): the game as large as ever, the
  // panel below it, where the page scrolls.
  if (room.width < pageWidth / 2 || room.height < pageHeight / 2) return { ...below, height: pageHeight - noteHeight };
  return room;
}

function placeNewSetPanel(where, left, top, gameWidth, gameHeight) {
  if (where === 'none') return;
  const page = document.documentElement;
  if (where === 'below') {
    placePanel('below', 0, turnNote.hidden ? top + gameHeight : turnNote.offsetTop + turnNote.offsetHeight, page.clientWidth);
  } else {
    const right = left + gameWidth;
    const height = placePanel('side', right, top, page.clientWidth - right);
    newSetPanel.style.top = `${Math.max(0, Math.min(top, page.clientHeight - height))}px`;
  }
}

// The game pixel under a point of the page. A point comes in CSS pixels, a float
// that only approximates its device pixel: within a hundredth it counts as on it.
// The black right of and below the game lies outside it, as it would on a desktop.
export function clientPoint(clientX, clientY) {
  // The game pixel under the device pixel's centre: through the same scale as the drawing.
  const toGame = (cssValue, offset) => {
    const device = Math.floor(cssValue * placement.ratio + 0.01);
    return Math.floor((device - offset + 0.5) / placement.scale);
  };
  return { x: toGame(clientX, placement.left), y: toGame(clientY, placement.top) };
}

// Where the game is, in device pixels, and the room it was given, in CSS pixels from
// the page's top left corner, for scripts that test the page.
window.kvadrelPlacement = () => ({ scale: placement.scale, zoom: placement.zoom, left: placement.left, top: placement.top,
                                   room: { ...placement.room } });
window.addEventListener('resize', placeArea);
// A new device pixel ratio (the browser's own zoom, another screen) need not resize.
(function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    placeArea();
    watchRatio();
  }, { once: true });
})();
placeArea();
