// Dialogs and messages: the game's modal boxes, the open dialog (a file picker) and
// the save dialog (a download). While one is open the rest of the page takes no input.

// A file this large is refused before it is read into memory; the game's own limit
// for a bitmap is lower still and gives its own message.
const largestOpenedFile = 512 * 1024 * 1024;

function showModal(dialog) {
  return new Promise(resolve => {
    dialog.returnValue = '';
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
  });
}

export async function messageBox(text, caption, isError) {
  document.getElementById('message-caption').textContent = caption;
  document.getElementById('message-text').textContent = text;
  document.getElementById('message-icon').hidden = !isError;
  await showModal(document.getElementById('message-box'));
}

// The picker opens at once when the browser allows it (the press on the menu item
// counts as the user's gesture); otherwise the dialog's own file button opens it.
export function openDialog(title) {
  const dialog = document.getElementById('open-dialog');
  document.getElementById('open-title').textContent = title;
  const input = document.getElementById('open-file');
  input.value = '';
  let chosen = null;
  const onChange = () => {
    if (input.files.length === 0) return;
    chosen = input.files[0];
    dialog.close('open');
  };
  const onPickerCancel = () => dialog.close('cancel');
  input.addEventListener('change', onChange);
  input.addEventListener('cancel', onPickerCancel);
  const closed = showModal(dialog);
  try {
    input.showPicker();
  } catch (e) {
    // No gesture to open it with: the user presses the file button.
  }
  return closed.then(async () => {
    input.removeEventListener('change', onChange);
    input.removeEventListener('cancel', onPickerCancel);
    if (chosen === null) return null;
    if (chosen.size > largestOpenedFile) {
      await messageBox(`Cannot open "${chosen.name}": the file is larger than 512 MiB`, 'Kvadrel', true);
      return null;
    }
    try {
      return { name: chosen.name, bytes: new Uint8Array(await chosen.arrayBuffer()) };
    } catch (error) {
      await messageBox(`Cannot read "${chosen.name}": ${error.message}`, 'Kvadrel', true);
      return null;
    }
  });
}

// The name as the download will carry it: no folders, ".bmp" added to a name typed
// without an extension; null for a name that cannot be a file's.
function downloadName(typed) {
  let name = typed.trim();
  name = name.substring(Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1).trim();
  if (name === '' || /^\.+$/.test(name)) return null;
  const dot = name.lastIndexOf('.');
  if (dot <= 0) return name + '.bmp';
  if (dot === name.length - 1) return name + 'bmp';
  return name;
}

// The name of the stage file last opened or saved is suggested, its stem selected.
export async function saveDialog(title, suggested) {
  const dialog = document.getElementById('save-dialog');
  const input = document.getElementById('save-name');
  document.getElementById('save-title').textContent = title;
  input.value = suggested || 'stages.bmp';
  input.setCustomValidity('');
  const closed = showModal(dialog);
  input.focus();
  const dot = input.value.lastIndexOf('.');
  input.setSelectionRange(0, dot > 0 ? dot : input.value.length);
  const answer = await closed;
  return answer === 'save' ? downloadName(input.value) : null;
}

document.getElementById('save-name').addEventListener('input', e => {
  e.target.setCustomValidity(downloadName(e.target.value) === null ? 'Type a file name.' : '');
});

// Hands the bytes to the browser as a download called `name`.
export function offerDownload(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
