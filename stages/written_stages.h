// Which stages in memory were written in the editor since the stage file was last
// opened or saved: work that only a save keeps.
#pragma once

#include <cstdint>

// Remembers that the editor wrote stage s (0..29).
void MarkStageWritten(std::int32_t s);
// The stages in memory are a file's again: after a successful open, load or save.
void ForgetWrittenStages();
// Bit s set for each stage written and not yet saved; 0 when nothing would be lost.
std::uint32_t WrittenStages();
