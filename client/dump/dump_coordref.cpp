// Dumps of coordinate references and of the records that carry one:
// layers and spatial references.
#include "dump/dump_lines.h"
#include "gk_coordref.h"
#include "vlm_layerinfo.h"
#include "vlm_spatialref.h"

#include <string>

namespace
{

using vlm::dump::Lines;
using vlm::dump::nested_indent;

// "%.6lf" or "%.9f" without trailing zeros, keeping one after the point.
std::string trimmed(double value, int decimals)
{
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  while (result.size() > 1 && result.back() == '0' && result[result.size() - 2] != '.')
    result.pop_back();
  return result;
}

std::string fixed(double value, int decimals)
{
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

const char *precision_name(int32_t precision)
{
  switch (precision) {
  case 0:
    return "Default";
  case 32:
    return "32-bit";
  case 64:
    return "64-bit";
  default:
    return "(Invalid)";
  }
}

void list_axis_group(const Lines &out, const char *const labels[4], bool known,
                     const std::string values[4])
{
  for (int i = 0; i < 4; ++i)
    out.text(labels[i], known ? values[i].c_str() : "<None>");
}

std::string grid_sizes(const double grids[3])
{
  char text[128];
  snprintf(text, sizeof text, "%*.*g, %*.*g, %*.*g", 10, 15, grids[0], 10, 15, grids[1], 10, 15,
           grids[2]);
  const char *start = text;
  while (*start == ' ')
    ++start;
  return start;
}

void list_layer(const Lines &out, const VL_LAYERINFO &layer, int32_t test_empty,
                const std::string &indent)
{
  char decoded[VLS_DECODE_SIZE];
  out.number("Layer ID:", layer.layer_id);
  out.text("Description:", layer.description);
  out.text("DB name:", layer.database);
  out.text("Table Owner:", layer.owner);
  out.text("Table Name:", layer.table);
  out.text("Spatial Column Name:", layer.spatial_column);
  out.number("Minimum Shape ID:", layer.minimum_id);
  out.number("Optimal Array Size:", layer.optimal_array_size);
  out.text("Grid Size 0, 1, 2:", grid_sizes(layer.grid_sizes).c_str());
  out.text("Entity Type:", VLS_decode_eflags(layer.eflags, decoded));
  out.text("Storage Type:", VLS_decode_storage_type(layer.eflags, decoded));
  out.time("Creation Date:", layer.cdate);
  out.text("I/O Mode:", (layer.eflags & VL_LAYER_LOAD_ONLY) ? "LOAD-ONLY" : "NORMAL");
  out.text("Layer Config. Keyword:", layer.layer_config);
  out.text("Autolocking:", (layer.eflags & VL_LAYER_NO_AUTOLOCKING) ? "Disabled" : "Enabled");
  out.text("Precision:", (layer.layer_mask & VL_LAYER_DEFAULT_PRECISION) ? "Default"
                         : (layer.eflags & VL_LAYER_64BIT_PRECISION)     ? "64-bit"
                                                                         : "32-bit");
  out.text("User Privileges:", VLS_decode_privileges(layer.privileges, decoded));
  if (layer.stats_date != 0)
    out.time("Stats Date:", layer.stats_date);
  fprintf(out.stream(), "%sLayer Envelope:\n", out.prefix());
  VL_list_envelope(out.stream(), &layer.envelope, test_empty, indent.c_str());
  fprintf(out.stream(), "%sCoordRef:\n", out.prefix());
  VL_list_coord_ref(out.stream(), layer.coordref, indent.c_str());
}

} // namespace

extern "C" void VL_list_coord_ref(FILE *stream, const VL_COORDREF *coordref, const char *prefix)
{
  if (coordref == nullptr)
    return;
  const Lines out(stream, prefix, 23);

  double origin_x = 0;
  double origin_y = 0;
  double units = 0;
  const bool xy = GkCoordRefGetXY(coordref, &origin_x, &origin_y, &units) == GK_SUCCESS;
  static const char *const xy_labels[4] = {
      "XY False Origin:", "XY System Units:", "XY Half SysUnit:", "XY Round:"};
  const std::string xy_values[4] = {trimmed(origin_x, 6) + ", " + trimmed(origin_y, 6),
                                    trimmed(units, 6), trimmed(coordref->xyHalf, 9),
                                    trimmed(coordref->xyRound, 9)};
  list_axis_group(out, xy_labels, xy, xy_values);

  double origin = 0;
  const bool z = GkCoordRefGetZ(coordref, &origin, &units) == GK_SUCCESS;
  static const char *const z_labels[4] = {
      "Z  Offset:", "Z  Units:", "Z  Half SysUnit:", "Z  Round:"};
  const std::string z_values[4] = {fixed(origin, 6), fixed(units, 6), fixed(coordref->zHalf, 9),
                                   fixed(coordref->zRound, 9)};
  list_axis_group(out, z_labels, z, z_values);

  const bool m = GkCoordRefGetM(coordref, &origin, &units) == GK_SUCCESS;
  static const char *const m_labels[4] = {
      "Measure Offset:", "Measure Units:", "Measure Half SysUnit:", "Measure Round:"};
  const std::string m_values[4] = {fixed(origin, 6), fixed(units, 6), fixed(coordref->mHalf, 9),
                                   fixed(coordref->mRound, 9)};
  list_axis_group(out, m_labels, m, m_values);

  int32_t id = 0;
  GkCoordRefGetId(coordref, &id);
  out.number("Coordinate System ID:", id);

  std::string description;
  if (coordref->text != nullptr && coordref->text[0] != '\0') {
    description = coordref->text;
  } else {
    std::string buffer(GK_DESCRIPTION_SIZE, '\0');
    if (GkCoordRefGetDescription(coordref, buffer.data()) == GK_SUCCESS)
      description = buffer.c_str();
  }
  out.text("Coordinate System:", ("\"" + description + "\"").c_str());

  int32_t srid = 0;
  GkCoordRefGetSrId(coordref, &srid);
  out.number("Spatial Reference ID:", srid);
  int32_t precision = 0;
  GkCoordRefGetPrecision(coordref, &precision);
  fprintf(stream, "%sPrecision              %s [%d]\n", out.prefix(), precision_name(precision),
          precision);
}

extern "C" void VL_list_layer_info_list(FILE *stream, const VL_LAYERINFO *layers, int32_t count,
                                        int32_t test_empty, const char *prefix)
{
  if (layers == nullptr)
    return;
  const Lines out(stream, prefix, 23);
  const std::string indent = nested_indent(prefix);
  for (int32_t i = 0; i < count; ++i)
    list_layer(out, layers[i], test_empty, indent);
}

extern "C" void VL_list_spatialref_list(FILE *stream, const VL_SPATIALREF *spatialrefs,
                                        int32_t count, int32_t /*test_empty*/, const char *prefix)
{
  if (spatialrefs == nullptr)
    return;
  const Lines out(stream, prefix, 23);
  const std::string indent = nested_indent(prefix);
  for (int32_t i = 0; i < count; ++i) {
    const VL_SPATIALREF &spatialref = spatialrefs[i];
    out.number("Spatial Ref ID:", spatialref.srid);
    out.text("Description:", spatialref.description);
    out.text("Authority Name:", spatialref.auth_name);
    out.number("Authority SRID:", spatialref.auth_srid);
    fprintf(stream, "%sCoordRef:\n", out.prefix());
    VL_list_coord_ref(stream, spatialref.coordref, indent.c_str());
  }
}
