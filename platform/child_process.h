// What starting a dialog's child process needs that differs between systems; each
// system's own file (child_process_linux.cpp, ...) gives it.
#pragma once

// A pipe whose two ends close on exec. Returns 0 or an errno.
int OpenCloseOnExecPipe(int ends[2]);

// In the child between fork and exec (async-signal-safe): has the system end this
// process when the thread that forked it ends, however it ends. Returns 0 or an errno.
int EndWithParent();
