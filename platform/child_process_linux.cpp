// The Linux side of starting a child process: pipe2, and PR_SET_PDEATHSIG so that a
// dialog never outlives the game, a kill -9 included.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_process.h"

int OpenCloseOnExecPipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0 ? 0 : errno; }

int EndWithParent() { return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 ? 0 : errno; }
