// The select list of a layer query and its items.
#pragma once

#include <stdint.h>

#include <string>

#include "query/layer_query/layer_query.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"

struct DB_INSTANCE;

// Builds "SELECT <items>" for the columns over the construct's tables into
// select: the log file's hint, each column as its table, layer and version
// state want it, then the hidden columns, the row-locking and auto-log
// row-id columns, the feature-join select under plan 2; the last ", "
// ends as a blank. Sets *shapes_selected, the stream's query plan and the
// query's shape flags. 0; -12; -42 for a column that is no name; -144 for
// a VL_ROW_ID without its layer; -196; the look-ups' failures.
int32_t db_build_select_list(DB_STREAM *stream, int32_t count, char *const *columns,
                             const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                             const DB_QUERY_LOG *log, const VL_LAYERINFO *external_layer,
                             std::string &select, int32_t *shapes_selected);

// " <qualifier>.<column>, " for a feature-table column name (a column that
// begins one of FID, AREA, LEN, ENTITY, POINTS, NUMOFPTS, SP_FID, GX, GY),
// " <qualifier>.*, " for "*", else " <column>, "; the qualifier is the
// alias when given, else the table as owner.table.
void db_add_table_select_item(DB_INSTANCE *instance, const char *table, const char *column,
                              const char *user, const char *alias, std::string &select);
// The item of an SDO_TOPO_GEOMETRY layer's table, aliased tg: its spatial
// column read through get_geometry().
void db_add_object_select_item(const DB_STREAM *stream, const char *column, std::string &select);
// The column as a versioned read names it: the alias of the versioned
// table it belongs to and the column; VL_ROW_ID the first versioned
// table's row id (the spatial column, or the registration's row-id column
// of an external layer).
std::string db_qualify_versioned_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                        const char *column, const char *user,
                                        const StateFilter *filter, int32_t table_count,
                                        const VL_LAYERINFO *layer, const VL_REGINFO *registration);
// 1 when table and column begin with the layer's table and spatial column.
int32_t db_is_layer_spatial_column(const DB_STREAM *stream, const char *table, const char *column);
// The position of the last item that names a feature-table column through
// the spatial column (the feature table's alias), or -1.
int32_t db_mark_feature_column_item(DB_STREAM *stream, char *const *columns, int32_t count);
