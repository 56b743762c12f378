// The table an import creates from the file's columns: shape, raster and
// XML columns as integer columns named by their new definitions, strings
// cut to what the DBMS holds, a row-id column found, numeric sizes made
// legal; then the table, its layer, raster column and XML column.
#include "export/helpers/column_types.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/new_xml_column.h"
#include "export/import/vlmx_import.h"

#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_layer_api.h"
#include "vlm_list.h"
#include "vlm_raster_requests_api.h"
#include "vlm_registration_api.h"
#include "vlm_spatial_index.h"
#include "vlm_table_api.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kIllegalName = -292;
constexpr int16_t kNoRowId = 3;

struct Server {
  int32_t dbms_id;
  int32_t release;
  bool oracle() const
  {
    return dbms_id == VLS_DBMS_ORACLE;
  }
};

void set_name(VL_COLUMN_DEF *column, const char *name)
{
  std::snprintf(column->column_name, sizeof column->column_name, "%s", name);
}

// An object column becomes an integer column named by its definition.
void make_object_column(VL_COLUMN_DEF *column, const char *name)
{
  set_name(column, name);
  column->vlm_type = vlmx_type::kInt32;
  column->size = 0;
  column->decimal_digits = 0;
  column->nulls_allowed = 1;
}

int32_t rowid_size(const Server &server)
{
  return server.oracle() && server.release < 83001 ? 38 : 0;
}

VL_ERROR_CODE shape_column(const Server &server, const VL_LAYERINFO &layer, VL_COLUMN_DEF *column)
{
  make_object_column(column, layer.spatial_column);
  if (server.dbms_id == VLS_DBMS_INFORMIX_UDO || server.dbms_id == VLS_DBMS_DB2_EXTENDED) {
    if (server.release < 81000)
      return VLS_eflags_to_geo_type(layer.eflags, &column->vlm_type);
    return 0;
  }
  column->size = rowid_size(server);
  return 0;
}

void take_rowid(VL_VLMXINFO *handle, const Server &server, int16_t index, int16_t file_kind,
                int16_t target_kind, VL_COLUMN_DEF *column)
{
  handle->rowid_column_index = index;
  std::snprintf(handle->rowid_column, sizeof handle->rowid_column, "%s", column->column_name);
  handle->rowid_kind = file_kind;
  handle->target_rowid_kind = target_kind;
  column->size = rowid_size(server);
}

// Numeric sizes and digits the DBMS takes.
void legal_size(const Server &server, VL_COLUMN_DEF *column)
{
  using namespace vlmx_type;
  const int32_t limit = server.release < 81000 ? 9 : 10;
  switch (column->vlm_type) {
  case kInt32:
    if (column->size > limit)
      column->size = server.oracle() && server.release < 81000 ? 38 : 0;
    break;
  case kInt16:
    if (column->size > 4)
      column->size = 0;
    break;
  case kFloat32:
    if (column->size > 6)
      column->size = column->decimal_digits = 0;
    break;
  case kFloat64:
    if (column->decimal_digits <= 0) {
      if (column->size <= limit || (column->size == 38 && column->decimal_digits == 0))
        column->size = 0;
    } else if (column->size < 8) {
      column->size = column->decimal_digits = 0;
    }
    break;
  default:
    break;
  }
}

// Cuts a string column longer than the DBMS holds, keeping its width in
// the file for reading.
VL_ERROR_CODE cut_string(VL_VLMXINFO *handle, int16_t index, int32_t largest, VL_COLUMN_DEF *column,
                         FILE *out)
{
  if (handle->file_string_widths == nullptr) {
    handle->file_string_widths = static_cast<int32_t *>(
        std::calloc(static_cast<size_t>(handle->column_count), sizeof(int32_t)));
    if (handle->file_string_widths == nullptr)
      return -13;
    std::fprintf(out, "Truncate STRING type attribute columns to DBMS max size, may lose "
                      "information...\n");
  }
  const int32_t width = column->size;
  handle->file_string_widths[index] = width;
  handle->max_file_string_width = std::max(handle->max_file_string_width, width);
  column->size = largest;
  handle->column_defs[index].size = largest;
  std::fprintf(out, " Truncate string type column \"%s\" to size %d from %d\n", column->column_name,
               largest, width);
  return 0;
}

// The row-id column of a file written before row-id kinds travelled: the
// first non-null integer column of a well-known name.
void guess_rowid(VL_VLMXINFO *handle, const Server &server, std::vector<VL_COLUMN_DEF> *columns)
{
  for (const char *name : {"VL_ROW_ID", "OBJECTID", "ROW_ID"}) {
    const int32_t i = VLS_get_coldefs_id(name, handle->column_count, columns->data());
    if (i < 0)
      continue;
    VL_COLUMN_DEF &column = (*columns)[static_cast<size_t>(i)];
    if (column.vlm_type == vlmx_type::kInt32 && column.nulls_allowed == 0) {
      take_rowid(handle, server, static_cast<int16_t>(i), 1, 2, &column);
      return;
    }
  }
}

// The new table's registration takes its row-id column and, under a
// version state, becomes multiversioned; the row-id column and kind are
// read back from it.
VL_ERROR_CODE register_table(VL_VLMXINFO *handle, const char *table)
{
  VL_ERROR_CODE rc = handle->reginfo == nullptr ? VL_reginfo_create(&handle->reginfo) : 0;
  if (rc == 0)
    rc = VL_registration_get_info(handle->connection, table, handle->reginfo);
  if (rc == 0)
    rc = VL_reginfo_get_id(handle->reginfo, &handle->registration_id);
  if (rc == 0 && handle->rowid_column_index >= 0)
    rc = VL_reginfo_set_rowid_column(handle->reginfo, handle->rowid_column,
                                     handle->target_rowid_kind);
  if (rc == 0 && handle->state_id >= 0)
    rc = VL_reginfo_set_multiversion(handle->reginfo, 1);
  if (rc == 0)
    rc = VL_registration_alter(handle->connection, handle->reginfo);
  if (rc == 0)
    rc = VL_registration_get_info(handle->connection, table, handle->reginfo);
  if (rc != 0)
    return rc;
  char name[VLMX_KEY_NAME_WIDTH + 1] = "";
  int32_t kind = 3;
  rc = VL_reginfo_get_rowid_column(handle->reginfo, name, &kind);
  if (rc != 0)
    return rc;
  std::snprintf(handle->rowid_column, sizeof handle->rowid_column, "%s", name);
  handle->target_rowid_kind = kind;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_create_table(VL_VLMXINFO *handle, const char *table,
                                                  const char *keyword, VL_LAYERINFO *layer,
                                                  VL_RASCOLINFO *raster_column,
                                                  VL_XMLCOLUMNINFO *xml_column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (table == nullptr || handle->column_count < 1 || handle->column_defs == nullptr ||
      handle->values == nullptr)
    return -65;
  VL_RELEASE release{};
  rc = VL_connection_get_release(handle->connection, &release);
  if (rc != 0)
    return rc;
  const Server server = {handle->dbms_id, release.release};
  const int32_t largest = VLS_ColType_get_dbms_maxsize(vlmx_type::kString, handle->dbms_id);
  FILE *out = handle->message_stream;
  const int16_t count = handle->column_count;
  std::vector<VL_COLUMN_DEF> columns(handle->column_defs, handle->column_defs + count);
  handle->spatial_column_index = handle->raster_column_index = handle->xml_column_index = -1;
  handle->rowid_column_index = -1;

  for (int16_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &column = columns[static_cast<size_t>(i)];
    const int32_t type = column.vlm_type;
    if (vlmx_type::is_shape(type)) {
      if (layer == nullptr)
        return -65;
      if ((rc = shape_column(server, *layer, &column)) != 0)
        return rc;
      handle->spatial_column_index = i;
    } else if (type == vlmx_type::kRaster) {
      if (raster_column == nullptr)
        return -65;
      make_object_column(&column, raster_column->raster_column);
      handle->raster_column_index = i;
    } else if (type == vlmx_type::kXml) {
      if (xml_column == nullptr)
        return -65;
      make_object_column(&column, xml_column->column);
      handle->xml_column_index = i;
    } else if (type == vlmx_type::kString && largest > 0 && column.size > largest &&
               (rc = cut_string(handle, i, largest, &column, out)) != 0) {
      return rc;
    }
    if (column.vlm_type == vlmx_type::kInt32 &&
        (column.row_id_type == 1 || column.row_id_type == 2))
      take_rowid(handle, server, i, column.row_id_type,
                 column.row_id_type == 1 && handle->state_id < 0 ? 2 : column.row_id_type, &column);
  }
  if (handle->max_file_string_width > 0 && handle->string_buffer == nullptr) {
    handle->string_buffer =
        static_cast<char *>(std::malloc(static_cast<size_t>(handle->max_file_string_width) + 1));
    if (handle->string_buffer == nullptr)
      return -13;
  }
  if (handle->image.release < 81201 && handle->rowid_column_index < 0)
    guess_rowid(handle, server, &columns);
  for (VL_COLUMN_DEF &column : columns) {
    if ((rc = VLS_vlmxfile_legal_column_name(&column, out)) != 0)
      return rc;
    legal_size(server, &column);
  }
  // The ordinary columns in order, then the shape, raster and XML columns.
  rc = VLS_vlmxfile_alloc_column_maps(handle, VLX_OPCODE_CREATE, count);
  if (rc != 0)
    return rc;
  std::vector<VL_COLUMN_DEF> created;
  const int16_t object_columns[] = {handle->spatial_column_index, handle->raster_column_index,
                                    handle->xml_column_index};
  const auto pair = [&](int16_t i) {
    VL_COLUMN_DEF column = columns[static_cast<size_t>(i)];
    column.row_id_type = kNoRowId;
    handle->map_file_columns[handle->map_count] = i;
    handle->map_target_columns[handle->map_count] = static_cast<int16_t>(created.size());
    std::snprintf(handle->map_column_names[handle->map_count], sizeof column.column_name, "%s",
                  column.column_name);
    ++handle->map_count;
    created.push_back(column);
  };
  int16_t objects = 0;
  for (int16_t i = 0; i < count; ++i) {
    if (std::find(std::begin(object_columns), std::end(object_columns), i) ==
        std::end(object_columns))
      pair(i);
  }
  for (const int16_t i : object_columns) {
    if (i >= 0) {
      pair(i);
      ++objects;
    }
  }
  const int16_t sent = objects == count ? count : static_cast<int16_t>(count - objects);
  rc = VL_table_create(handle->connection, table, sent, created.data(), keyword);
  if (rc == -87 || rc == -313) {
    std::fprintf(out,
                 "WARNING: Layer configuration keyword \"%s\" may not be in the dbtune "
                 "table.\n",
                 keyword != nullptr ? keyword : "");
    std::fprintf(out, "         Or problem with DEFAULTS keyword setting.\n");
  }
  if (rc != 0)
    return rc;
  std::snprintf(handle->table_name, sizeof handle->table_name, "%s", table);
  if (handle->rowid_column_index >= 0 || handle->state_id >= 0)
    if ((rc = register_table(handle, table)) != 0)
      return rc;

  if (handle->spatial_column_index >= 0) {
    rc = VL_layer_create(handle->connection, layer, 0, 0);
    if (rc == -1012) {
      int32_t kind = 0;
      double p1 = 0, p2 = 0, p3 = 0;
      char text[256] = "";
      if (VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0) == 0)
        VLS_decode_spatial_index_parameters(kind, p1, p2, p3, 1, text);
      std::fprintf(out, "Spatial index not created:  %s\n", text);
    } else if (rc != 0) {
      return rc;
    }
    rc = VL_layer_get_info(handle->connection, table, layer->spatial_column, layer);
    if (rc != 0)
      return rc;
  }
  if (handle->raster_column_index >= 0) {
    rc = VL_rastercolumn_create(handle->connection, raster_column);
    if (rc == 0)
      rc = VL_rastercolumn_get_info_by_name(handle->connection, table, raster_column->raster_column,
                                            raster_column);
    if (rc != 0)
      return rc;
  }
  if (handle->xml_column_index >= 0 &&
      (rc = vlmx_xml::create_column(handle, table, xml_column)) != 0)
    return rc;
  rc = VLS_vlmxfile_bind_values(count, handle->column_defs, handle->values, handle->shape, nullptr,
                                handle->xmldoc);
  return rc == -6 ? 0 : rc;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_legal_column_name(VL_COLUMN_DEF *column, FILE *out)
{
  char name[VLMX_COLUMN_NAME_SIZE] = "";
  if (VLS_ColName_Generate(name, column->column_name, "") != 0) {
    std::fprintf(out, "\"%s\" is an SQL keyword, hence not a legal column name.\n",
                 column->column_name);
    return kIllegalName;
  }
  bool legal = name[0] != '\0' && std::strlen(name) < sizeof column->column_name &&
               (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
  for (const char *at = name; legal && *at != '\0'; ++at)
    legal = std::isalnum(static_cast<unsigned char>(*at)) || *at == '_' || *at == '$';
  if (!legal) {
    std::fprintf(out, "\"%s\" is not a legal column name.\n", column->column_name);
    return kIllegalName;
  }
  set_name(column, name);
  return 0;
}
