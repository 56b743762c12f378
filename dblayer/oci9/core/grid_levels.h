// The levels of a layer's grid spatial index and the size of the VARNUM
// slots its cell numbers are bound and defined in (layers/grid/grid_cells.h
// numbers the cells).
#pragma once

#include <stdint.h>

constexpr int32_t DB_GRID_LEVELS = 3;
constexpr int32_t DB_VARNUM_SLOT_SIZE = 24;
