// The one global game record.
#include "core/game_state.h"

GameStateRecord GameState;

void ResetGameState() { GameState = GameStateRecord{}; }
