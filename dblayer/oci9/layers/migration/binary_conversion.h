// LONG RAW values converted in place to BLOB (direction 1) or back (any
// other direction): the columns of a table and of its adds table, and the
// points column of a layer's feature table. Commits run inside (every
// commit interval of rows and at the end of each column and table), so a
// failure leaves what was converted before it converted; no failure loses
// a value (a column's copy is kept in its conversion table when the column
// has already been dropped, the old feature table stays until its rows
// are all in the new one).
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// "No columns found for binary conversion (LOB/LONGRAW)"
constexpr int32_t DB_NO_BINARY_COLUMNS = -308;

// The business table's columns of the direction's source type, the adds
// table's of a versioned registration (flag 0x8), and the feature table
// when the layer's storage kind is the direction's source kind; the
// multiversion view the registration names dropped first and made again
// at the end.
// *new_storage gets the kind the layer then has (0x10000000 BLOB,
// 0x01000000 binary); the flags tell whether a business-table column and
// the feature table were converted. 0; -308 when nothing was converted;
// -196; -12; -51 (recorded); the view's failure.
int32_t DB_convert_binary_layer(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t direction,
                                int32_t *new_storage, const VL_REGINFO *registration,
                                int32_t *columns_converted, int32_t *features_converted);
// The registration's table and adds table as above, without the -308 rule.
int32_t DB_convert_binary_table(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                int32_t direction);

// Converts each column of owner.table whose Oracle type code is
// `type_code` (24 LONG RAW to BLOB, 113 BLOB to LONG RAW); *converted set
// when one was. 0; the first failure.
int32_t db_convert_binary_table(DB_INSTANCE *instance, const char *owner, const char *table,
                                int32_t type_code, int32_t commit_interval, int32_t *converted);
// One column through its conversion table, "<table>__BC" or, for table
// names of 26 characters or more, "_ATTR_BIN_CONV_TBL_", in the owner's
// schema. 0; -51 (recorded) and other failures.
int32_t db_convert_binary_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                 const char *column, int32_t type_code, int32_t commit_interval);
// The conversion table's unqualified name for a table's column.
std::string db_binary_conversion_table(const char *table);

// The layer's feature table rebuilt as "F<id>__BC" with the other points
// type, its rows copied, then renamed to "F<id>" with its indexes and
// grants. 0; -196 for a source kind that is neither; -87; -51 (recorded).
int32_t db_convert_binary_features(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                   int32_t source_kind, int32_t commit_interval);
