// The attribute defines of a cached search cursor: the columns of the
// statement that reads a search's attribute rows defined in a pooled
// attribute set, and re-attached to the stream's fetch when the cursor is
// reused (the state they keep, with the cursor: core/cache/attribute_defines.h).
#pragma once

#include <stdint.h>

#include "core/cache/attribute_defines.h"

struct DB_STREAM;

// Whether the stream's attribute columns can be kept defined: every one
// laid out in the attribute buffer (no LOB, LONG, LONG RAW or object).
bool db_cache_attr_defines_keepable(const DB_STREAM *stream);
// Defines the attribute columns of the stream's statement (a cached
// cursor's, newly prepared) in an attribute set of the pool: the columns
// side by side, each a multiple of 8 bytes a row, as many rows as the set
// holds within the stream's array size. The fetch arrays point into the
// state. 0; -12; -51 (a failed define, the statement freed).
int32_t db_cache_init_attr_array(DB_STREAM *stream, AttributeDefines &defines);
// Re-attaches the state kept with a reused statement: the set taken again
// when free, else a new one with every column laid out and defined anew; a
// select list that differs from the state's is defined anew too. 0; -12;
// -51.
int32_t db_cache_set_attr_handle(DB_STREAM *stream, AttributeDefines &defines);
// Detaches the stream's fetch arrays from the state (they point into it).
void db_cache_detach_attr_arrays(DB_STREAM *stream);
