// The statement that empties geometries of chosen shape kinds, without SQL.
#pragma once

#include <array>
#include <stdint.h>
#include <string>

// Twelve gtypes each for points, lines and areas.
constexpr int32_t DB_SDO_NULL_GTYPE_SLOTS = 36;

// The gtypes of the kinds in the mask (2 point, 4 or 8 line, 0x10 area),
// in that order, the remaining slots 0.
std::array<int32_t, DB_SDO_NULL_GTYPE_SLOTS> db_sqltype_null_gtypes(int32_t shape_types);
// The UPDATE of placeholders :0 to :35, with the rows of no gtype too when
// the mask has the nil bit 1. The names are checked by the caller.
std::string db_sqltype_null_shapes_sql(const char *table, const char *column, int32_t shape_types);
