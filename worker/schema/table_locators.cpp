// Locators attached to tables: each attachment is a metadata record of
// the table (class "VLM internal", property "Locator ID", the locator's
// id as its value), and the table's registration carries the locator flag
// while it has one.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "schema/definitions/hub_definitions.h"
#include "schema/locators.h"
#include "schema/registration_catalogue.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/spatial_references.h"
#include "vlm_dbinstance.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kEndOfScan = -4;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kNoLocator = -272;
constexpr int32_t kLocatorFlag = 0x100;
constexpr char kClass[] = "VLM internal";
constexpr char kProperty[] = "Locator ID";

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  return status;
}

// The registration's locator flag written and committed (unless the client
// holds a user transaction).
VL_ERROR_CODE write_flags(Server_Connection *conn, VL_REGINFO &registration)
{
  VL_ERROR_CODE status = registration_alter(conn->registry, &registration);
  if (status != 0 || conn->in_user_transaction)
    return status;
  if ((status = DB_trans_updt_commit(conn->dbms)) != 0) {
    failed(conn, status);
    DB_trans_updt_rollback(conn->dbms);
  }
  return status;
}

VL_ERROR_CODE check_owner(Server_Connection *conn, const VL_REGINFO &registration)
{
  char user[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user); status != 0)
    return failed(conn, status);
  if (strcasecmp(user, registration.owner) == 0 || DB_instance_user_is_vlm_admin(conn->dbms, user))
    return 0;
  return kInsufficientPermissions;
}

// The attachment records of the table: record ids and locator ids.
VL_ERROR_CODE attachments(Server_Connection *conn, const char *table, std::vector<int32_t> *records,
                          std::vector<int32_t> *locators)
{
  VL_METADATAINFO record{};
  VL_ERROR_CODE status = DB_metadata_first(conn->dbms, &record, nullptr, table);
  while (status == 0 || status == kInsufficientPermissions) {
    if (status == 0 && record.object_type == 1 && std::strcmp(record.class_name, kClass) == 0 &&
        std::strcmp(record.property, kProperty) == 0) {
      records->push_back(record.record_id);
      locators->push_back(static_cast<int32_t>(std::strtol(record.value, nullptr, 10)));
    }
    record = VL_METADATAINFO{};
    status = DB_metadata_next(conn->dbms, &record);
  }
  return status == kEndOfScan ? 0 : failed(conn, status);
}

} // namespace

extern "C" {

VL_ERROR_CODE table_add_locator(Server_Connection *conn, const char *table,
                                VL_LOCATORINFO *locator)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  if (VL_ERROR_CODE status = check_owner(conn, registration); status != 0)
    return status;
  if (locator->locator_id == 0) {
    if (VL_ERROR_CODE status = locator_create(conn, locator); status != 0)
      return status;
  } else {
    VL_LOCATORINFO stored{};
    const VL_ERROR_CODE status = locator_get_info_by_id(conn, locator->locator_id, &stored);
    std::free(stored.property_names);
    std::free(stored.property_values);
    if (status != 0)
      return status;
  }
  VL_METADATAINFO record{};
  std::memcpy(record.tag, "MtD", 4);
  std::snprintf(record.class_name, sizeof record.class_name, "%s", kClass);
  std::snprintf(record.property, sizeof record.property, "%s", kProperty);
  std::snprintf(record.value, sizeof record.value, "%d", locator->locator_id);
  if (VL_ERROR_CODE status = table_metadata_add(conn, table, 1, &record); status != 0)
    return failed(conn, status);
  if (registration.flags & kLocatorFlag)
    return 0;
  registration.flags |= kLocatorFlag;
  return write_flags(conn, registration);
}

VL_ERROR_CODE table_delete_locator(Server_Connection *conn, const char *table, int32_t id)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  if (!(registration.flags & kLocatorFlag))
    return kNoLocator;
  if (VL_ERROR_CODE status = check_owner(conn, registration); status != 0)
    return status;
  std::vector<int32_t> records, locators;
  if (VL_ERROR_CODE status = attachments(conn, table, &records, &locators); status != 0)
    return status;
  std::vector<int32_t> gone;
  for (size_t i = 0; i < records.size(); ++i)
    if (locators[i] == id)
      gone.push_back(records[i]);
  if (gone.empty())
    return kNoLocator;
  if (VL_ERROR_CODE status = table_metadata_remove(conn, table, static_cast<int32_t>(gone.size()),
                                                   gone.data());
      status != 0)
    return failed(conn, status);
  if (gone.size() < records.size())
    return 0;
  registration.flags &= ~kLocatorFlag;
  return write_flags(conn, registration);
}

VL_ERROR_CODE table_get_locator(Server_Connection *conn, const char *table, int32_t **ids,
                                int32_t *count)
{
  *ids = nullptr;
  *count = 0;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  if (!(registration.flags & kLocatorFlag))
    return kNoLocator;
  std::vector<int32_t> records, locators;
  if (VL_ERROR_CODE status = attachments(conn, table, &records, &locators); status != 0)
    return status;
  if (locators.empty())
    return 0;
  *ids = static_cast<int32_t *>(std::malloc(locators.size() * sizeof **ids));
  if (!*ids)
    return kNoMemory;
  std::memcpy(*ids, locators.data(), locators.size() * sizeof **ids);
  *count = static_cast<int32_t>(locators.size());
  return 0;
}

void table_free_locator_ids(int32_t *ids)
{
  std::free(ids);
}

} // extern "C"
