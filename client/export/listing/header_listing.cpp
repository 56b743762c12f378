// Listings of a file's header: release lines, the layer, the coordinate
// reference and the column schema.
#include "export/header/vlmx_header.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/listing/listing_text.h"
#include "export/listing/vlmx_listing.h"
#include "export/volumes/vlx_volume.h"

#include "gk_coordref.h"
#include "vlm_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using vlmx_listing::trimmed;

constexpr int32_t kZ = 0x10000, kMeasure = 0x80000;

bool envelope_shown(const VL_ENVELOPE &envelope)
{
  return envelope.minx <= envelope.maxx && envelope.miny <= envelope.maxy;
}

void file_line(FILE *out, const VL_VLMXINFO *handle)
{
  FILE *file = handle->volinfo != nullptr ? VLXVOLINFO_file(handle->volinfo) : nullptr;
  if (file == nullptr)
    return;
  const char *name = handle->file_name != nullptr ? handle->file_name
                     : file == stdin              ? "<stdin>"
                     : file == stdout             ? "<stdout>"
                                                  : "NULL";
  std::fprintf(out, "VLMX File:             %s \n", name);
}

} // namespace

extern "C" void VLS_vlmxfile_list_version(FILE *out, const VL_VLMXRELEASE *image)
{
  if (image->version_major >= 8)
    std::fprintf(out, "Version:               %4.4s %d.%d.%d_%d\n", image->magic,
                 image->version_major, image->version_minor, image->version_patch,
                 image->release_sub);
  else if (image->version_patch != 0)
    std::fprintf(out, "Version:               %4.4s %d.%d.%d\n", image->magic, image->version_major,
                 image->version_minor, image->version_patch);
  else
    std::fprintf(out, "Version:               %4.4s %d.%d\n", image->magic, image->version_major,
                 image->version_minor);
  std::fprintf(out, "Type:                  %s\n", VLS_vlmxfile_decode_variant(image->variant));
  if (image->release >= 81000) {
    std::fprintf(out, "Volume Type:           %s\n",
                 image->volume_type == 'S' ? "Single" : "Multi");
    if ((image->volume_flags & VLX_VOLUME_SPATIAL_INDEX_ORDER) != 0)
      std::fprintf(out, "Property:              SpatialIndexOrder\n");
  }
  std::fprintf(out, "\n");
}

extern "C" void VLS_list_layer_info(const VL_LAYERINFO *layer)
{
  if (layer == nullptr)
    return;
  FILE *out = VLS_list_file_ptr();
  std::fprintf(out, "Layer ID:              %ld \n", static_cast<long>(layer->layer_id));
  std::fprintf(out, "Description:           %s \n", layer->description);
  std::fprintf(out, "Database Name:         %s \n", layer->database);
  std::fprintf(out, "Table Owner:           %s \n", layer->owner);
  std::fprintf(out, "Table Name:            %s \n", layer->table);
  std::fprintf(out, "Spatial Column Name:   %s \n", layer->spatial_column);
  std::fprintf(out, "Minimum Shape ID:      %ld \n", static_cast<long>(layer->minimum_id));
  char grids[128];
  std::snprintf(grids, sizeof grids, "%*.*g, %*.*g, %*.*g", 10, 15, layer->grid_sizes[0], 10, 15,
                layer->grid_sizes[1], 10, 15, layer->grid_sizes[2]);
  const char *start = grids;
  while (*start == ' ')
    ++start;
  std::fprintf(out, "Grid Size 0, 1, 2:     %s \n", start);
  char letters[VLMX_EMASK_SIZE];
  VLS_encode_emask(layer->eflags, letters);
  std::fprintf(out, "Entity Type:           %s \n", letters);
  std::fprintf(out, "I/O Mode:              %s \n",
               (layer->eflags & VL_LAYER_LOAD_ONLY) != 0 ? "LOAD-ONLY" : "NORMAL");
  std::fprintf(out, "Layer Config. Keyword: %s \n", layer->layer_config);
  std::fprintf(out, "Layer Precision:       %s \n",
               (layer->eflags & VL_LAYER_64BIT_PRECISION) != 0 ? "64-bit" : "32-bit");
  char privileges[VLS_DECODE_SIZE] = "";
  VLS_decode_privileges(layer->privileges, privileges);
  std::fprintf(out, "User Privileges:       %s \n", privileges);
  std::fprintf(out, "Creation Date:         %s \n", vlmx_listing::date_text(layer->cdate).c_str());
  if (envelope_shown(layer->envelope)) {
    std::fprintf(out, "Layer Envelope: \n");
    std::fprintf(out, " minx:%15.5f, miny:%15.5f \n", layer->envelope.minx, layer->envelope.miny);
    std::fprintf(out, " maxx:%15.5f, maxy:%15.5f \n", layer->envelope.maxx, layer->envelope.maxy);
  } else {
    std::fprintf(out, "Layer Envelope:        <EMPTY>\n");
  }
}

extern "C" void VLS_list_coord_ref(const VL_COORDREF *coordref, int32_t entity_flags,
                                   int32_t detail)
{
  if (coordref == nullptr)
    return;
  FILE *out = VLS_list_file_ptr();
  bool z = entity_flags == 0 || (entity_flags & kZ) != 0;
  bool measure = entity_flags == 0 || (entity_flags & kMeasure) != 0;
  double false_x = 0, false_y = 0, units = 0;
  GK_ERROR_CODE rc = GkCoordRefGetXY(coordref, &false_x, &false_y, &units);
  if (rc == 0) {
    std::fprintf(out, "XY False Origin:       %s, %s \n", trimmed(false_x, "%.9lf").c_str(),
                 trimmed(false_y, "%.9lf").c_str());
    std::fprintf(out, "XY System Units:       %s \n", trimmed(units, "%.9lf").c_str());
    if (detail >= 1) {
      std::fprintf(out, "XY Half SysUnit:       %s \n", trimmed(coordref->xyHalf, "%.9f").c_str());
      std::fprintf(out, "XY Round:              %s \n", trimmed(coordref->xyRound, "%.9f").c_str());
    }
  } else {
    std::fprintf(out, "Error (%d): Cannot get XY coordinate info in sysunit.\n", rc);
    if (detail == 2)
      std::fprintf(out, "XY False Origin:       <None>\nXY System Units:       <None>\n");
  }
  double offset = 0;
  rc = z ? GkCoordRefGetZ(coordref, &offset, &units) : -1;
  if (z && rc == 0) {
    std::fprintf(out, "Z  Offset:             %s\n", trimmed(offset, "%.9lf").c_str());
    std::fprintf(out, "Z  Units:              %s\n", trimmed(units, "%.9lf").c_str());
    if (detail >= 1) {
      std::fprintf(out, "Z  Half SysUnit:       %s \n", trimmed(coordref->zHalf, "%.9f").c_str());
      std::fprintf(out, "Z  Round:              %s \n", trimmed(coordref->zRound, "%.9f").c_str());
    }
  } else {
    if (z)
      std::fprintf(out, "Error (%d): Cannot get Z coordinate info in sysunit.\n", rc);
    if (detail == 2)
      std::fprintf(out, "Z  Offset:             <None>\nZ  Units:              <None>\n");
  }
  rc = measure ? GkCoordRefGetM(coordref, &offset, &units) : -1;
  if (measure && rc == 0) {
    std::fprintf(out, "Measure Offset:        %s\n", trimmed(offset, "%.9lf").c_str());
    std::fprintf(out, "Measure Units:         %s\n", trimmed(units, "%.9lf").c_str());
    if (detail >= 1) {
      std::fprintf(out, "Measure Half SysUnit:  %s \n", trimmed(coordref->mHalf, "%.9f").c_str());
      std::fprintf(out, "Measure Round:         %s \n", trimmed(coordref->mRound, "%.9f").c_str());
    }
  } else {
    if (measure)
      std::fprintf(out, "Error (%d): Cannot get Measurement info in sysunit.\n", rc);
    if (detail == 2)
      std::fprintf(out, "Measure Offset:        <None>\nMeasure Units:         <None>\n");
  }
  int32_t srid = 0;
  if (GkCoordRefGetSrId(coordref, &srid) == 0)
    std::fprintf(out, "Spatial Referencd ID:  %d\n", srid);
  std::vector<char> text(GK_DESCRIPTION_SIZE, '\0');
  if (coordref->text != nullptr && coordref->text[0] != '\0')
    std::snprintf(text.data(), text.size(), "%s", coordref->text);
  else
    GkCoordRefGetDescription(coordref, text.data());
  std::fprintf(out, "Coordinate System:     %s\n", text.data());
}

extern "C" void VLS_list_colnames(int32_t count, char *const *names)
{
  FILE *out = VLS_list_file_ptr();
  for (int32_t i = 0; names != nullptr && i < count; ++i)
    std::fprintf(out, "%2d, <%s> \n", i, names[i]);
}

extern "C" void VLS_list_attr_schema(const VL_COLUMN_DEF *column)
{
  if (column == nullptr)
    return;
  std::fprintf(VLS_list_file_ptr(), "%-32s %-11s%6ld    %3d     %-8s  %s\n", column->column_name,
               VLS_get_col_type_str(column->vlm_type), static_cast<long>(column->size),
               column->decimal_digits, column->nulls_allowed ? " " : "NOT NULL",
               VLS_get_rowid_type_str(column->row_id_type));
}

extern "C" VL_ERROR_CODE VLS_list_attr_schema_list(int32_t count, const VL_COLUMN_DEF *columns)
{
  FILE *out = VLS_list_file_ptr();
  std::fprintf(out, "VLM Attribute Columns: %d \n", count);
  if (count <= 0)
    return 0;
  if (columns == nullptr)
    return -1;
  std::fprintf(out,
               "Name                                 Type    Width numDecimal  NULL?   RowID\n");
  std::fprintf(out,
               "-------------------------------- ----------- ----- ---------- -------- -----\n");
  for (int32_t i = 0; i < count; ++i)
    VLS_list_attr_schema(&columns[i]);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_list_header(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  FILE *out =
      handle->message_stream != nullptr ? handle->message_stream : VLS_vlmxfile_message_stream();
  file_line(out, handle);
  VLS_vlmxfile_list_version(out, &handle->image);
  VLS_list_set_file_ptr(out);
  const VL_LAYERINFO *layer =
      VL_vlmxinfo_has_spatial_col(handle) || handle->has_layer ? &handle->layer : nullptr;
  const VL_RASCOLINFO *raster = handle->rascolinfo;
  int32_t version = handle->image.version;
  if (version < 810) {
    VLS_list_layer_info(&handle->layer);
    std::fprintf(out, "\n");
    VLS_list_coord_ref(handle->layer.coordref, 0, 1);
    std::fprintf(out, "\n");
  } else if (version < 900) {
    if (layer != nullptr) {
      VLS_list_layer_info(layer);
      std::fprintf(out, "\n");
    }
    if (raster != nullptr) {
      VLS_list_rastercolumn_info(out, raster, "");
      std::fprintf(out, "\n");
    }
    const VL_COORDREF *coordref = layer != nullptr && layer->coordref != nullptr ? layer->coordref
                                  : raster != nullptr                            ? raster->coordref
                                                                                 : nullptr;
    VLS_list_coord_ref(coordref, 0, 1);
    std::fprintf(out, "\n");
  } else {
    if (layer != nullptr) {
      VLS_list_layer_info(layer);
      std::fprintf(out, "\n");
      if (layer->coordref != nullptr) {
        VLS_list_coord_ref(layer->coordref, 0, 1);
        std::fprintf(out, "\n");
      }
    }
    if (raster != nullptr) {
      VLS_list_rastercolumn_info(out, raster, "");
      std::fprintf(out, "\n");
      if (raster->coordref != nullptr) {
        VLS_list_coord_ref(raster->coordref, 0, 1);
        std::fprintf(out, "\n");
      }
    }
    if (handle->xmlcolinfo != nullptr) {
      VLS_list_xmlcolumn_info(out, handle->xmlcolinfo, "");
      std::fprintf(out, "\n");
    }
  }
  VLS_list_attr_schema_list(handle->column_count, handle->column_defs);
  std::fprintf(out, "\n");
  std::fflush(out);
  return 0;
}
