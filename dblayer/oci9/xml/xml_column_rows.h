// Changes of an XML column's catalogue row (VLM.vlm_xml_columns) through
// vlm.xml_util, inside the caller's transaction.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Draws the column's id from VLM.XML_COLUMN_ID_GENERATOR into *column_id
// and inserts its row (an empty keyword is NULL). 0; -25 another owner's
// table; -51 (recorded).
int32_t S_xml_columns_def_insert(DB_INSTANCE *instance, int32_t registration_id,
                                 const char *column_name, int32_t *column_id, int32_t minimum_id,
                                 const char *keyword, int32_t flags);
// Sets the row's index (index_id above 0, else none), its minimum id (kept
// when -1), its keyword (kept when null or empty) and its flags (kept when -1). 0;
// -343 no such column; -25 another owner's table; -51 (recorded).
int32_t S_xml_columns_def_update(DB_INSTANCE *instance, int32_t column_id, int32_t index_id,
                                 int32_t minimum_id, const char *keyword, int32_t flags);
// Deletes the row. 0; -343 no such column; -25 another owner's table; -51.
int32_t S_xml_columns_def_delete(DB_INSTANCE *instance, int32_t column_id);
