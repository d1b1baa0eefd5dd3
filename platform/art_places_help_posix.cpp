// Where a desktop build on POSIX finds its art (desktop_main.cpp), as the help says it.
#include "platform/art_places_help.h"

const char kWindowUsageArtPlaces[] =
    "Usage: kvadrel              play in a window (art from ./bmp, else from the\n"
    "                            installed share/kvadrel/bmp), zoomed by the largest\n";
