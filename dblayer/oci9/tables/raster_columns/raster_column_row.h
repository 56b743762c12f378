// One row of RASTER_COLUMNS joined with its spatial reference, as every
// read of raster column definitions selects it: the select list, the
// fetch buffer its twenty columns are defined onto, and the move of a
// fetched row into a record.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_raster_records.h"

// The bytes of a spatial reference's text, its terminator included.
constexpr int32_t DB_SRTEXT_SIZE = 1024;

// The select list; "FROM RASTER_COLUMNS rc, SPATIAL_REFERENCES sr" follows.
constexpr const char *DB_RASTER_COLUMN_SELECT =
    "SELECT rastercolumn_id, rc.description, database_name, owner, table_name, raster_column, "
    "cdate, config_keyword, minimum_id, base_rastercolumn_id, rastercolumn_mask, falsex, falsey, "
    "xyunits, falsez, zunits, falsem, munits, srtext, rc.srid";

// The fetched columns. Texts have room for one character more than their
// column holds, so a value is never cut by the fetch; the move into the
// record cuts it to the record's field.
struct RasterColumnRow {
  int32_t id;
  char description[67];
  char database[34];
  char owner[34];
  char table[162];
  char column[34];
  int32_t cdate;
  char keyword[34];
  int32_t minimum_id;
  int32_t base_id;
  int32_t mask;
  double reference[7]; // false x, false y, xy units, false z, z units, false m, m units
  char srtext[DB_SRTEXT_SIZE + 1];
  int32_t srid;
  int16_t description_null;
  int16_t database_null;
  int16_t keyword_null;
  int16_t minimum_id_null;
  int16_t srtext_null; // no spatial reference row joined
  int16_t srid_null;
};

// A record read from a row, with a coordinate reference of its own so that
// the spatial reference is kept whatever the caller's record asks for.
struct RasterColumnRead {
  VL_RASCOLINFO record{};
  VL_COORDREF coordref{};
  char text[DB_SRTEXT_SIZE] = "";
  RasterColumnRead()
  {
    coordref.text = text;
    record.coordref = &coordref;
  }
  RasterColumnRead(const RasterColumnRead &) = delete;
  RasterColumnRead &operator=(const RasterColumnRead &) = delete;
};

// Defines the twenty columns onto the row; the statement layer's status.
int32_t db_raster_column_row_define(DB_SDA *statement, RasterColumnRow *row);
// Moves the fetched row into the record: the NULL rules, then the spatial
// reference into the record's coordinate reference when both exist and it
// has a text buffer; otherwise the record's coordref becomes NULL.
void db_raster_column_row_copy(const RasterColumnRow &row, VL_RASCOLINFO *record);
// Copies a read record to a caller's record, whose tag stays: the
// caller's coordref keeps its place and receives the spatial reference when both have one and it
// has a text buffer; otherwise the caller's coordref becomes NULL.
void db_raster_column_record_copy(const VL_RASCOLINFO &from, VL_RASCOLINFO *to);
// What a read puts into a caller's coordinate reference: the false origins
// and units, the srid and the text (into the buffer `to` points at).
void db_raster_column_reference_copy(const VL_COORDREF &from, VL_COORDREF *to);
