// The game on a web page (emscripten): the panes are canvases of the page, pointer
// events come from the page's script one at a time, the boxes and file dialogs are
// modal page dialogs. web/page.js is the other half.
#pragma once

// The page's script calls these, each after the previous one has finished. WebStart
// fetches the art and stage files into the in-memory file system, runs InitGame and
// shows the game; on a failed start the error box says why and the game stays hidden.
// For the pointer events x and y are window client pixels, button 0 left, 1 middle,
// 2 right (the DOM's numbering) and clickCount the DOM's count of quick presses at one
// spot. Each may wait for the page (the clear animation's frames, a dialog), so the
// script calls them asynchronously.
extern "C" {
void WebStart();
void WebMouseMove(int x, int y);
void WebMouseDown(int button, int clickCount, int x, int y);
void WebMouseUp(int button, int x, int y);
// Opens the new set the page's generator made, as the title menu's open would: 0 when
// the game cannot open a stage file now (the editor is making a stage), and the set
// keeps waiting; 2 when it would replace stages written in the editor and not saved
// and replaceWritten is 0, and the set keeps waiting; 1 otherwise.
int WebOpenNewSet(int replaceWritten);
// Bit s set for each stage (0..29) written in the editor since the stages were last
// opened or saved.
unsigned WebWrittenStages();
// The title menu's save (the save dialog, then a download): 1 when saved.
int WebSaveStages();
}
