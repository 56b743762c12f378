// The columns that travel with a layer query's shapes: the shape's AREA
// and LEN pseudo-columns and the row-id, CAD and annotation text columns
// recognised in the user's select list.
#pragma once

#include <stdint.h>

#include "core/stream/parts/feature_columns.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

struct DB_INSTANCE;
struct DB_STREAM;

// Positions unknown, nothing hidden: the state of a new query.
void db_feature_columns_reset(DB_FEATURE_COLUMNS *columns);

// 1 when the select-list column names the expected column: unqualified by
// its whole name (case ignored); qualified by a table (the expected table,
// or the alias when one is given) whose parts begin with the expected
// texts, compared without case, or case-sensitively when it also names an
// owner. Else 0.
int32_t db_column_name_matches(DB_INSTANCE *instance, const char *column, const char *owner,
                               const char *table, const char *alias, const char *expected);
// 1 when the select-list column at position is the AREA or LEN
// pseudo-column of the layer's shape (given, else the stream's layer), else
// 0; records the position of the CAD data, annotation text and row-id
// columns (the registration's, or VL_SDO_ROWID of a registered view).
int32_t db_note_special_select_column(DB_STREAM *stream, const char *column, int32_t position,
                                      const VL_REGINFO *registration, const VL_LAYERINFO *layer,
                                      const char *alias);

// Whether the stream layer's shapes carry CAD data and annotation text,
// counted as hidden columns of a cursor that reads them.
void db_note_anno_cad_columns(DB_STREAM *stream, int32_t *cad, int32_t *text);
