// One of the stage generator's workers: it runs kvadrel_generator.wasm away from the
// page, so the game stays responsive while a set is made. The page (set_maker.js) asks,
// one question at a time:
//   { works: seed }                      -> { works: [30 estimated attempt costs] }
//   { make: { seed, difficulty, slot } } -> { progress: [done, total] } now and then,
//                                           then { made: { slot, text } }
//   { join: slots }                      -> { joined: bytes }, the stage file
// Any of them may answer { failed: reason } instead, or { unloaded: reason } when the
// module could not be loaded.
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

function answer(module, { works, make, join }) {
  if (works !== undefined) {
    return { works: Array.from({ length: 30 }, (_, slot) => module.ccall('SlotWork', 'number', ['number', 'number'], [works, slot])) };
  }
  if (make !== undefined) {
    lastProgress = 0;
    const error = module.ccall('MakeSlot', 'string', ['number', 'string', 'number'], [make.seed, make.difficulty, make.slot]);
    if (error !== '') return { failed: error };
    return { made: { slot: make.slot, text: module.ccall('MadeSlot', 'string', [], []) } };
  }
  const path = '/new-set.bmp';
  const error = module.ccall('JoinSetFile', 'string', ['string', 'string'], [join.join('\n'), path]);
  if (error !== '') return { failed: error };
  const bytes = module.FS.readFile(path);
  module.FS.unlink(path);
  return { joined: bytes };
}

onmessage = async message => {
  let module;
  try {
    module = await generator;
  } catch (error) {
    postMessage({ unloaded: String(error && error.message ? error.message : error) });
    return;
  }
  try {
    const reply = answer(module, message.data);
    postMessage(reply, reply.joined ? [reply.joined.buffer] : []);
  } catch (error) {
    postMessage({ failed: String(error && error.message ? error.message : error) });
  }
};
