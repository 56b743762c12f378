// The indexes of one table made again on another under the adds table's
// index names.
#include <strings.h>

#include <cstdio>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "layers/ddl/ddl_statement.h"
#include "layers/ddl/dictionary_rows.h"
#include "layers/sdo/sdo_index.h"
#include "tables/ddl/table_copy.h"
#include "tables/ddl/table_index_ddl.h"
#include "vlm_dblayers.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kRegistrationIsLayer = 0x4;

bool named_in(const std::string &name, const char *const *names, int32_t count)
{
  for (int32_t i = 0; names && i < count; ++i) {
    if (names[i] && strcasecmp(names[i], name.c_str()) == 0)
      return true;
  }
  return false;
}

// One index of the source as its rows describe it.
struct SourceIndex {
  std::string name;
  std::string columns; // joined by ","
  bool unique = false;
  bool left_out = false;
  bool oracle_spatial = false;
  std::string spatial_column; // of an Oracle Spatial index
  std::string parameters;     // of an Oracle Spatial index; empty: none
  bool has_parameters = false;
};

struct Copy {
  DB_INSTANCE *instance;
  const char *source;
  const char *target;
  const char *keyword;
  DB_TABLE_KIND kind;
  std::string layer_index; // "A<layer id>_IX1", or empty

  // The layer's shape index, which the adds table takes as not unique.
  bool is_layer_index(const SourceIndex &index) const
  {
    return !layer_index.empty() && strcasecmp(index.name.c_str(), layer_index.c_str()) == 0;
  }

  int32_t make(const SourceIndex &index) const
  {
    if (index.left_out || index.columns.empty())
      return 0;
    char name[DB_QUALIFIED_NAME_SIZE] = {};
    db_make_adds_index_name(index.name.c_str(), name);
    int32_t status;
    if (index.oracle_spatial) {
      status = db_sqltype_create_index_by_param(
          instance, target, name, index.spatial_column.c_str(),
          index.has_parameters ? index.parameters.c_str() : nullptr, keyword);
    } else if (is_layer_index(index)) {
      status =
          db_create_adds_table_shape_index(instance, target, name, index.columns.c_str(), keyword);
    } else {
      status =
          DB_table_create_index(instance, target, index.columns.c_str(), 0, 0, name, keyword, kind);
    }
    if (status == -63) {
      VLS_print_vlmerr(instance->log, 0,
                       "Unable to duplicate index %s for table %s onto table %s because index %s "
                       "already exists.\n",
                       index.name.c_str(), source, target, name);
      return 0;
    }
    return status;
  }
};

// The layer's spatial index name of a registration that is a layer: 0 and
// the name (empty when it is none); on a failed look-up the target is
// dropped, the error kept, and the look-up's status returned.
int32_t layer_index_name(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *target,
                         std::string &name)
{
  if (!registration || !(registration->flags & kRegistrationIsLayer))
    return 0;
  char table[DB_TABLE_NAME_SIZE + DB_OWNER_NAME_SIZE + 2];
  std::snprintf(table, sizeof table, "%s.%s", registration->owner, registration->table_name);
  VL_LAYERINFO *layer = nullptr;
  const int32_t status =
      DB_layer_get_info_by_table_name(instance, nullptr, table, nullptr, nullptr, &layer);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    DB_table_drop(instance, target);
    instance->error = kept;
    return status;
  }
  char text[32];
  std::snprintf(text, sizeof text, "A%u_IX1", static_cast<unsigned>(layer->layer_id));
  name = text;
  return 0;
}

} // namespace

int32_t db_table_duplicate_indexes(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                   const char *source, const char *target,
                                   const char *const *leave_out, int32_t leave_out_count,
                                   int32_t unique_allowed, const char *const *allowed,
                                   int32_t allowed_count, const char *keyword, DB_TABLE_KIND kind)
{
  if (!db_is_ddl_identifier(source) || !db_is_ddl_object_name(target))
    return -66;
  try {
    Copy copy{instance, source, target, keyword, kind, {}};
    if (int32_t status = layer_index_name(instance, registration, target, copy.layer_index);
        status != 0) {
      return status;
    }
    char table[DB_TABLE_NAME_SIZE] = {};
    std::snprintf(table, sizeof table, "%s", source);
    UPPERCASE(instance, table, sizeof table);
    SourceIndex current;
    int32_t status = db_dictionary_rows(
        instance,
        "SELECT uic.index_name,uic.column_name,ui.uniqueness,ui.ityp_owner,ui.ityp_name, "
        "ui.parameters FROM user_ind_columns uic, user_indexes ui WHERE uic.index_name = "
        "ui.index_name AND uic.table_name = ui.table_name AND uic.table_name = :table_name ORDER "
        "by uic.index_name,uic.column_position",
        {{":table_name", table}}, {159, 31, 9, 31, 31, 999}, [&](const DB_DICTIONARY_ROW &row) {
          if (row.values[0] != current.name) {
            if (int32_t made = copy.make(current); made != 0)
              return made;
            current = SourceIndex{};
            current.name = row.values[0];
            current.unique = row.values[2] == "UNIQUE";
            current.left_out = named_in(current.name, leave_out, leave_out_count);
            if (!unique_allowed && current.unique && !current.left_out &&
                !named_in(current.name, allowed, allowed_count) && !copy.is_layer_index(current)) {
              return -195;
            }
          }
          if (!row.null[3] && strcasecmp(row.values[3].c_str(), "MDSYS") == 0 &&
              strcasecmp(row.values[4].c_str(), "SPATIAL_INDEX") == 0) {
            current.oracle_spatial = true;
            current.spatial_column = row.values[1];
            current.has_parameters = !row.null[5];
            current.parameters = row.null[5] ? "" : row.values[5];
          }
          current.columns += current.columns.empty() ? "" : ",";
          current.columns += row.values[1];
          return 0;
        });
    if (status == 0)
      status = copy.make(current);
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
