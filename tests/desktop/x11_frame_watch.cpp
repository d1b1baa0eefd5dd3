// x11-frame-watch ID X Y W H SECONDS: watches a rectangle of an X window, reading it as
// fast as the server answers, and prints one line per picture it shows that differs from
// the one before: "<seconds since the start> <picture number>". Ends SECONDS after the
// start, or one second after the last change once something changed. For the window
// tests, which see a run of frames (the clear animation) as the player would.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint32_t> Read(Display* display, Window window, int x, int y, int w, int h, bool& ok) {
    std::vector<std::uint32_t> pixels;
    XImage* image =
        XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    ok = image != nullptr;
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, i, j)));
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: x11-frame-watch WINDOW-ID X Y W H SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-frame-watch: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    const double limit = std::atof(argv[6]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    bool ok = false;
    std::vector<std::uint32_t> last = Read(display, window, x, y, w, h, ok);
    if (!ok) {
        std::fprintf(stderr, "x11-frame-watch: cannot read window %s\n", argv[1]);
        return 1;
    }
    int pictures = 0;
    double lastChange = -1;
    std::printf("%.4f %d\n", 0.0, pictures);
    while (seconds() < limit && (lastChange < 0 || seconds() - lastChange < 1.0)) {
        std::vector<std::uint32_t> now = Read(display, window, x, y, w, h, ok);
        if (!ok) break;  // the window is gone
        if (now != last) {
            lastChange = seconds();
            std::printf("%.4f %d\n", lastChange, ++pictures);
            std::fflush(stdout);
            last.swap(now);
        }
    }
    XCloseDisplay(display);
    return 0;
}
