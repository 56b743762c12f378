// The database environment: table questions, qualified names,
// transactions and query engines over the client library, on the
// connection of the engine instance.
#include "Src/component.h"
#include "TableACG/stream_information.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_property.h"
#include "vlm_database_api.h"
#include "vlm_registration_api.h"
#include "vlm_table_api.h"
#include "vlm_table_index_api.h"

#include <cstring>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/TableACG/VlmDBEnv";

struct VlmDBEnv {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[1]; // IDBEnv
  VL_CONNECTION *Connection;
  StreamInformation StreamInfo;
  char Keyword[256];
  void *spare;
};

struct DBEnvClass {
  using Object = VlmDBEnv;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_IDBEnv;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

VlmDBEnv *self_of(IDBEnv *environment)
{
  return Component<DBEnvClass>::from<0>(environment);
}

int32_t take_connection(VlmDBEnv *self, LE_INSTANCE *instance)
{
  void *connection = nullptr;
  LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection);
  if (connection == nullptr)
    return trace_failed_check(LABEL, __LINE__, "LE_get_instance_attr(LE_ENV_CONNECTION)", -1);
  self->Connection = static_cast<VL_CONNECTION *>(connection);
  self->StreamInfo = read_stream_information(instance);
  return 0;
}

int32_t init(IDBEnv *environment, LE_INSTANCE *instance, int32_t num_properties,
             LE_PROPERTY **properties, const char *workspace)
{
  (void)workspace;
  VlmDBEnv *self = self_of(environment);
  const int32_t status = take_connection(self, instance);
  if (status != 0)
    return status;
  char keyword[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(num_properties, properties, "ConfigKeyword", keyword) != 0)
    std::strcpy(keyword, "DEFAULTS");
  std::strncpy(self->Keyword, keyword, sizeof self->Keyword - 1);
  self->Keyword[sizeof self->Keyword - 1] = '\0';
  return 0;
}

int32_t update_connection(IDBEnv *environment, LE_INSTANCE *instance)
{
  return take_connection(self_of(environment), instance);
}

int32_t table_describe(IDBEnv *environment, const char *table, int16_t *count,
                       VL_COLUMN_DEF **columns)
{
  return VL_table_describe(self_of(environment)->Connection, table, count, columns);
}

int32_t table_free_descriptions(IDBEnv *environment, VL_COLUMN_DEF *columns)
{
  (void)environment;
  VL_table_free_descriptions(columns);
  return 0;
}

int32_t table_create(IDBEnv *environment, const char *table, int16_t count, VL_COLUMN_DEF *columns)
{
  VlmDBEnv *self = self_of(environment);
  int32_t status = VL_table_create(self->Connection, table, count, columns, self->Keyword);
  if (status != 0)
    return LE_check_error(self->Connection, nullptr, status, LABEL);
  VL_REGINFO *registration = nullptr;
  status = VL_reginfo_create(&registration);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_reginfo_create", status);
  if (VL_registration_get_info(self->Connection, table, registration) != 0) {
    status = VL_reginfo_set_creation_keyword(registration, self->Keyword);
    if (status == 0)
      status = VL_reginfo_set_rowid_column(registration, "", 3);
    if (status == 0)
      status = VL_reginfo_set_table_name(registration, table);
    if (status != 0) {
      VL_reginfo_free(registration);
      return trace_failed_call(LABEL, __LINE__, "VL_reginfo_set", status);
    }
  }
  status = VL_registration_alter(self->Connection, registration);
  VL_reginfo_free(registration);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_registration_alter", status);
  return 0;
}

int32_t table_delete(IDBEnv *environment, const char *table)
{
  return VL_table_delete(self_of(environment)->Connection, table);
}

bool flag_set(const char *flags, char letter)
{
  return flags != nullptr && (std::strchr(flags, letter) != nullptr ||
                              std::strchr(flags, letter - 'A' + 'a') != nullptr);
}

int32_t table_create_index(IDBEnv *environment, const char *table, const char *column,
                           const char *index_name, const char *flags)
{
  VlmDBEnv *self = self_of(environment);
  bool multiversion = false;
  VL_REGINFO *registration = nullptr;
  if (VL_reginfo_create(&registration) == 0) {
    if (VL_registration_get_info(self->Connection, table, registration) == 0)
      multiversion = VL_reginfo_is_multiversion(registration) != 0;
    VL_reginfo_free(registration);
  }
  const bool asked_unique = flag_set(flags, 'U');
  if (asked_unique && multiversion)
    _Error("%s: index %s on the multiversioned table %s is made not unique\n", LABEL,
           index_name != nullptr ? index_name : "", table != nullptr ? table : "");
  const int32_t unique = asked_unique && !multiversion ? 1 : 0;
  const int32_t ascending = flag_set(flags, 'D') ? 0 : 1;
  return VL_table_create_index(self->Connection, table, column, unique, ascending, index_name,
                               self->Keyword);
}

int32_t table_delete_index(IDBEnv *environment, const char *table, const char *index_name)
{
  return VL_table_delete_index(self_of(environment)->Connection, table, index_name);
}

int32_t table_parse_qualified_name(IDBEnv *environment, const char *name, char *database,
                                   char *owner, char *table, char *column, int32_t is_column)
{
  if (database == nullptr || owner == nullptr || table == nullptr || column == nullptr)
    return -65;
  database[0] = owner[0] = table[0] = column[0] = '\0';
  return VL_table_parse_qualified_name(self_of(environment)->Connection, name, database, owner,
                                       table, column, is_column);
}

int32_t table_make_qualified_name(IDBEnv *environment, const char *database, const char *owner,
                                  const char *table, const char *column, char *name)
{
  return VL_table_make_qualified_name(self_of(environment)->Connection, database, owner, table,
                                      column, name);
}

int32_t return_query_engine(IDBEnv *environment, int32_t num_properties, LE_PROPERTY **properties,
                            IQueryEngine **engine)
{
  (void)environment;
  (void)num_properties;
  (void)properties;
  if (engine == nullptr)
    return -65;
  const int32_t status =
      CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_VlmQueryEngine, &IID_IQueryEngine,
                                  reinterpret_cast<void **>(engine));
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_create_instance_from_lib", status);
  return 0;
}

int32_t start_transaction(IDBEnv *environment)
{
  VlmDBEnv *self = self_of(environment);
  int32_t status = VL_connection_start_transaction(self->Connection);
  if (status > 0)
    status = 0;
  if (status != 0)
    return status;
  status = VL_connection_set_transaction_autocommit(self->Connection, 0);
  return status > 0 ? 0 : status;
}

int32_t commit_transaction(IDBEnv *environment)
{
  return VL_connection_commit_transaction(self_of(environment)->Connection);
}

int32_t rollback_transaction(IDBEnv *environment)
{
  return VL_connection_rollback_transaction(self_of(environment)->Connection);
}

const IDBEnvVtbl kDBEnv = {
    KORAGEO_UNKNOWN_SLOTS(DBEnvClass, 0, IDBEnv),
    init,
    update_connection,
    table_describe,
    table_free_descriptions,
    table_create,
    table_delete,
    table_create_index,
    table_delete_index,
    table_parse_qualified_name,
    table_make_qualified_name,
    return_query_engine,
    start_transaction,
    commit_transaction,
    rollback_transaction,
};

} // namespace

IUnknown *VlmDBEnv_Make()
{
  VlmDBEnv *self = Component<DBEnvClass>::allocate();
  if (self == nullptr)
    return nullptr;
  self->tables[0] = &kDBEnv;
  return reinterpret_cast<IUnknown *>(self);
}

} // namespace korageo
