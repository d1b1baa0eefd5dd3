// The editor's unsaved stages: set by a slot write, cleared by an open or a save.
#include "stages/written_stages.h"

#include "core/game_state.h"

namespace {

std::uint32_t written = 0;

}  // namespace

void MarkStageWritten(std::int32_t s) {
    if (s >= 0 && s < kStageCount) written |= std::uint32_t{1} << s;
}

void ForgetWrittenStages() { written = 0; }

std::uint32_t WrittenStages() { return written; }
