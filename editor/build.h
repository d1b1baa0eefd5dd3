// The editor's building mode.
#pragma once

void EnterEditBuild();
// Returns false when the press must end (the message box of an empty build was shown).
bool FinishBuilding();
