// present_probe: a library loaded into the real game with LD_PRELOAD that watches how
// it brings its panes to the screen, without changing the game:
//
//   LD_PRELOAD=libpresent_probe.so KVADREL_PROBE_LOG=FILE kvadrel
//
// It stands in front of four SDL calls, passes each on, and writes one line per call
// to FILE:
//   renderer NAME abgr8888_native=0|1   SDL_CreateRenderer, and whether the renderer
//                                        takes ABGR8888 textures as they are
//   texture W H FORMAT                   SDL_CreateTexture
//   upload W H NS MEMCPY_NS CONVERT_NS   SDL_UpdateTexture of a W x H texture, its time,
//                                        then the time of a memcpy of the same bytes and
//                                        of converting them to ARGB8888
//   present NS                           SDL_RenderPresent and its time
// A renderer that does not take the format natively converts every pixel of every
// upload; one that does copies them, so an upload costs about a memcpy, well under a
// conversion.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::FILE* Log() {
    static std::FILE* log = [] {
        const char* path = std::getenv("KVADREL_PROBE_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return log;
}

template <typename F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "present_probe: no %s behind the probe\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

}  // namespace

extern "C" {

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    static const auto next = Next<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer");
    SDL_Renderer* r = next(window, index, flags);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0 && Log()) {
        bool native = false;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            native = native || info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888;
        std::fprintf(Log(), "renderer %s abgr8888_native=%d\n", info.name, native ? 1 : 0);
        std::fflush(Log());
    }
    return r;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    static const auto next = Next<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
    SDL_Texture* t = next(renderer, format, access, w, h);
    if (t && Log()) {
        std::fprintf(Log(), "texture %d %d %s\n", w, h, SDL_GetPixelFormatName(format));
        std::fflush(Log());
    }
    return t;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto next = Next<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (rect) {
        w = rect->w;
        h = rect->h;
    }
    const std::int64_t t0 = NowNs();
    const int result = next(texture, rect, pixels, pitch);
    const std::int64_t t1 = NowNs();
    // The same bytes with memcpy, row by row, into a buffer kept for the purpose.
    static std::vector<unsigned char> copy;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    if (copy.size() < row * static_cast<std::size_t>(h)) copy.resize(row * static_cast<std::size_t>(h));
    const auto* from = static_cast<const unsigned char*>(pixels);
    const std::int64_t t2 = NowNs();
    for (int y = 0; y < h; ++y) std::memcpy(copy.data() + row * y, from + static_cast<std::ptrdiff_t>(pitch) * y, row);
    const std::int64_t t3 = NowNs();
    // And what converting them would cost: the swap of red and blue that a renderer
    // wanting ARGB8888 would need.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, pixels, pitch, SDL_PIXELFORMAT_ARGB8888, copy.data(),
                      static_cast<int>(row));
    const std::int64_t t4 = NowNs();
    if (Log()) {
        std::fprintf(Log(), "upload %d %d %lld %lld %lld\n", w, h, static_cast<long long>(t1 - t0),
                     static_cast<long long>(t3 - t2), static_cast<long long>(t4 - t3));
        std::fflush(Log());
    }
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    const std::int64_t t0 = NowNs();
    next(renderer);
    const std::int64_t t1 = NowNs();
    if (Log()) {
        std::fprintf(Log(), "present %lld\n", static_cast<long long>(t1 - t0));
        std::fflush(Log());
    }
}

}  // extern "C"
