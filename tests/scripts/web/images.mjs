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
