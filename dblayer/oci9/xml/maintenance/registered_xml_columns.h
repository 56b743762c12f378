// The XML columns of a registered table, as the XML column cache lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "vlm_reginfo.h"

struct RegisteredXmlColumn {
  int32_t column_id = 0;
  std::string name; // the business table's column
};

// The table's XML columns in the cache's order, each name checked as a
// plain identifier. 0; -66 for a name that is none; the cache's failure.
int32_t db_registered_xml_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  std::vector<RegisteredXmlColumn> *columns);
