// The set-up driver: the release row first, then every missing system
// table in a fixed order, then the id sequences and shared tables.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "vlm_dbrelease.h"
#include "vlm_dbsetup.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr int32_t kCurrentMajor = 9;
constexpr int32_t kCurrentMinor = 1;
constexpr int32_t kCurrentBugfix = 0;
constexpr int32_t kCurrentRelease = 91003;
constexpr int32_t kLowestWorkerRelease = 90000;
constexpr int32_t kOldestCompatible = 90000;
constexpr int32_t kNewestCompatible = 99999;
constexpr int32_t kLineagesOldRelease = 81200;

using Exists = VL_ERROR_CODE (*)(DB_INSTANCE *);
using Create = VL_ERROR_CODE (*)(DB_INSTANCE *, const DB_SYSTAB_CONFIG *);

enum class Special { None, LayersUpgrade, States, Lineages };

struct SystemTable {
  const char *name;          // in the progress lines
  const char *creation_name; // in the creation-error line
  Exists exists;
  Create create;         // null for the lineages, made with the driver's flags
  int32_t create_result; // the test's answer that asks for the creation
  Special special;
  const char *inconsistent; // the line for a test's -53, when the test gives it
};

constexpr SystemTable kTables[] = {
    {"SPATIAL_REFERENCES table", "SPATIAL_REFERENCE table", DB_instance_spatial_ref_table_exists,
     DB_instance_spatial_ref_table_create, -37, Special::None, nullptr},
    {"GEOMETRY_COLUMNS table", "GEOMETRY_COLUMNS table", DB_instance_geocol_table_exists,
     DB_instance_geocol_table_create, -37, Special::None,
     "Inconsistent data type in GEOMETRY_COLUMNS table.\n"},
    {"LAYERS table", "LAYERS table", DB_instance_layers_table_exists,
     DB_instance_layers_table_create, -78, Special::LayersUpgrade, nullptr},
    {"METADATA table", "METADATA table", DB_instance_metadata_table_exists,
     DB_instance_metadata_table_create, -37, Special::None,
     "Inconsistent data type in METADATA table.\n"},
    {"RASTER_COLUMNS table", "RASTER_COLUMNS table", DB_instance_rascol_table_exists,
     DB_instance_rascol_table_create, -37, Special::None,
     "Inconsistent data type in RASTER_COLUMNS table.\n"},
    {"TABLE_REGISTRY table", "TABLE_REGISTRY table", DB_instance_registry_table_exists,
     DB_instance_registry_table_create, -37, Special::None, nullptr},
    {"COLUMN_REGISTRY table", "COLUMN_REGISTRY table", DB_instance_column_registry_table_exists,
     DB_instance_column_registry_table_create, -37, Special::None, nullptr},
    {"STATES table", "STATES table", DB_instance_states_table_exists,
     DB_instance_states_table_create, -37, Special::States, nullptr},
    {"VERSIONS table", "VERSIONS table", DB_instance_versions_table_exists,
     DB_instance_versions_table_create, -37, Special::None, nullptr},
    {"MVTABLES_MODIFIED table", "MVTABLES_MODIFIED table", DB_instance_modified_table_exists,
     DB_instance_modified_table_create, -37, Special::None, nullptr},
    {"STATE_LINEAGES table", "STATE_LINEAGES table", DB_instance_lineages_table_exists, nullptr,
     -37, Special::Lineages, nullptr},
    {"LOCATORS table", "LOCATORS table", DB_instance_vlmlocators_table_exists,
     DB_instance_vlmlocators_table_create, -37, Special::None,
     "Inconsistent data type in LOCATORS table.\n"},
    {"XML tables", "XML tables", DB_instance_xmltags_table_exists, DB_instance_xml_tables_create,
     -37, Special::None, nullptr},
};

// The line, then "DBMS error code: %d\n%s\n%s\n" with the instance's
// extended error.
void print_with_error(DB_INSTANCE *instance, const char *line)
{
  const VL_ERROR error = DB_instance_get_xerr(instance);
  VLS_print_vlmerr(instance->log, 0, "%sDBMS error code: %d\n%s\n%s\n", line, error.ext_error,
                   error.err_msg1, error.err_msg2);
}

// The row of a database made by this release.
DB_RELEASE_ROW current_release_row()
{
  DB_RELEASE_ROW row{};
  row.release.major = kCurrentMajor;
  row.release.minor = kCurrentMinor;
  row.release.bug = kCurrentBugfix;
  row.release.release = kCurrentRelease;
  row.vlmsvr_rel_low = kLowestWorkerRelease;
  const char *name = nullptr;
  const char *date = nullptr;
  const char *build = nullptr;
  DB_dbms_get_rev(&name, &date, &build);
  std::snprintf(row.release.desc, sizeof row.release.desc, "%s %s %s", name, build, date);
  return row;
}

// The release of the tables, the VERSION table made when missing. 0 with
// *row filled, or the status that ends the driver.
int32_t read_release(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config, DB_RELEASE_ROW *row)
{
  *row = DB_RELEASE_ROW{};
  const int32_t status = DB_instance_get_release(instance, row);
  if (status == 0)
    return 0;
  if (status != -88) {
    const VL_ERROR error = DB_instance_get_xerr(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "DBMS error code: %d\n%s\n%s\nERROR getting VLM server Release. (%d).\n",
                     error.ext_error, error.err_msg1, error.err_msg2, status);
    return status;
  }
  *row = current_release_row();
  if (int32_t created = DB_instance_release_table_create(instance, row, config); created != 0) {
    const VL_ERROR error = DB_instance_get_xerr(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "Error creating VERSION table. (%d)\nDBMS error code: %d\n%s\n%s\n", created,
                     error.ext_error, error.err_msg1, error.err_msg2);
    return created;
  }
  VLS_print_vlmerr(instance->log, 0, "VERSION table created...\n");
  return 0;
}

} // namespace

VL_ERROR_CODE DB_instance_system_tables_create(DB_INSTANCE *instance,
                                               const DB_SYSTAB_CONFIG *config)
{
  if (int32_t status = DB_trans_def_start(instance); status != 0) {
    const VL_ERROR error = DB_instance_get_xerr(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "DBMS error code: %d\n%s\n%s\nERROR starting default transaction. (%d).\n",
                     error.ext_error, error.err_msg1, error.err_msg2, status);
    return status;
  }
  DB_RELEASE_ROW stored{};
  if (int32_t status = read_release(instance, config, &stored); status != 0)
    return status;
  if (stored.release.release < kOldestCompatible || stored.release.release > kNewestCompatible) {
    VLS_print_vlmerr(instance->log, 0,
                     "Previous VLM Server Release %d.%d.%d is not compatible with the current "
                     "Release %d.%d.%d.\n\n",
                     stored.release.major, stored.release.minor, stored.release.bug, kCurrentMajor,
                     kCurrentMinor, kCurrentBugfix);
    return -88;
  }

  bool states_created = false;
  for (const SystemTable &table : kTables) {
    const int32_t status = table.exists(instance);
    if (status == 0)
      continue;
    if (status == table.create_result) {
      VLS_print_vlmerr(instance->log, 0, "%s being created...\n", table.name);
      const int32_t created =
          table.special == Special::Lineages
              ? DB_instance_lineages_table_create(
                    instance, config, stored.release.release < kLineagesOldRelease, states_created)
              : table.create(instance, config);
      if (created != 0) {
        char line[128];
        std::snprintf(line, sizeof line, "ERROR in creating %s.\nError: %d\n", table.creation_name,
                      created);
        print_with_error(instance, line);
        return -1;
      }
      if (table.special == Special::States)
        states_created = true;
      VLS_print_vlmerr(instance->log, 0, "%s created...\n", table.name);
      continue;
    }
    if (status == -53 && table.inconsistent) {
      VLS_print_vlmerr(instance->log, 0, "%s", table.inconsistent);
      return -1;
    }
    if (status == -38 && table.special == Special::LayersUpgrade) {
      VLS_print_vlmerr(instance->log, 0, "Need to upgrade VLM table schema.\n");
      return -1;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Unable to verify the existence of the %s, error = %d.\n",
                  table.name, status);
    print_with_error(instance, line);
    return status;
  }
  return DB_instance_shared_memory_create(instance);
}

VL_ERROR_CODE DB_instance_system_tables_exists(DB_INSTANCE *instance)
{
  return DB_instance_states_constraint_exists(instance);
}
