// XML index definitions as the client manages them: made, altered (never
// to another index type) and deleted in a definition transaction, read and
// listed; every change stamps the XML definitions as changed.
#include <cstdlib>

#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "schema/xml_columns.h"
#include "schema/xml_tag_names.h"
#include "vlm_dbxml.h"
#include "vlm_smserver.h"

namespace
{

using namespace xml;

VL_ERROR_CODE commit_and_touch(Server_Connection *conn)
{
  if (VL_ERROR_CODE status = commit(conn); status != 0)
    return status;
  return SM_xml_touch(conn->sm_server);
}

} // namespace

extern "C" {

VL_ERROR_CODE xmlindex_create(Server_Connection *conn, VL_XMLINDEXINFO *index)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  if (VL_ERROR_CODE status = validate_tags(conn, *index); status != 0)
    return fail(conn, status, false);
  if (VL_ERROR_CODE status = xmlindex_toWCHAR(conn, index); status != 0)
    return fail(conn, status, false);
  if (VL_ERROR_CODE status = DB_xmlindex_create(conn->dbms, index); status != 0)
    return fail(conn, status, true);
  return commit_and_touch(conn);
}

VL_ERROR_CODE xmlindex_alter(Server_Connection *conn, VL_XMLINDEXINFO *index)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  VL_XMLINDEXINFO stored{};
  VL_ERROR_CODE status = DB_xmlindex_get_info(conn->dbms, index->index_name, &stored);
  const int32_t stored_type = stored.index_type;
  DB_xmlindex_free_tags(&stored);
  if (status != 0)
    return fail(conn, status, true);
  if (index->index_type != stored_type)
    return fail(conn, kUnchangeable, false);
  if ((status = validate_tags(conn, *index)) != 0 || (status = xmlindex_toWCHAR(conn, index)) != 0)
    return fail(conn, status, false);
  if ((status = DB_xmlindex_alter(conn->dbms, index)) != 0)
    return fail(conn, status, true);
  return commit_and_touch(conn);
}

VL_ERROR_CODE xmlindex_delete(Server_Connection *conn, const char *name)
{
  if (VL_ERROR_CODE status = begin(conn); status != 0)
    return status;
  VL_XMLINDEXINFO stored{};
  VL_ERROR_CODE status = DB_xmlindex_get_info(conn->dbms, name, &stored);
  DB_xmlindex_free_tags(&stored);
  if (status == 0)
    status = DB_xmlindex_delete(conn->dbms, name);
  if (status != 0)
    return fail(conn, status, true);
  return commit_and_touch(conn);
}

VL_ERROR_CODE xmlindex_get_info(Server_Connection *conn, const char *name, VL_XMLINDEXINFO *index)
{
  const VL_ERROR_CODE status = DB_xmlindex_get_info(conn->dbms, name, index);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

VL_ERROR_CODE xmlindex_get_list(Server_Connection *conn, int32_t *count, VL_XMLINDEXINFO **indexes)
{
  *count = 0;
  *indexes = nullptr;
  const VL_ERROR_CODE status = DB_xmlindex_get_list(conn->dbms, count, indexes);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

void xmlindex_free_list(int32_t count, VL_XMLINDEXINFO *indexes)
{
  for (int32_t i = 0; indexes && i < count; ++i)
    DB_xmlindex_free_tags(&indexes[i]);
  std::free(indexes);
}

} // extern "C"
