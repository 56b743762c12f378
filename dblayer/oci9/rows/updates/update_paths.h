// The steps of an update by where clause: the plain table's UPDATE, and
// the rows with and without a feature or XML document of layer tables and
// tables with XML columns. Each gives 0, -1005 when it wrote no row, or a
// failure.
#pragma once

#include <stdint.h>

struct DB_STREAM;

int32_t S_update_table_rows(DB_STREAM *stream);
int32_t S_update_existing_features_xml(DB_STREAM *stream, const int16_t *indicators, int32_t shape);
int32_t S_update_non_existent_features(DB_STREAM *stream, const int16_t *indicators, int32_t shape,
                                       int32_t xml_column);
int32_t S_update_non_existent_xml(DB_STREAM *stream, const int16_t *indicators);
