// The stage generator's worker: it runs kvadrel_generator.wasm away from the page, so
// the game stays responsive while a set is made. Asked { seed }, it answers with
// { progress: [done, total] } now and then, then { done: { seed, bytes, seconds } } or
// { failed: reason }.
'use strict';

importScripts('kvadrel_generator.js');

let lastProgress = 0;
const generator = KvadrelGenerator({
  // Every attempt reports; the page needs a few a second.
  onProgress(done, total) {
    const now = performance.now();
    if (now - lastProgress < 100 && done < total) return;
    lastProgress = now;
    postMessage({ progress: [done, total] });
  },
});

onmessage = async message => {
  const seed = message.data.seed;
  try {
    const module = await generator;
    const started = performance.now();
    const path = '/new-set.bmp';
    const error = module.ccall('GenerateSetFile', 'string', ['number', 'string'], [seed, path]);
    if (error !== '') {
      postMessage({ failed: error });
      return;
    }
    const bytes = module.FS.readFile(path);
    module.FS.unlink(path);
    postMessage({ done: { seed, bytes, seconds: (performance.now() - started) / 1000 } }, [bytes.buffer]);
  } catch (error) {
    postMessage({ failed: String(error && error.message ? error.message : error) });
  }
};
