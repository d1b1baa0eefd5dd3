// Choosing the slot for the new stage and writing it.
#pragma once

void EnterEditSlot();
void WriteNewStage();
