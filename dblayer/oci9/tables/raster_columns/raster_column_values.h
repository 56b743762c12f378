// The values a raster column row is written with, as binds: the same for
// the package blocks and the plain statements. Empty texts are NULL, the
// database name is always NULL, the srid is NULL without a spatial
// reference.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/package_call.h"
#include "vlm_raster_records.h"

struct RasterColumnValues {
  int32_t id = 0;
  char description[65] = "";
  char database[2] = "";
  char owner[33] = "";
  char table[161] = "";
  char column[33] = "";
  int32_t cdate = 0;
  char keyword[33] = "";
  int32_t minimum_id = 0;
  int32_t base_id = 0;
  int32_t mask = 0;
  int32_t srid = 0;
  int16_t description_null = 0;
  int16_t database_null = -1;
  int16_t keyword_null = 0;
  int16_t srid_null = 0;

  // srid 0 means no spatial reference.
  RasterColumnValues(const VL_RASCOLINFO &record, int32_t cdate, int32_t srid);
  RasterColumnValues(const RasterColumnValues &) = delete;
  RasterColumnValues &operator=(const RasterColumnValues &) = delete;

  // The twelve binds of an insert, in column order.
  std::vector<DB_PACKAGE_BIND> insert_binds();
  // The binds of an update: id, description, keyword, minimum id, mask.
  std::vector<DB_PACKAGE_BIND> update_binds();
};
