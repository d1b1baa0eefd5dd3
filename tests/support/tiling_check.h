// Whether a tiling a search reports really covers the free cells, from the catalogue.
#pragma once

#include <vector>

#include "author/solver.h"

// Every free cell covered once, nothing else covered.
bool TilingCovers(const std::vector<SolverPlacement>& tiling, const FreeRows& free);
