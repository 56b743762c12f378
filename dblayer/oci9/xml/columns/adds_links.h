// The XML columns of a table made multiversioned: its new adds table
// linked to each column's document table like the business table is.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Gives the registration's adds table, for each XML column, the index and
// the foreign key to the column's document ids; a failure takes back the
// links made before it and keeps its error. 0; -66; -51; the column
// cache's failure.
int32_t db_xml_link_adds_table(DB_INSTANCE *instance, const VL_REGINFO *registration);
