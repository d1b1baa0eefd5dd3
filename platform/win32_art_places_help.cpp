// Where the Windows build finds its art (win32_main.cpp), as the help says it: no
// share\kvadrel on Windows.
#include "platform/art_places_help.h"

const char kWindowUsageArtPlaces[] =
    "Usage: kvadrel              play in a window (art from the bmp folder of the current\n"
    "                            folder, else from the bmp folder beside kvadrel.exe),\n"
    "                            zoomed by the largest\n";
