// The one start and end of a game on a platform: every front end and the replay run
// their event loop between StartSession and EndSession.
#pragma once

#include "draw/platform.h"

// The status a program ends with when start-up failed: a script that starts the game
// must not take a game that never ran for one that ended well.
inline constexpr int kStartFailedStatus = 1;

// Makes `platform` the current one, clears a quit request, creates the panes and runs
// InitGame. When an art or stage file cannot be read, the reason goes to standard error
// and to the platform's error box, the game is ended again and the result is false: the
// window must not be shown. True: the game is on stage 1, ready for the window to show.
bool StartSession(Platform& platform);

// FormDestroy, then no platform: what follows the event loop of a game that started.
void EndSession();
