// The SQL text of an optimized Oracle Spatial rectangle, for fixtures that
// fill geometry columns.
#pragma once

#include <cstdint>
#include <string>

namespace vlmdb::test
{

// The square with its lower left corner at (x, y) and sides of `side`.
inline std::string sdo_box_sql(int32_t x, int32_t y, int32_t side = 50)
{
  return "MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
         "MDSYS.SDO_ORDINATE_ARRAY(" +
         std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(x + side) + ", " +
         std::to_string(y + side) + "))";
}

} // namespace vlmdb::test
