#include "schema/xml/xml_steps.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dbinstance.h"
#include "vlm_dbms.h"
#include "vlm_dbtrans.h"
#include "vlm_dbxml.h"
#include "xml/xpath/xpath_tag_path.h"

namespace xml
{

namespace
{

bool same_text(const char *a, const char *b)
{
  return DB_dbms_is_case_sensitive() ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

uint16_t unit_at(const char *field, size_t i)
{
  uint16_t unit = 0;
  std::memcpy(&unit, field + 2 * i, sizeof unit);
  return unit;
}

uint16_t folded(uint16_t unit)
{
  return unit >= 'a' && unit <= 'z' ? static_cast<uint16_t>(unit - 'a' + 'A') : unit;
}

bool same_wide_name(const char *a, const char *b)
{
  const bool exact = DB_dbms_is_case_sensitive();
  constexpr size_t kUnits = sizeof(VL_XMLTAGINFO::tag_name) / 2;
  for (size_t i = 0; i < kUnits; ++i) {
    const uint16_t x = unit_at(a, i), y = unit_at(b, i);
    if (exact ? x != y : folded(x) != folded(y))
      return false;
    if (x == 0)
      return true;
  }
  return true;
}

bool same_tag(const VL_XMLTAGINFO &a, const VL_XMLTAGINFO &b)
{
  return a.data_type == b.data_type && a.alias == b.alias &&
         std::strncmp(a.description, b.description, sizeof a.description) == 0 &&
         a.is_excluded == b.is_excluded;
}

} // namespace

VL_ERROR_CODE begin(Server_Connection *conn)
{
  const VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

VL_ERROR_CODE commit(Server_Connection *conn)
{
  const VL_ERROR_CODE status = DB_trans_def_commit(conn->dbms);
  return status == 0 ? 0 : fail(conn, status, true);
}

VL_ERROR_CODE fail(Server_Connection *conn, VL_ERROR_CODE status, bool copy)
{
  if (copy) {
    schema_copy_dbms_error(conn);
    if (conn->error.vlm_error == 0)
      conn->error.vlm_error = status;
  }
  DB_trans_updt_rollback(conn->dbms);
  return status;
}

VL_ERROR_CODE owned_registration(Server_Connection *conn, const char *table,
                                 VL_REGINFO *registration)
{
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, registration)) {
    schema_copy_dbms_error(conn);
    conn->error.vlm_error = status;
    return status;
  }
  char user[SV_NAME_SIZE] = "", database[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user); status != 0)
    return status;
  if (!same_text(user, registration->owner))
    return kNotOwner;
  if (VL_ERROR_CODE status = DB_database_get_current(conn->dbms, database); status != 0)
    return status;
  return std::strcmp(database, registration->database) == 0 ? 0 : kWrongDatabase;
}

VL_ERROR_CODE validate_tags(Server_Connection *conn, const VL_XMLINDEXINFO &index)
{
  for (int32_t i = 0; i < index.num_tags; ++i) {
    if (VL_ERROR_CODE status = DB_xpath_validate_tag(conn->dbms, index.tags[i].tag_name)) {
      schema_copy_dbms_error(conn);
      return status;
    }
  }
  return 0;
}

bool same_definition(const VL_XMLINDEXINFO &given, const VL_XMLINDEXINFO &stored)
{
  if (!same_text(given.owner, stored.owner) || !same_text(given.index_name, stored.index_name) ||
      given.index_type != stored.index_type || given.num_tags != stored.num_tags)
    return false;
  const int32_t count = given.num_tags;
  for (int32_t i = 0; i < count; ++i) {
    const VL_XMLTAGINFO &tag = given.tags[i];
    bool found = false;
    // The search starts at the same position and wraps around.
    for (int32_t k = 0; k < count && !found; ++k) {
      const VL_XMLTAGINFO &other = stored.tags[(i + k) % count];
      if (same_wide_name(tag.tag_name, other.tag_name)) {
        if (!same_tag(tag, other))
          return false;
        found = true;
      }
    }
    if (!found)
      return false;
  }
  return true;
}

VL_ERROR_CODE detach_index(Server_Connection *conn, const VL_XMLCOLUMNINFO &column)
{
  VL_ERROR_CODE result = DB_xml_delete_index_table(conn->dbms, column.column_id);
  if (result == -37)
    result = 0;
  if (result != 0)
    schema_copy_dbms_error(conn);
  if (column.index && column.index->index_type != VL_XML_INDEX_TEMPLATE) {
    char name[80] = "";
    index_name(*column.index, name, sizeof name);
    if (VL_ERROR_CODE status = DB_xmlindex_delete(conn->dbms, name); status != 0 && result == 0) {
      schema_copy_dbms_error(conn);
      result = status;
    }
  }
  if (result != 0 && conn->error.vlm_error == 0)
    conn->error.vlm_error = result;
  return result;
}

void index_name(const VL_XMLINDEXINFO &index, char *name, size_t size)
{
  if (index.owner[0] != '\0')
    std::snprintf(name, size, "%.*s.%.*s", static_cast<int>(sizeof index.owner), index.owner,
                  static_cast<int>(sizeof index.index_name), index.index_name);
  else
    std::snprintf(name, size, "%.*s", static_cast<int>(sizeof index.index_name),
                  index.index_name);
}

} // namespace xml
