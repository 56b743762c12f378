// The text of a stream's INSERT statement.
#pragma once

#include <stdint.h>

#include <string>

// What the INSERT writes.
struct DB_INSERT_TEXT_PARTS {
  const char *table;           // as the caller named it, or the owner-qualified adds table
  const char *alias;           // the business table's name over an adds table; null none
  int16_t column_count;        // the given columns
  const char *const *columns;  // their names
  const int32_t *oracle_types; // per column, from the table description; null none
  int32_t companion_count;     // 0, 1 ("VL_ANNO_CAD_DATA") or 2 (and "VL_ANNO_TEXT")
  bool under_state;            // adds the state id column and ":s1"
  int32_t sdo_column;          // the layer's SDO geometry column; -1 none
  bool points_only;            // the SDO layer admits points only
};

// The text and what it decided.
struct DB_INSERT_TEXT {
  std::string sql;
  int32_t long_raw_bind = -1; // the bind number of the LONG RAW column; -1 none
  bool point_form = false;    // the SDO constructor takes ":point"
  bool returns_rowid = false; // ends in " RETURNING ROWID INTO :row_id"
};

// Builds the INSERT: the columns in their order but the LONG RAW column (at
// most one), the companions, the state id, then the LONG RAW column, which
// is also bound last; the values ":a1", ":a2"... with the SDO geometry
// constructor at the SDO column's place and ":s1" for the state id. A LOB
// column or companions make it return the new row's ROWID.
DB_INSERT_TEXT db_build_insert_sql(const DB_INSERT_TEXT_PARTS &parts);
