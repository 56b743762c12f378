// The write of a whole VL_SERVERINFO into the server configuration table,
// property by property, through the package svr_config_util.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "runtime/server_config/pool_upkeep.h"
#include "runtime/server_config/server_properties.h"
#include "vlm_dbserver_config.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kInsertBlock =
    "BEGIN /* Velmor plsql */ VLM.svr_config_util.insert_server_config "
    "(:prop_name,:char_prop_value,:num_prop_value); :sql_code := VLM.vlm_util.VL_SUCCESS; "
    "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kUpdateBlock =
    "BEGIN /* Velmor plsql */ VLM.svr_config_util.update_server_config "
    "(:prop_name,:char_prop_value,:num_prop_value); :sql_code := VLM.vlm_util.VL_SUCCESS; "
    "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kPackageMessage =
    "Error executing stored procedure svr_config_util.insert/update_server_config";

// The upkeep of the log-file pool that logfiles/ keeps; none until it loads.
DbLogfilePoolUpkeep kept_pool_upkeep = nullptr;

// The values one block call binds.
struct PropertyValues {
  char name[VL_SVRCONFIG_NAME_SIZE];
  char char_value[VL_SERVERINFO_PATH_SIZE];
  int16_t char_null;
  int32_t number;
  DB_PACKAGE_OUTPUTS outputs;
};

// The two blocks, freed on every path.
class Blocks
{
public:
  explicit Blocks(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &insert);
    db_sda_init(instance, &update);
    insert.binds_requested = 5;
    update.binds_requested = 5;
  }
  ~Blocks()
  {
    db_sda_free(&insert);
    db_sda_free(&update);
  }
  Blocks(const Blocks &) = delete;
  Blocks &operator=(const Blocks &) = delete;

  int32_t prepare()
  {
    int32_t status = db_sda_prepare_stmt(&insert, kInsertBlock);
    return status == 0 ? db_sda_prepare_stmt(&update, kUpdateBlock) : status;
  }

  DB_SDA insert;
  DB_SDA update;
};

void fill_failed(const PropertyValues &values, VL_SVRCONFIG_PROPERTY *failed)
{
  std::memset(failed, 0, sizeof *failed);
  std::snprintf(failed->prop_name, sizeof failed->prop_name, "%s", values.name);
  if (values.char_null == 0)
    std::snprintf(failed->char_prop_value, sizeof failed->char_prop_value, "%s", values.char_value);
  failed->num_prop_value = values.number;
}

int32_t bind_values(DB_SDA *sda, PropertyValues *v)
{
  int32_t status =
      db_sda_bind_by_name(sda, ":prop_name", v->name, static_cast<int32_t>(std::strlen(v->name)),
                          SQLT_CHR, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":char_prop_value", v->char_value, sizeof v->char_value,
                                 SQLT_STR, &v->char_null, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":num_prop_value", &v->number, sizeof v->number, SQLT_INT,
                                 nullptr, nullptr);
  }
  return status == 0 ? db_package_bind_outputs(sda, &v->outputs) : status;
}

// One property through one block: 0, -51 for a failed bind or execution
// (recorded), or the package's status (recorded with its text).
int32_t S_set_server_config_property(DB_INSTANCE *instance, DB_SDA *block, const char *name,
                                     const char *char_value, int32_t number,
                                     VL_SVRCONFIG_PROPERTY *failed)
{
  PropertyValues values{};
  std::snprintf(values.name, sizeof values.name, "%s", name);
  UPPERCASE(instance, values.name, sizeof values.name);
  values.char_null = char_value == nullptr ? -1 : 0;
  if (char_value != nullptr)
    std::snprintf(values.char_value, sizeof values.char_value, "%s", char_value);
  values.number = number;
  int32_t status = bind_values(block, &values);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(block));
    status = -51;
  } else {
    status = db_package_execute(block, &values.outputs, kPackageMessage);
  }
  if (status != 0)
    fill_failed(values, failed);
  return status;
}

void log_failed_property(DB_INSTANCE *instance, const VL_SVRCONFIG_PROPERTY &failed)
{
  VLS_print_vlmerr(instance->log, 0,
                   "S_insert_update_server_config_table():\n\t Error insert data to "
                   "server_config table.\n");
  if (failed.char_prop_value[0] != '\0') {
    VLS_print_vlmerr(instance->log, 0,
                     "Error inserting following data into Server Config table:\n\tProperty name: "
                     "%s\n\tCharactor property value : %s\n",
                     failed.prop_name, failed.char_prop_value);
  } else {
    VLS_print_vlmerr(instance->log, 0,
                     "Error inserting following data into Server Config table:\n\tProperty name: "
                     "%s\n\tNumeric property value : %d\n",
                     failed.prop_name, failed.num_prop_value);
  }
}

// Every property, insert first and update when the insert is refused.
int32_t S_insert_update_server_config_table(DB_INSTANCE *instance, Blocks &blocks,
                                            const VL_SERVERINFO *info,
                                            VL_SVRCONFIG_PROPERTY *failed)
{
  for (const ServerProperty *property : db_server_properties_write_order()) {
    const bool temp = property->kind == PropertyKind::Temp;
    int32_t number = temp ? 0 : info->*property->field;
    if (property->kind == PropertyKind::Precision && number == 0)
      number = 32;
    const char *text = temp ? info->tmp_path : nullptr;
    if (S_set_server_config_property(instance, &blocks.insert, property->name, text, number,
                                     failed) != 0 &&
        S_set_server_config_property(instance, &blocks.update, property->name, text, number,
                                     failed) != 0) {
      log_failed_property(instance, *failed);
      return -51;
    }
    // The log-file pool follows the configuration; its upkeep's outcome
    // does not fail the write.
    if (std::strcmp(property->name, "HOLDLOGPOOLTABLES") == 0 && kept_pool_upkeep)
      kept_pool_upkeep(instance, info->Logfile_pool_size);
  }
  return 0;
}

int32_t db_insert_server_config_table(DB_INSTANCE *instance, const VL_SERVERINFO *info,
                                      VL_SVRCONFIG_PROPERTY *failed)
{
  Blocks blocks(instance);
  if (int32_t status = blocks.prepare(); status != 0) {
    if (instance->error.ext_error == 3114 || instance->error.ext_error == 1092) {
      instance->error.vlm_error = -69;
      return -69;
    }
    VLS_print_vlmerr(instance->log, 0, "db_insert_server_config_table OCI oparse error.\n");
    return status;
  }
  if (int32_t status = S_insert_update_server_config_table(instance, blocks, info, failed);
      status != 0) {
    return status;
  }
  std::memset(failed, 0, sizeof *failed);
  return 0;
}

} // namespace

bool db_server_config_keep_pool_upkeep(DbLogfilePoolUpkeep upkeep)
{
  kept_pool_upkeep = upkeep;
  return true;
}

extern "C" VL_ERROR_CODE DB_instance_load_svr_config_table(DB_INSTANCE *instance,
                                                           const VL_SERVERINFO *info,
                                                           VL_SVRCONFIG_PROPERTY *failed)
{
  return db_insert_server_config_table(instance, info, failed);
}
