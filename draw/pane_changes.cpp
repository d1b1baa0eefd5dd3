// The tracker of what the screen has not shown of the panes.
#include "draw/pane_changes.h"

// Compares each pane's version and visible flag with the copies MarkShown took; until MarkShown
// runs again, the same differences keep being reported.
bool PaneChanges::ScreenChanged() const {
    if (!everShown) return true;
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        // Drawing on a pane hidden both then and now changes nothing on screen, so its new version
        // alone does not count.
        if (p.version != shownVersion[i] && (p.visible || shownVisible[i])) return true;
    }
    return false;
}

bool PaneChanges::PixelsChanged(int i) const { return !everShown || PaneByStackIndex(i)->version != shownVersion[i]; }

bool PaneChanges::VisibilityChanged(int i) const {
    return !everShown || PaneByStackIndex(i)->visible != shownVisible[i];
}

void PaneChanges::MarkShown() {
    for (int i = 0; i < kPaneCount; ++i) {
        shownVersion[i] = PaneByStackIndex(i)->version;
        shownVisible[i] = PaneByStackIndex(i)->visible;
    }
    everShown = true;
}
