// The lines of the command line's help that say where the window's art is looked for:
// each system's entry looks in its own places, so each system says its own.
#pragma once

// The first lines of the usage, up to "zoomed by the largest" (the rest is shared).
extern const char kWindowUsageArtPlaces[];
