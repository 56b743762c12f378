// The entity filter of a layer query: where-clause terms that keep only
// the shape kinds the query asks for.
#pragma once

#include <stdint.h>

#include <string>

struct DB_STREAM;

// The terms of a shape-kind mask (0x2 points, 0x4 lines, 0x8 simple lines,
// 0x10 areas; 0x40000 adds each kind's multipart code) over the entity
// column, joined by OR; empty when the mask asks for no kind.
std::string db_get_entity_column_string(int32_t mask, const char *column);
// Adds the entity filter of the stream's query to its where clause and
// gives its terms in text. The stream takes the first layer of the
// query's tables when it has none (-20 when there is none). 0; -12; the
// storage-kind look-up's failure.
int32_t db_get_entity_type_string(DB_STREAM *stream, std::string &text);
