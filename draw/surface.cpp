// Surfaces and the three copy modes: every picture the game draws goes through here.
#include "draw/surface.h"

#include <algorithm>
#include <cstring>

namespace {

// The XOR and OR runs are plain loops that the compiler vectorises. On x86-64 it also
// builds them for AVX2, picked at load time where the CPU has it: twice the width of
// the SSE2 baseline, which bench/ measured as a clear gain for both.
// Load-time selection needs ELF's ifunc, which other object formats do not have.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define KVADREL_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KVADREL_WIDE_VECTORS
#endif

KVADREL_WIDE_VECTORS void XorRun(COLORREF* d, const COLORREF* s, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) d[i] ^= s[i];
}

KVADREL_WIDE_VECTORS void OrRun(COLORREF* d, const COLORREF* s, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) d[i] |= s[i];
}

// Combines one run of n pixels.
void CombineRun(COLORREF* d, const COLORREF* s, std::int32_t n, CopyMode mode) {
    switch (mode) {
    case SRCCOPY: std::memmove(d, s, static_cast<std::size_t>(n) * sizeof(COLORREF)); break;
    case SRCINVERT: XorRun(d, s, n); break;
    case SRCPAINT: OrRun(d, s, n); break;
    }
}

COLORREF Combine(COLORREF d, COLORREF s, CopyMode mode) {
    switch (mode) {
    case SRCINVERT: return d ^ s;
    case SRCPAINT: return d | s;
    default: return s;
    }
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void CopyEqualSize(Surface& dst, Rect dr, const Surface& src, Rect sr) {
    const std::int32_t w = dr.right - dr.left;
    const std::int32_t h = dr.bottom - dr.top;
    // Offsets i in [i0, i1) keep both the source and the destination pixel inside their surfaces.
    const std::int32_t i0 = std::max({0, -dr.left, -sr.left});
    const std::int32_t i1 = std::min({w, dst.width - dr.left, src.width - sr.left});
    const std::int32_t j0 = std::max({0, -dr.top, -sr.top});
    const std::int32_t j1 = std::min({h, dst.height - dr.top, src.height - sr.top});
    if (i0 >= i1 || j0 >= j1) return;
    const std::int32_t n = i1 - i0;
    const bool same = &dst == &src;
    if (same && dr.top + j0 > sr.top + j0 && dr.top < sr.bottom) {
        // Destination rows below overlapping source rows: walk upwards so no
        // source row is overwritten before it is read.
        for (std::int32_t j = j1 - 1; j >= j0; --j)
            CombineRun(dst.Row(dr.top + j) + dr.left + i0, src.Row(sr.top + j) + sr.left + i0, n, dst.copyMode);
    } else {
        for (std::int32_t j = j0; j < j1; ++j)
            CombineRun(dst.Row(dr.top + j) + dr.left + i0, src.Row(sr.top + j) + sr.left + i0, n, dst.copyMode);
    }
}

}  // namespace

Surface CreateSurface(std::int32_t width, std::int32_t height) {
    Surface s;
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    s.pixels.assign(static_cast<std::size_t>(s.width) * s.height, 0);
    return s;
}

void SetCopyMode(Surface& surface, CopyMode mode) { surface.copyMode = mode; }

void CopyRegion(Surface& dst, Rect dr, const Surface& src, Rect sr) {
    const std::int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const std::int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    ++dst.version;
    const bool same = &dst == &src;
    if (dw == sw && dh == sh) {
        // Within one row memmove and the XOR/OR loops are safe for any overlap only when
        // rows do not shift left-to-right onto themselves; a same-row overlap with the
        // destination to the right of the source needs the snapshot below.
        const bool sameRowsShiftRight =
            same && dr.top == sr.top && dr.left > sr.left && dst.copyMode != SRCCOPY && Overlaps(dr, sr);
        if (!sameRowsShiftRight) {
            CopyEqualSize(dst, dr, src, sr);
            return;
        }
    }
    const Surface* from = &src;
    Surface snapshot;
    if (same && Overlaps(dr, sr)) {
        // Read the whole source rectangle before anything is written.
        snapshot = CreateSurface(sw, sh);
        for (std::int32_t j = 0; j < sh; ++j)
            for (std::int32_t i = 0; i < sw; ++i)
                snapshot.pixels[static_cast<std::size_t>(j) * sw + i] = ReadPixel(src, sr.left + i, sr.top + j);
        from = &snapshot;
        sr = Rect{0, 0, sw, sh};
        if (dw == sw && dh == sh) {
            // Pixels outside the source surface must not be copied: mark them via a mask.
            for (std::int32_t j = 0; j < sh; ++j)
                for (std::int32_t i = 0; i < sw; ++i) {
                    const COLORREF v = snapshot.pixels[static_cast<std::size_t>(j) * sw + i];
                    if (v == CLR_INVALID) continue;
                    const std::int32_t x = dr.left + i, y = dr.top + j;
                    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) continue;
                    COLORREF& d = dst.Row(y)[x];
                    d = Combine(d, v, dst.copyMode);
                }
            return;
        }
    }
    // Scaled copy: each destination pixel takes the source pixel at the matching
    // proportional position (nearest neighbour, rounding down).
    const std::int32_t x0 = std::max(0, dr.left), x1 = std::min(dst.width, dr.right);
    const std::int32_t y0 = std::max(0, dr.top), y1 = std::min(dst.height, dr.bottom);
    for (std::int32_t y = y0; y < y1; ++y) {
        const std::int32_t sy = sr.top + static_cast<std::int32_t>(static_cast<std::int64_t>(y - dr.top) * sh / dh);
        for (std::int32_t x = x0; x < x1; ++x) {
            const std::int32_t sx =
                sr.left + static_cast<std::int32_t>(static_cast<std::int64_t>(x - dr.left) * sw / dw);
            const COLORREF v = ReadPixel(*from, sx, sy);
            if (v == CLR_INVALID) continue;
            COLORREF& d = dst.Row(y)[x];
            d = Combine(d, v, dst.copyMode);
        }
    }
}

void FillBox(Surface& surface, Rect rect, COLORREF colour) {
    const std::int32_t x0 = std::max(0, rect.left), x1 = std::min(surface.width, rect.right);
    const std::int32_t y0 = std::max(0, rect.top), y1 = std::min(surface.height, rect.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    ++surface.version;
    colour &= 0xFFFFFFu;
    for (std::int32_t y = y0; y < y1; ++y) std::fill(surface.Row(y) + x0, surface.Row(y) + x1, colour);
}

COLORREF ReadPixel(const Surface& surface, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return CLR_INVALID;
    return surface.Row(y)[x];
}

void WritePixel(Surface& surface, std::int32_t x, std::int32_t y, COLORREF colour) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
    ++surface.version;
    surface.Row(y)[x] = colour & 0xFFFFFFu;
}
