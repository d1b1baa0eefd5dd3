// The two picture formats the web tests compare: the browser's PNG screenshots and
// the replay's 24-bit BMP shots, both read into { width, height, rgb } (3 bytes a pixel,
// top row first).
import { PNG } from 'pngjs';

// Any PNG Chromium writes (pngjs decodes every colour type and depth) to 3 bytes a pixel.
export function decodePng(buffer) {
  const png = PNG.sync.read(buffer);
  const { width, height, data } = png;  // RGBA, 4 bytes a pixel
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p) data.copy(rgb, p * 3, p * 4, p * 4 + 3);
  return { width, height, rgb };
}

// The replay's shots: uncompressed 24 bits a pixel, bottom-up or top-down.
export function decodeBmp24(buffer) {
  if (buffer.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP file');
  const offset = buffer.readUInt32LE(10);
  const width = buffer.readInt32LE(18);
  const signedHeight = buffer.readInt32LE(22);
  if (buffer.readUInt16LE(28) !== 24 || buffer.readUInt32LE(30) !== 0) throw new Error('not a 24-bit BMP');
  const height = Math.abs(signedHeight);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = offset + (signedHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      rgb[(y * width + x) * 3] = buffer[row + x * 3 + 2];
      rgb[(y * width + x) * 3 + 1] = buffer[row + x * 3 + 1];
      rgb[(y * width + x) * 3 + 2] = buffer[row + x * 3];
    }
  }
  return { width, height, rgb };
}

// null when equal; otherwise what differs, for the failure message.
export function comparePictures(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `size ${actual.width} x ${actual.height}, expected ${expected.width} x ${expected.height}`;
  let count = 0, first = null;
  for (let p = 0; p < actual.width * actual.height; ++p) {
    const i = p * 3;
    if (actual.rgb[i] !== expected.rgb[i] || actual.rgb[i + 1] !== expected.rgb[i + 1] ||
        actual.rgb[i + 2] !== expected.rgb[i + 2]) {
      if (first === null) {
        const hex = (pic) => [0, 1, 2].map(k => pic.rgb[i + k].toString(16).padStart(2, '0')).join('');
        first = `(${p % actual.width}, ${Math.floor(p / actual.width)}): #${hex(actual)}, expected #${hex(expected)}`;
      }
      ++count;
    }
  }
  return count === 0 ? null : `${count} pixels differ, the first at ${first}`;
}

// A picture written back as PNG, to look at after a failure.
export function encodePng({ width, height, rgb }) {
  const png = new PNG({ width, height, colorType: 2, inputColorType: 2, inputHasAlpha: false });
  png.data = rgb;
  return PNG.sync.write(png, { colorType: 2, inputColorType: 2, inputHasAlpha: false });
}

// A game picture scaled by a fractional `scale` (device pixels per game pixel) as a
// sharp resampling draws it: each game pixel made a square of `zoom` pixels, the whole
// multiple just above, then smoothed down, each device pixel mixing the two pixels of
// that enlargement nearest its centre in each direction. Those lie in one or two game
// pixels of `picture` (outside it is black). Where they are one colour, the device
// pixel must be exactly that colour: a blur across an edge, a column too many or a
// picture in the wrong place fails there. Where they differ, each channel must lie
// between theirs. null when every pixel passes; otherwise what differs.
export function compareScaled(actual, picture, scale, zoom) {
  const width = Math.ceil(picture.width * scale - 1e-9), height = Math.ceil(picture.height * scale - 1e-9);
  if (actual.width !== width || actual.height !== height)
    return `size ${actual.width} x ${actual.height}, expected ${width} x ${height}`;
  // A centre within a 256th of an enlarged pixel's centre may take a little of the
  // next: the browser works out where it samples with that much less precision.
  const span = d => {
    const at = (d + 0.5) * zoom / scale - 0.5;
    return [Math.floor(Math.floor(at - 1 / 256) / zoom), Math.floor((Math.floor(at + 1 / 256) + 1) / zoom)];
  };
  const channel = (x, y, k) => (x < 0 || y < 0 || x >= picture.width || y >= picture.height
    ? 0 : picture.rgb[(y * picture.width + x) * 3 + k]);
  let count = 0, first = null;
  for (let dy = 0; dy < height; ++dy) {
    const [y0, y1] = span(dy);
    for (let dx = 0; dx < width; ++dx) {
      const [x0, x1] = span(dx);
      for (let k = 0; k < 3; ++k) {
        let low = 255, high = 0;
        for (let y = y0; y <= y1; ++y) {
          for (let x = x0; x <= x1; ++x) {
            const v = channel(x, y, k);
            low = Math.min(low, v);
            high = Math.max(high, v);
          }
        }
        const v = actual.rgb[(dy * width + dx) * 3 + k];
        if (v < low || v > high) {
          if (first === null) {
            first = `device pixel (${dx}, ${dy}) channel ${k}: ${v}, expected ${low === high ? low : `${low} to ${high}`}` +
                    ` from game pixels (${x0}..${x1}, ${y0}..${y1})`;
          }
          ++count;
          break;
        }
      }
    }
  }
  return count === 0 ? null : `${count} device pixels differ, the first ${first}`;
}
