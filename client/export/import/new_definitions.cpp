// Definitions of a layer, a raster column and an XML column that do not
// exist yet, derived from the file's: names, minimum id, grid sizes,
// modes, precision, storage kind, configuration keyword and index
// template.
#include "export/handle/schema_records.h"
#include "export/header/vlmx_header.h"
#include "export/import/vlmx_import.h"
#include "export/listing/vlmx_listing.h"

#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_dbms_names.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_list.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_spatial_index.h"
#include "vlm_xml_api.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr int32_t kGridIndex = 1;
constexpr int32_t kLayerExists = -19, kLayerMissing = -20;
constexpr int32_t kRasterExists = -194, kRasterMissing = -226;
constexpr int32_t kXmlColumnExists = -331, kXmlColumnMissing = -343;
constexpr int32_t kStorageBits = 0x40ffffff;
constexpr int32_t kKeywordWidth = 31;

bool named(const char *text)
{
  return text != nullptr && text[0] != '\0';
}

// "owner.table", or the table alone without an owner.
std::string qualified(const char *owner, const char *table)
{
  return named(owner) ? std::string(owner) + "." + table : std::string(table);
}

// A keyword of 1 to 31 characters, else "DEFAULTS".
void set_keyword(char (&field)[32], const char *keyword)
{
  const size_t length = keyword != nullptr ? std::strlen(keyword) : 0;
  std::snprintf(field, sizeof field, "%s",
                length >= 1 && length <= kKeywordWidth ? keyword : "DEFAULTS");
}

void set_text(char *field, size_t size, const char *text)
{
  std::snprintf(field, size, "%s", text != nullptr ? text : "");
}

bool asks_sql_object(const char *storage)
{
  if (storage == nullptr || storage[0] == '\0' || storage[0] == '0')
    return false;
  return std::strpbrk(storage, "sS") != nullptr;
}

bool may_compute(int32_t dbms_id, bool sql_object)
{
  if (dbms_id == VLS_DBMS_INFORMIX || dbms_id == VLS_DBMS_INFORMIX_UDO)
    return false;
  return dbms_id != VLS_DBMS_ORACLE || !sql_object;
}

// One grid size over the layer's extent: a 64th of it, at least 256 system
// units.
double computed_grid(const VL_LAYERINFO &file)
{
  const VL_COORDREF *c = file.coordref;
  const double x0 = c != nullptr ? c->falseX : 0, y0 = c != nullptr ? c->falseY : 0;
  const double units = c != nullptr && c->xyUnits > 0 ? c->xyUnits : 1;
  const double extent = std::max(file.envelope.maxy - y0, file.envelope.maxx - x0);
  double grid = std::ceil(extent / 64);
  if (grid * units < VLS_MIN_GRID_SIZE)
    grid = std::ceil(VLS_MIN_GRID_SIZE / units);
  return grid;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_set_new_grid_sizes(VL_VLMXINFO *handle, const double *grid,
                                                         const char *storage, VL_LAYERINFO *layer)
{
  if (grid == nullptr || layer == nullptr)
    return -65;
  const bool sql_object = asks_sql_object(storage);
  VL_RELEASE release{};
  VL_ERROR_CODE rc = VL_connection_get_release(handle->connection, &release);
  int32_t kind = 0;
  if (rc == 0)
    rc = VLS_layerinfo_get_spatial_index_type(&handle->layer, &kind);
  if (rc != 0)
    return rc;
  const bool file_grid = kind == kGridIndex;
  const bool computable = may_compute(handle->dbms_id, sql_object) && !file_grid;
  const bool defaults = grid[0] == 0 && grid[1] == 0 && grid[2] == 0 && grid[3] == -5;
  double sizes[3] = {grid[0], grid[1], grid[2]};
  bool apply = !defaults;
  if (defaults && sql_object && file_grid) {
    sizes[0] = 0;
    apply = true;
  } else if ((defaults && !sql_object && computable) || (release.release < 81000 && computable)) {
    sizes[0] = computed_grid(handle->layer);
    sizes[1] = sizes[2] = 0;
    apply = true;
  }
  if (!apply)
    return 0;
  rc = VL_layerinfo_set_grid_sizes(layer, sizes[0], sizes[1], sizes[2]);
  if (rc != 0)
    return rc;
  double p1 = 0, p2 = 0, p3 = 0;
  rc = VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0);
  if (rc != 0)
    return rc;
  char text[256] = "";
  VLS_decode_spatial_index_parameters(kind, p1, p2, p3, 1, text);
  std::fprintf(VLS_vlmxfile_message_stream(), "Set Spatial Index parameters to:  %s\n", text);
  return 0;
}

extern "C" VL_ERROR_CODE
VL_vlmxfile_set_new_layerinfo(VL_VLMXINFO *handle, const char *owner, const char *table,
                              const char *spatial_column, const char *keyword, uint32_t minimum_id,
                              const double *grid, const char *storage, int32_t autolocking,
                              int32_t precision, VL_LAYERINFO *layer)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (!named(table) || !named(spatial_column))
    return -66;
  if (layer == nullptr || grid == nullptr)
    return -65;
  VL_LAYERINFO *existing = nullptr;
  rc = VL_layerinfo_create(nullptr, &existing);
  if (rc == 0)
    rc = VL_layer_get_info(handle->connection, qualified(owner, table).c_str(), spatial_column,
                           existing);
  VL_layerinfo_free(existing);
  if (rc == 0)
    return kLayerExists;
  if (rc != kLayerMissing)
    return rc;
  VL_COORDREF *file_coordref = handle->layer.coordref;
  if (file_coordref != nullptr && named(file_coordref->text)) {
    const std::string text = file_coordref->text;
    rc = VL_coordref_set_by_description(file_coordref, text.c_str());
    if (rc != 0)
      return rc;
  }
  rc = vlmx_records::copy_layer(handle->layer, layer);
  if (rc != 0)
    return rc;
  set_text(layer->owner, sizeof layer->owner, owner);
  set_text(layer->table, sizeof layer->table, table);
  set_text(layer->spatial_column, sizeof layer->spatial_column, spatial_column);
  layer->database[0] = '\0';
  layer->minimum_id = minimum_id;
  rc = VLS_vlmxfile_set_new_grid_sizes(handle, grid, storage, layer);
  if (rc != 0)
    return rc;
  if (handle->state_id < 0)
    layer->eflags |= VL_LAYER_LOAD_ONLY;
  layer->privileges |= 0x2 | 0x8;
  if (autolocking == 0)
    layer->eflags |= VL_LAYER_NO_AUTOLOCKING;
  else
    layer->eflags &= ~VL_LAYER_NO_AUTOLOCKING;
  if (precision == 32 || precision == 0) {
    layer->eflags &= ~VL_LAYER_64BIT_PRECISION;
    if (precision == 0)
      layer->layer_mask |= VL_LAYER_DEFAULT_PRECISION;
    else
      layer->layer_mask &= ~VL_LAYER_DEFAULT_PRECISION;
  } else if (precision == 64) {
    layer->eflags |= VL_LAYER_64BIT_PRECISION;
    layer->layer_mask &= ~VL_LAYER_DEFAULT_PRECISION;
  }
  // The new layer's own reference takes the precision it is made with.
  if (layer->coordref != nullptr &&
      (rc = VL_coordref_set_precision(layer->coordref, precision)) != 0)
    return rc;
  layer->eflags &= kStorageBits;
  if (named(storage))
    layer->eflags |= VLS_vlmxfile_storage_flag(storage);
  set_keyword(layer->layer_config, keyword);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_set_new_rascolinfo(VL_VLMXINFO *handle, const char *owner,
                                                        const char *table,
                                                        const char *raster_column,
                                                        const char *keyword, uint32_t minimum_id,
                                                        VL_RASCOLINFO *column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (!named(table) || !named(raster_column))
    return -66;
  if (column == nullptr || handle->rascolinfo == nullptr)
    return -65;
  VL_RASCOLINFO *existing = nullptr;
  rc = VL_rascolinfo_create(&existing);
  if (rc == 0)
    rc = VL_rastercolumn_get_info_by_name(handle->connection, qualified(owner, table).c_str(),
                                          raster_column, existing);
  VL_rascolinfo_free(existing);
  if (rc == 0)
    return kRasterExists;
  if (rc != kRasterMissing)
    return rc;
  VL_COORDREF *file_coordref = handle->rascolinfo->coordref;
  if (file_coordref != nullptr && named(file_coordref->text)) {
    const std::string text = file_coordref->text;
    rc = VL_coordref_set_by_description(file_coordref, text.c_str());
    if (rc != 0) {
      std::fprintf(handle->message_stream,
                   "Error: Cannot create projection/geographic coordinate system from "
                   "description string.\n");
      return rc;
    }
  }
  rc = VLS_rascolinfo_duplicate(handle->rascolinfo, column);
  if (rc != 0)
    return rc;
  set_text(column->owner, sizeof column->owner, owner);
  set_text(column->table_name, sizeof column->table_name, table);
  set_text(column->raster_column, sizeof column->raster_column, raster_column);
  column->minimum_id = minimum_id;
  // The database name and its marker byte, the raster type.
  std::memset(column->database_name, 0, sizeof column->database_name);
  column->privileges |= 0x2 | 0x8;
  set_keyword(column->config_keyword, keyword);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_set_new_xmlcolinfo(VL_VLMXINFO *handle, const char *index_name,
                                                        const char *table, const char *xml_column,
                                                        const char *keyword, int32_t minimum_id,
                                                        VL_XMLCOLUMNINFO *column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (!named(table) || !named(xml_column))
    return -66;
  if (column == nullptr || handle->xmlcolinfo == nullptr)
    return -65;
  VL_XMLCOLUMNINFO *existing = nullptr;
  rc = VL_xmlcolumninfo_create(&existing);
  if (rc == 0)
    rc = VL_xmlcolumn_get_info(handle->connection, table, xml_column, existing);
  VL_xmlcolumninfo_free(existing);
  if (rc == 0)
    return kXmlColumnExists;
  if (rc != kXmlColumnMissing)
    return rc;
  if ((rc = VLS_xmlcolumninfo_duplicate(handle->xmlcolinfo, column)) != 0 ||
      (rc = VL_xmlcolumninfo_set_xml_column(column, table, xml_column)) != 0 ||
      (rc = VL_xmlcolumninfo_set_minimum_id(column, minimum_id)) != 0)
    return rc;
  set_keyword(column->config_keyword, keyword);
  if (VL_XMLINDEXINFO *index = column->index; index != nullptr) {
    if (named(index_name) && (rc = VL_xmlindexinfo_set_name(index, index_name)) != 0)
      return rc;
    // Tags without a name are dropped; the later ones move up.
    int32_t kept = 0;
    for (int32_t i = 0; i < index->num_tags; ++i) {
      if (index->tags[i].tag_name[0] == '\0')
        continue;
      if (kept != i)
        index->tags[kept] = index->tags[i];
      ++kept;
    }
    index->num_tags = kept;
  }
  FILE *out = VLS_vlmxfile_message_stream();
  std::fprintf(out, "Original: xmlcolinfo -- \n");
  VLS_list_xmlcolumn_info(out, handle->xmlcolinfo, " ");
  return 0;
}
