// The checks of table, sequence and user names that go into SQL text.
#pragma once

#include <cstring>
#include <string>

#include "core/names/object_names.h"
#include "vlm_dbnames.h"

// The longest identifier the DBMS holds: a longer name names no object.
constexpr int32_t DB_IDENTIFIER_MAX = 30;

// True for a plain identifier the DBMS holds.
inline bool db_is_dbms_identifier(const char *name)
{
  return db_is_plain_identifier(name, DB_IDENTIFIER_MAX + 1);
}

// True for "name" or "owner.name" of plain identifiers, each part shorter
// than the given sizes; false for null.
inline bool db_is_plain_object_name(const char *name, int32_t owner_size = DB_IDENTIFIER_MAX + 1,
                                    int32_t name_size = DB_IDENTIFIER_MAX + 1)
{
  const char *dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (!dot)
    return db_is_plain_identifier(name, name_size);
  const std::string owner(name, dot);
  return db_is_plain_identifier(owner.c_str(), owner_size) &&
         db_is_plain_identifier(dot + 1, name_size);
}

// True for the object of a GRANT or REVOKE: "name" or "owner.name" of
// plain identifiers of at most 30 characters each.
inline bool db_is_grant_object_name(const char *name)
{
  return db_is_plain_object_name(name);
}

// True for a grantee of a GRANT or REVOKE: a user, a role or PUBLIC.
inline bool db_is_grantee_name(const char *name)
{
  return db_is_dbms_identifier(name);
}
