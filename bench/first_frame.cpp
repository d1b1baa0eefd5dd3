// first_frame: starts a program and measures, from the X server's side, the time
// until its window first shows a picture.
//
//   first_frame [--name CAPTION] [--size WxH] [--timeout SECONDS] -- COMMAND [ARGS...]
//
// The clock starts just before COMMAND is started. It stops when a window named
// CAPTION (default "Kvadrel") of W x H pixels (default 639 x 390, which keeps out a
// message box of the same caption) is mapped and one of its pixels, read back from
// the server, is not black: the first frame is on the screen. The window is then asked to
// close, as a window manager's close button asks, and COMMAND's exit is awaited.
// Prints "first_frame_ms N"; exits 0 when the frame was seen and COMMAND exited 0.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A window may vanish between an event and a request about it: not an error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool IsTheWindow(Display* dpy, Window w, const std::string& caption, int width, int height) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a) || a.width != width || a.height != height) return false;
    XTextProperty name{};
    if (!XGetWMName(dpy, w, &name) || !name.value) return false;
    const bool same = name.nitems == caption.size() && std::memcmp(name.value, caption.data(), caption.size()) == 0;
    XFree(name.value);
    return same;
}

bool ShowsAnything(Display* dpy, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) return false;
    XImage* img =
        XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return false;
    bool seen = false;
    for (int y = 0; y < img->height && !seen; ++y) {
        if (img->bits_per_pixel == 32) {  // the usual 24-bit screen: scan the words
            const char* row = img->data + static_cast<std::ptrdiff_t>(y) * img->bytes_per_line;
            for (int x = 0; x < img->width && !seen; ++x) {
                std::uint32_t v = 0;
                std::memcpy(&v, row + 4 * x, 4);
                seen = (v & 0xFFFFFFu) != 0;
            }
        } else {
            for (int x = 0; x < img->width && !seen; ++x) seen = (XGetPixel(img, x, y) & 0xFFFFFFu) != 0;
        }
    }
    XDestroyImage(img);
    return seen;
}

void AskToClose(Display* dpy, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

// Waits up to ms for the child; its exit status, or -1 if it is still running.
int AwaitChild(pid_t pid, double ms) {
    const double end = NowMs() + ms;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (NowMs() > end) return -1;
        usleep(2000);
    }
}

int Usage() {
    std::fputs("usage: first_frame [--name CAPTION] [--size WxH] [--timeout SECONDS] -- COMMAND [ARGS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string caption = "Kvadrel";
    int width = 639, height = 390;
    double timeoutMs = 30000;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--name" && i + 1 < argc) {
            caption = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
        } else if (a == "--timeout" && i + 1 < argc) {
            timeoutMs = std::atof(argv[++i]) * 1000;
        } else {
            return Usage();
        }
    }
    if (i >= argc) return Usage();

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fputs("first_frame: cannot open the display (is DISPLAY set?)\n", stderr);
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        setpgid(0, 0);  // its own group, so a hung run can be ended with all its children
        execvp(argv[i], argv + i);
        std::perror("first_frame: cannot start the command");
        _exit(127);
    }
    setpgid(pid, pid);

    Window window = 0;
    double frameMs = -1;
    const int fd = ConnectionNumber(dpy);
    while (frameMs < 0 && NowMs() - start < timeoutMs) {
        if (window == 0) {
            // Block on the server until something is mapped; look at the child now and then.
            while (!XPending(dpy)) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 20) == 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
                    std::fputs("first_frame: the command ended before its window showed\n", stderr);
                    return 1;
                }
                if (NowMs() - start > timeoutMs) break;
            }
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == MapNotify && IsTheWindow(dpy, e.xmap.window, caption, width, height))
                    window = e.xmap.window;
            }
        } else if (ShowsAnything(dpy, window)) {
            frameMs = NowMs() - start;
        } else {
            usleep(200);
        }
    }
    if (frameMs < 0) {
        std::fputs("first_frame: no picture in time\n", stderr);
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    std::printf("first_frame_ms %.1f\n", frameMs);
    std::fflush(stdout);

    AskToClose(dpy, window);
    int status = AwaitChild(pid, 10000);
    if (status < 0) {
        std::fputs("first_frame: the window did not close when asked; ending it\n", stderr);
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        status = 1;
    }
    XCloseDisplay(dpy);
    return status == 0 ? 0 : 1;
}
