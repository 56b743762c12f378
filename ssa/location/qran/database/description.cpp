#include "database/description.h"

#include "container/container_format.h"

#include <cstring>

_QRANDatabaseDescription ReadDescriptionRecord(const uint8_t *bytes)
{
  auto i32 = [&](int32_t at) { return static_cast<int32_t>(ReadU32(bytes + at)); };
  _QRANDatabaseDescription d;
  d.left = i32(0);
  d.top = i32(4);
  d.right = i32(8);
  d.bottom = i32(12);
  std::memcpy(d.text, bytes + 16, sizeof d.text - 1);
  d.database_type = i32(144);
  d.state = i32(148);
  d.county = i32(152);
  d.capital_x = i32(156);
  d.capital_y = i32(160);
  d.populated_x = i32(164);
  d.populated_y = i32(168);
  d.max_points = i32(172);
  d.flags = i32(176);
  d.x_divisions = bytes[184];
  d.y_divisions = bytes[185];
  d.shift = bytes[186];
  d.coordsys = i32(192);
  return d;
}
