// Which panes a screen has not shown yet: each front end keeps one tracker, so that
// a present that would bring the same picture is skipped and only new pixels travel.
#pragma once

#include <cstdint>

#include "draw/panes.h"

class PaneChanges {
public:
    // The screen would show something else: nothing was shown yet, or a pane that is or
    // was visible has new pixels or was shown or hidden (which counts as new pixels).
    bool ScreenChanged() const;
    // Pane `i` (stacking index) has pixels the screen has not had, or nothing was shown yet.
    bool PixelsChanged(int i) const;
    // Pane `i` was shown or hidden since, or nothing was shown yet.
    bool VisibilityChanged(int i) const;
    // The screen now has every pane as it is.
    void MarkShown();

private:
    bool everShown = false;
    std::uint64_t shownVersion[kPaneCount] = {};
    bool shownVisible[kPaneCount] = {};
};
