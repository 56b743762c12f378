// CREATE VIEW over the tables of a construct, with the row-id and
// annotation columns of an Oracle Spatial layer carried into the view.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/where_clause.h"
#include "layers/ddl/ddl_statement.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/ddl/view_columns.h"
#include "tables/ddl/view_sdo_metadata.h"
#include "vlm_dblayers.h"
#include "vlm_dbtable_ddl.h"

namespace
{

constexpr int32_t kStorageKindMask = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kSdoStorage = 0x08000000;
constexpr int32_t kAnnotation = 0x200000;
constexpr int32_t kCad = 0x400000;
constexpr int32_t kCompanionsKept = 0x20;

// "name", "table.name", "owner.table.name" of identifiers, or any of them
// with "*" for the name.
bool is_source_column(const char *text)
{
  std::string rest = text ? text : "";
  int32_t parts = 0;
  while (true) {
    const std::size_t dot = rest.find('.');
    const std::string part = rest.substr(0, dot);
    ++parts;
    if (dot == std::string::npos)
      return parts <= 3 && (part == "*" || db_is_ddl_identifier(part.c_str()));
    if (!db_is_ddl_identifier(part.c_str()))
      return false;
    rest = rest.substr(dot + 1);
  }
}

// "[owner.]table[ alias]".
bool is_construct_table(const char *text)
{
  std::string name = text ? text : "";
  const std::size_t blank = name.find(' ');
  if (blank != std::string::npos) {
    if (!db_is_ddl_identifier(name.substr(name.find_last_of(' ') + 1).c_str()) ||
        name.find_first_not_of(' ', blank) != name.find_last_of(' ') + 1) {
      return false;
    }
    name = name.substr(0, blank);
  }
  return db_is_ddl_object_name(name.c_str());
}

std::string column_part(const char *source)
{
  const char *dot = std::strrchr(source, '.');
  return dot ? dot + 1 : source;
}

// What an Oracle Spatial layer's view carries besides its source columns.
struct SdoExtras {
  bool sdo = false;
  bool star = false;
  std::string row_id; // the registration's row-id column, when unlisted
  bool cad = false;
  bool annotation = false;
  std::string qualifier; // the layer table's alias, or owner.table
};

int32_t sdo_extras(DB_INSTANCE *instance, const DB_VIEW_SPECIAL_COLUMNS &special,
                   int16_t source_count, const char *const *sources,
                   const VL_SQL_CONSTRUCT &construct, const char *user, SdoExtras &extras)
{
  if (special.layer_id == 0 || special.spatial_column[0] == '\0')
    return 0;
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, special.layer_id, &layer); status != 0)
    return status;
  extras.sdo = (layer->eflags & kStorageKindMask) == kSdoStorage;
  if (!extras.sdo)
    return 0;
  char qualified[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(qualified, sizeof qualified, "%s.%s", layer->owner, layer->table);
  VL_REGINFO registration{};
  const int32_t status = db_registration_get_by_name(instance, qualified, &registration);
  if (status != 0 && status != -220)
    return status;
  extras.cad = (layer->eflags & (kAnnotation | kCad)) && !(layer->eflags & kCompanionsKept);
  extras.annotation = (layer->eflags & kAnnotation) && !(layer->eflags & kCompanionsKept);
  bool row_id_listed = false;
  for (int16_t i = 0; i < source_count; ++i) {
    const std::string column = column_part(sources[i]);
    if (strcasecmp(column.c_str(), "VL_ANNO_CAD_DATA") == 0)
      extras.cad = false;
    if (strcasecmp(column.c_str(), "VL_ANNO_TEXT") == 0)
      extras.annotation = false;
    if (column == "*")
      extras.star = true;
    if (status == 0 && column == registration.rowid_column)
      row_id_listed = true;
  }
  if (status == 0 && registration.rowid_column[0] && !row_id_listed)
    extras.row_id = registration.rowid_column;
  extras.qualifier = std::string(layer->owner) + "." + layer->table;
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    const DB_VIEW_TABLE split = db_view_split_table(instance, construct.tables[t], user);
    if (split.alias[0] && strcasecmp(split.table, layer->table) == 0) {
      extras.qualifier = split.alias;
      break;
    }
  }
  return 0;
}

std::string view_statement(const char *view, int16_t view_count, const char *const *view_names,
                           int16_t source_count, const char *const *sources,
                           const VL_SQL_CONSTRUCT &construct, const SdoExtras &extras,
                           DB_INSTANCE *instance, const char *user)
{
  const bool carry = extras.sdo && !extras.star;
  std::string sql = std::string("CREATE VIEW ") + view;
  if (carry) {
    sql += " (";
    for (int16_t i = 0; i < (view_names ? view_count : source_count); ++i)
      sql += " " + (view_names ? std::string(view_names[i]) : column_part(sources[i])) + ",";
    if (!extras.row_id.empty())
      sql += " VL_SDO_ROWID,";
    if (extras.cad)
      sql += " VL_ANNO_CAD_DATA,";
    if (extras.annotation)
      sql += " VL_ANNO_TEXT ";
    sql.back() = ')';
  } else if (view_names && view_count > 0) {
    sql += " ( ";
    for (int16_t i = 0; i < view_count; ++i)
      sql += " " + std::string(view_names[i]) + ",";
    sql.back() = ')';
  }
  sql += " AS SELECT /*+ FIRST_ROWS */ ";
  for (int16_t i = 0; i < source_count; ++i)
    sql += " " + std::string(sources[i]) + ",";
  if (carry) {
    const std::string prefix = " " + extras.qualifier + ".";
    if (!extras.row_id.empty())
      sql += prefix + extras.row_id + ",";
    if (extras.cad)
      sql += prefix + "VL_ANNO_CAD_DATA,";
    if (extras.annotation)
      sql += prefix + "VL_ANNO_TEXT ";
  }
  sql.pop_back();
  sql += " FROM ";
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    const DB_VIEW_TABLE split = db_view_split_table(instance, construct.tables[t], user);
    sql += " " + std::string(split.owner) + "." + split.table +
           (split.alias[0] ? std::string(" ") + split.alias : std::string()) + ",";
  }
  sql.pop_back();
  if (const char *where = db_leftjust_where_clause(construct.where))
    sql += std::string(" WHERE ") + where;
  return sql;
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_create_view(DB_INSTANCE *instance, const char *view,
                                              int16_t view_count, int16_t source_count,
                                              const char *const *view_names,
                                              const char *const *source_names,
                                              const VL_SQL_CONSTRUCT *construct, int32_t *layer_id,
                                              char *spatial_column, int32_t *raster_id,
                                              char *raster_column)
{
  db_clear_vlm_error(instance);
  if (!construct || !layer_id || !spatial_column || !raster_id || !raster_column)
    return -65;
  if (!db_is_ddl_object_name(view) || source_count < 1 || !source_names ||
      construct->num_tables < 1 || !construct->tables || view_count < 0 ||
      (view_count > 0 && !view_names)) {
    return -66;
  }
  for (int16_t i = 0; i < view_count; ++i) {
    if (!db_is_ddl_identifier(view_names[i]))
      return -66;
  }
  for (int16_t i = 0; i < source_count; ++i) {
    if (!is_source_column(source_names[i]))
      return -66;
  }
  for (int32_t t = 0; t < construct->num_tables; ++t) {
    if (!is_construct_table(construct->tables[t]))
      return -66;
  }
  try {
    const char *const *names = view_count > 0 ? view_names : nullptr;
    DB_VIEW_SPECIAL_COLUMNS special;
    special.layer_id = *layer_id;
    if (int32_t status = db_view_find_special_columns(instance, view_count, names, source_count,
                                                      source_names, *construct, &special);
        status != 0) {
      return status;
    }
    *layer_id = special.layer_id;
    std::snprintf(spatial_column, 32, "%s", special.spatial_column);
    *raster_id = special.raster_id;
    std::snprintf(raster_column, 32, "%s", special.raster_column);
    char user[DB_OWNER_NAME_SIZE + 2] = {};
    if (int32_t status = DB_instance_get_current_user(instance, user); status != 0)
      return status;
    SdoExtras extras;
    if (int32_t status =
            sdo_extras(instance, special, source_count, source_names, *construct, user, extras);
        status != 0) {
      return status;
    }
    const std::string sql = view_statement(view, view_count, names, source_count, source_names,
                                           *construct, extras, instance, user);
    DB_ORA_ERROR error;
    const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
    if (status == 1) {
      switch (error.code) {
      case 942:
        return -37;
      case 904:
        return -38;
      case 955:
        return -238;
      default:
        VLS_print_vlmerr(instance->log, 0, "DB_table_create_view() Execute Error (%d)\n",
                         error.code);
        db_ddl_record_error(instance, error, view);
        return -51;
      }
    }
    if (status != 0)
      return status;
    return extras.sdo ? db_view_insert_sdo_geom_metadata(instance, special.layer_id, view,
                                                         special.spatial_column)
                      : 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
