// A set's address: the page's own address with `?seed=N`, and `&difficulty=D` for a
// course other than the standard one, makes and opens that set at load (new_set.js).
// Once a made set is in play the panel shows its address, to copy and pass on. The
// browser's address bar is left as the player typed it.
const share = document.getElementById('new-set-share');
const field = document.getElementById('new-set-address');
const copyButton = document.getElementById('new-set-copy');

export const difficulties = ['gentle', 'standard', 'steep'];
export const seedRule = 'a whole number from 0 to 4294967295';

// A seed as typed or in an address, or null when it is none.
export function seedFrom(text) {
  return /^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295 ? Number(text) : null;
}

// The set the page's address asks for: null for none, { difficulty } for a choice
// without a seed, { seed, difficulty }, or { error } in the player's words.
export function setInAddress(search = location.search) {
  const query = new URLSearchParams(search);
  if (!query.has('seed') && !query.has('difficulty')) return null;
  const difficulty = query.get('difficulty') ?? 'standard';
  if (!difficulties.includes(difficulty)) {
    return { error: `The link's difficulty "${difficulty}" is not gentle, standard or steep, so no set was made.` };
  }
  if (!query.has('seed')) return { difficulty };
  const seed = seedFrom(query.get('seed'));
  if (seed === null) return { error: `The link's seed "${query.get('seed')}" is not ${seedRule}, so no set was made.` };
  return { seed, difficulty };
}

// This page's address for a set; the standard course is the one an address without a
// difficulty gets.
export function addressOf(seed, difficulty) {
  const url = new URL(location.href);
  url.hash = '';
  url.search = difficulty === 'standard' ? `?seed=${seed}` : `?seed=${seed}&difficulty=${difficulty}`;
  return url.href;
}

export function showAddress(seed, difficulty) {
  field.value = addressOf(seed, difficulty);
  copyButton.textContent = 'Copy';
  share.hidden = false;
}

// Another stage file opened: the address no longer names the stages in play.
export function hideAddress() {
  share.hidden = true;
}

// The clipboard where the browser offers it (a secure page); otherwise, or if it
// refuses, the address is selected for the player to copy.
copyButton.addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(field.value);
    copyButton.textContent = 'Copied';
  } catch (error) {
    field.focus();
    field.select();
  }
});
field.addEventListener('focus', () => field.select());
