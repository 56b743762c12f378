// The description record of a street database (internal file
// "Description", 296 bytes): its bounds, places, codes, grid and
// coordinate system.
#ifndef QRAN_DATABASE_DESCRIPTION_H
#define QRAN_DATABASE_DESCRIPTION_H

#include <cstdint>

constexpr int32_t kDescriptionSize = 296;
constexpr int32_t kDefaultCoordsys = 4267;

struct _QRANDatabaseDescription {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  char text[128] = {};
  int32_t database_type = 0;
  int32_t state = 0;
  int32_t county = 0;
  int32_t capital_x = 0, capital_y = 0;
  int32_t populated_x = 0, populated_y = 0;
  int32_t max_points = 0;
  int32_t flags = 0;
  uint8_t x_divisions = 0, y_divisions = 0, shift = 0;
  int32_t coordsys = 0;
};

// The record from its 296 bytes; the text is kept terminated.
_QRANDatabaseDescription ReadDescriptionRecord(const uint8_t *bytes);

#endif
