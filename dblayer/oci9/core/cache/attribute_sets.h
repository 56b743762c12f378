// The attribute pool: buffers into which the fixed-size attribute columns
// of a query are laid out side by side. A set is lent to one holder at a
// time, taken only when it is at least as large as the holder asks for,
// and freed with the cursor cache.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

struct AttributeBufferSet;

// The bytes a stream's attribute sets take: its attribute_bytes setting,
// or 4 MiB when it sets none.
int32_t db_attribute_set_bytes(int32_t attribute_bytes);
// The first free set of at least `bytes` (an empty head is filled with
// them), else a new one appended; marked in use. 0 with *set; -12.
int32_t db_buffer_take_attribute_set(DB_INSTANCE *instance, int32_t bytes,
                                     AttributeBufferSet **set);
// Marks the set free again; a set no longer in the pool (the connection
// closed) is left alone.
void db_buffer_give_back_attribute_set(DB_INSTANCE *instance, AttributeBufferSet *set);
// Takes the set again when it is in the pool and free: true (marked in
// use); false when another holder has it or it is gone.
bool db_buffer_retake_attribute_set(DB_INSTANCE *instance, AttributeBufferSet *set);
