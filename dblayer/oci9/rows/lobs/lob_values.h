// LOB values of inserted rows: the INSERT binds empty locators and returns
// the new row's ROWID; the row's locators are then selected FOR UPDATE by
// that ROWID and the values written into them. The CAD data of an SDO
// layer's shapes takes the same road through its companion column
// "VL_ANNO_CAD_DATA".
#pragma once

#include <stdint.h>

struct DB_SDA;
struct DB_STREAM;

// Binds the companion columns on the statement that writes the row (the
// insert's or the update's): "VL_ANNO_CAD_DATA" as an empty locator,
// "VL_ANNO_TEXT" (annotation layers) from its slot. 0; -51 (recorded, the
// statement released).
int32_t S_sqltype_bind_anno_columns(DB_STREAM *stream, DB_SDA *statement);
// The CAD value of the current row: the first 8 bytes of the shape's
// compressed buffer, then its annotation/CAD tail, in a buffer of the
// stream's. 0; -12.
int32_t db_build_cad_value(DB_STREAM *stream, const unsigned char **data, int32_t *length);
// Selects the locators of the row the INSERT wrote (rows: 1, or 0 when it
// wrote none), for its non-NULL LOB
// columns: *found 0 when there is none. 0; -12; -22 when the row is not
// found by its ROWID; -51 (recorded, the selection released).
int32_t db_LOB_get_attr_descriptors(DB_STREAM *stream, int32_t rows, int32_t *found);
// Writes the row's non-NULL LOB values (and the CAD value) into its
// locators: CLOB as UTF-16, NCLOB as UTF-16 of the national form, BLOB and
// the CAD value as bytes. 0; the failures above; -51 for a failed write
// (recorded, the write statement released).
int32_t S_insert_attr_LOBS(DB_STREAM *stream, void *const *values);
