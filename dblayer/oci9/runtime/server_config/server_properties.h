// The properties of the server configuration table: their names, how each
// value is kept in VL_SERVERINFO, and their defaults.
#pragma once

#include <stdint.h>

#include <span>

#include "vlm_instance_records.h"

enum class PropertyKind {
  Number,    // num_prop_value as it stands
  Flag,      // 1 for any non-zero value
  Precision, // a number whose 0 stands for 32
  Temp,      // char_prop_value into tmp_path
  Logs,      // obsolete: any row sets log_path to "UNUSED"
};

struct ServerProperty {
  const char *name;
  PropertyKind kind;
  int32_t VL_SERVERINFO::*field; // null for the text properties
  int32_t default_value;
};

// Every property in the order a row's name is matched (the first whose name
// begins the row's name wins).
std::span<const ServerProperty> db_server_properties_read_order();
// The 39 properties a write stores, in writing order.
std::span<const ServerProperty *const> db_server_properties_write_order();
// The property of a name (exact, upper case), or null.
const ServerProperty *db_server_property(const char *name);

// Zeroes info and sets every default; tmp_path from VLMTMP, else "/tmp".
void db_server_config_defaults(VL_SERVERINFO *info);
// The property of a row named `name` (compared without case over the
// property's length), or null.
const ServerProperty *db_server_property_of_row(const char *name);
// Takes one row's values into info (a null number as 0). A TEMP row with a
// folder replaces tmp_path, with `threaded` only when the folder there is
// not usable.
void db_server_property_take(VL_SERVERINFO *info, const ServerProperty &property,
                             const char *char_value, int32_t number, bool number_null,
                             bool threaded);
