// The check of a table or sequence name that goes into SQL text.
#pragma once

#include <cstring>
#include <string>

#include "core/names/object_names.h"
#include "vlm_dbnames.h"

// True for "name" or "owner.name" of plain identifiers.
inline bool db_is_plain_object_name(const char *name)
{
  const char *dot = std::strchr(name, '.');
  if (!dot)
    return db_is_plain_identifier(name, DB_TABLE_NAME_SIZE);
  const std::string owner(name, dot);
  return db_is_plain_identifier(owner.c_str(), DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(dot + 1, DB_TABLE_NAME_SIZE);
}
