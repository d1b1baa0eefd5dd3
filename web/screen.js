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
const placement = { scale: 1, zoom: 1, left: 0, top: 0, ratio: 1 };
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

// Places the game on the page, and what goes beside it, for the page's size now.
export function placeArea() {
  const ratio = window.devicePixelRatio || 1;
  const page = document.documentElement;
  const step = wholeStep(ratio);
  const scale = scaleFor(page.clientWidth, page.clientHeight, ratio);
  const zoom = Math.max(1, Math.ceil(scale - 1e-9));
  // The game's own size on the page, and the canvas's, a whole number of steps.
  const gameWidth = clientWidth * scale / ratio, gameHeight = clientHeight * scale / ratio;
  const width = step * Math.ceil(gameWidth / step - 1e-6), height = step * Math.ceil(gameHeight / step - 1e-6);
  const left = step * Math.floor(Math.max(0, (page.clientWidth - width) / 2) / step);
  const top = step * Math.floor(Math.max(0, (page.clientHeight - height) / 2) / step);
  Object.assign(placement, { scale, zoom, ratio, left: Math.round(left * ratio), top: Math.round(top * ratio) });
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
  placeTurnNote(top + gameHeight);
  placeNewSetPanel(left, top, gameWidth, gameHeight);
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
function placeTurnNote(gameBottom) {
  const page = document.documentElement;
  const upright = coarsePointer.matches && page.clientHeight > page.clientWidth &&
                  document.body.dataset.state === 'running' &&
                  scaleFor(page.clientHeight, page.clientWidth, window.devicePixelRatio || 1) > placement.scale;
  turnNote.hidden = !upright;
  turnNote.style.top = `${Math.ceil(gameBottom) + 16}px`;
}

// The generator's panel goes where the page has room beside the game: below it (and
// below the note to turn the phone), else in the wider of the margins right and
// left of it; where there is none, below it all the same, where the page scrolls.
const panelMinWidth = 96;  // CSS pixels of a margin that takes the panel, its items stacked
function placeNewSetPanel(left, top, gameWidth, gameHeight) {
  if (newSetPanel.hidden) return;
  const page = document.documentElement;
  const below = turnNote.hidden ? top + gameHeight : turnNote.offsetTop + turnNote.offsetHeight;
  const place = (where, x, y, width) => {
    newSetPanel.dataset.place = where;
    Object.assign(newSetPanel.style, { left: `${x}px`, top: `${y}px`, width: `${width}px` });
  };
  place('below', 0, below, page.clientWidth);
  if (below + newSetPanel.offsetHeight <= page.clientHeight) return;
  const right = page.clientWidth - (left + gameWidth);
  if (Math.max(left, right) >= panelMinWidth) {
    if (right >= left) place('side', left + gameWidth, top, right);
    else place('side', 0, top, left);
    if (top + newSetPanel.offsetHeight <= page.clientHeight) return;
  }
  place('below', 0, below, page.clientWidth);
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

// Where the game is, in device pixels, for scripts that test the page.
window.kvadrelPlacement = () => ({ scale: placement.scale, zoom: placement.zoom, left: placement.left, top: placement.top });
window.addEventListener('resize', placeArea);
// A new device pixel ratio (the browser's own zoom, another screen) need not resize.
(function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    placeArea();
    watchRatio();
  }, { once: true });
})();
placeArea();
