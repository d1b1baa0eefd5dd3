// Hint playback.
#pragma once

// Plays the next recorded step of the current stage's solution.
void PlayHintStep();
