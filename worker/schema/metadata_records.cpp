// Metadata records of tables: added, altered and deleted by the table's
// owner (or the administrator), committed unless the client holds a user
// transaction, read by id and listed. A record belongs to
// the table its object name and owner name: records of other tables are
// never changed through a table's request.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/where_clause.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/spatial_references.h"
#include "vlm_dbcounts.h"
#include "vlm_dbinstance.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kEndOfScan = -4;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kTableMissing = -37;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNoMetadataTable = -266;
constexpr int32_t kTableObject = 1;

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  return status;
}

// A metadata write inside the update transaction, committed unless the
// client holds a user transaction; rolled back when it fails.
template <typename Write> VL_ERROR_CODE committed_write(Server_Connection *conn, Write write)
{
  if (!conn->in_user_transaction) {
    if (VL_ERROR_CODE status = DB_trans_updt_start(conn->dbms); status != 0)
      return failed(conn, status);
  }
  VL_ERROR_CODE status = write();
  if (conn->in_user_transaction)
    return status;
  if (status == 0 && (status = DB_trans_updt_commit(conn->dbms)) != 0)
    failed(conn, status);
  if (status != 0)
    DB_trans_updt_rollback(conn->dbms);
  return status;
}

// The table's registration when the current user owns it or is the
// administrator.
VL_ERROR_CODE owned_registration(Server_Connection *conn, const char *table,
                                 VL_REGINFO *registration)
{
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, registration)) {
    conn->error.vlm_error = status;
    return status;
  }
  char user[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user); status != 0)
    return failed(conn, status);
  if (std::strcmp(user, registration->owner) == 0 ||
      DB_instance_user_is_vlm_admin(conn->dbms, user))
    return 0;
  return kInsufficientPermissions;
}

bool belongs_to(const VL_METADATAINFO &record, const VL_REGINFO &registration)
{
  return record.object_type == kTableObject &&
         std::strcmp(record.object_name, registration.table_name) == 0 &&
         strcasecmp(record.object_owner, registration.owner) == 0;
}

// The records of a scan, rows the user may not read left out.
VL_ERROR_CODE scan(Server_Connection *conn, int32_t expected, const char *where,
                   const char *table, VL_METADATAINFO **list, int32_t *count)
{
  auto *records = static_cast<VL_METADATAINFO *>(
      std::calloc(static_cast<size_t>(expected), sizeof(VL_METADATAINFO)));
  if (!records)
    return kNoMemory;
  int32_t stored = 0;
  VL_METADATAINFO record{};
  VL_ERROR_CODE status = DB_metadata_first(conn->dbms, &record, where, table);
  while (status == 0 || status == kInsufficientPermissions) {
    if (status == 0 && stored < expected)
      records[stored++] = record;
    record = VL_METADATAINFO{};
    status = DB_metadata_next(conn->dbms, &record);
  }
  if (status != kEndOfScan) {
    std::free(records);
    return failed(conn, status);
  }
  *list = records;
  *count = stored;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_metadata_add(Server_Connection *conn, const char *table, int32_t count,
                                 VL_METADATAINFO *records)
{
  if (count < 0 || (count > 0 && !records))
    return kBadArgument;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, table, &registration); status != 0)
    return status;
  for (int32_t i = 0; i < count; ++i) {
    VL_METADATAINFO &record = records[i];
    record.record_id =
        static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_METADATA_ID));
    if (record.record_id < 1)
      return kFailed;
    std::memcpy(record.object_name, registration.table_name, sizeof record.object_name);
    std::memcpy(record.object_owner, registration.owner, sizeof record.object_owner);
    std::memcpy(record.object_database, registration.database, sizeof record.object_database);
    record.object_type = kTableObject;
    record.date_modified = static_cast<uint32_t>(std::time(nullptr));
  }
  const VL_ERROR_CODE status =
      committed_write(conn, [&] { return DB_sp_metadata_def_insert(conn->dbms, records, count); });
  return status == kTableMissing ? kNoMetadataTable : status;
}

VL_ERROR_CODE table_metadata_alter(Server_Connection *conn, const char *table, int32_t count,
                                   VL_METADATAINFO *records)
{
  if (count < 0 || (count > 0 && !records))
    return kBadArgument;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, table, &registration); status != 0)
    return status;
  return committed_write(conn, [&] {
    for (int32_t i = 0; i < count; ++i) {
      VL_METADATAINFO stored{};
      if (VL_ERROR_CODE status =
              DB_metadata_get_info_by_id(conn->dbms, records[i].record_id, &stored))
        return failed(conn, status);
      if (!belongs_to(stored, registration))
        continue;
      std::memcpy(stored.class_name, records[i].class_name, sizeof stored.class_name);
      std::memcpy(stored.property, records[i].property, sizeof stored.property);
      std::memcpy(stored.value, records[i].value, sizeof stored.value);
      std::memcpy(stored.description, records[i].description, sizeof stored.description);
      stored.date_modified = static_cast<uint32_t>(std::time(nullptr));
      if (VL_ERROR_CODE status = DB_sp_metadata_def_update(conn->dbms, &stored); status != 0)
        return status == kInsufficientPermissions ? status : kDbmsError;
    }
    return VL_ERROR_CODE{0};
  });
}

VL_ERROR_CODE table_metadata_remove(Server_Connection *conn, const char *table, int32_t count,
                                    const int32_t *ids)
{
  if (count < 0 || (count > 0 && !ids))
    return kBadArgument;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, table, &registration); status != 0)
    return status;
  // Only the table's own records go, whatever ids were sent.
  std::vector<int32_t> own;
  for (int32_t i = 0; i < count; ++i) {
    VL_METADATAINFO stored{};
    const VL_ERROR_CODE status = DB_metadata_get_info_by_id(conn->dbms, ids[i], &stored);
    if (status == 0 && belongs_to(stored, registration))
      own.push_back(ids[i]);
    else if (status != 0 && status != -267)
      return failed(conn, status);
  }
  if (own.empty())
    return 0;
  return committed_write(conn, [&] {
    return DB_sp_metadata_def_delete(conn->dbms, static_cast<int32_t>(own.size()), own.data());
  });
}

VL_ERROR_CODE table_metadata_remove_where(Server_Connection *conn, const char *table,
                                          const char *where)
{
  if (!db_is_one_clause(where ? where : ""))
    return kBadArgument;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = owned_registration(conn, table, &registration); status != 0)
    return status;
  return committed_write(
      conn, [&] { return DB_sp_metadata_def_delete_by_where(conn->dbms, &registration, where); });
}

VL_ERROR_CODE table_metadata_get_list(Server_Connection *conn, const char *table,
                                      VL_METADATAINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  int32_t expected = 0;
  if (VL_ERROR_CODE status = DB_instance_get_metadata_count_by_table(conn->dbms, table, &expected))
    return failed(conn, status);
  return expected < 1 ? 0 : scan(conn, expected, nullptr, table, list, count);
}

VL_ERROR_CODE metadata_get_by_id(Server_Connection *conn, int32_t id, VL_METADATAINFO *record)
{
  const VL_ERROR_CODE status = DB_metadata_get_info_by_id(conn->dbms, id, record);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE metadata_get_list(Server_Connection *conn, const char *where, VL_METADATAINFO **list,
                                int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (!db_is_one_clause(where ? where : ""))
    return kBadArgument;
  int32_t expected = 0;
  if (VL_ERROR_CODE status = DB_instance_get_metadata_count(conn->dbms, where, &expected))
    return failed(conn, status);
  return expected < 1 ? 0 : scan(conn, expected, where, nullptr, list, count);
}

void metadata_free_list(int32_t, VL_METADATAINFO *list)
{
  std::free(list);
}

} // extern "C"
