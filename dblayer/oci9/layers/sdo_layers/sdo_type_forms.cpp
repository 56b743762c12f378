#include "layers/sdo_layers/sdo_type_forms.h"

#include <strings.h>

#include <cstdio>

#include "core/stream/stream.h"

namespace
{

// Layer flags of shapes that are more than single points: nil, lines,
// areas, multipart, measures, annotation and CAD.
constexpr int32_t kNotPointsOnly = 0x006C001D;

} // namespace

int32_t db_is_dbmstype_Spatial_type(DB_PARAM_DESC column)
{
  column.type_name[sizeof column.type_name - 1] = '\0';
  column.schema_name[sizeof column.schema_name - 1] = '\0';
  char name[sizeof column.schema_name + sizeof column.type_name + 1];
  if (column.schema_name[0])
    std::snprintf(name, sizeof name, "%s.%s", column.schema_name, column.type_name);
  else
    std::snprintf(name, sizeof name, "%s", column.type_name);
  // Topology types are MDSYS's too: a described owner must not hide them.
  return strcasecmp(name, "MDSYS.SDO_GEOMETRY") == 0 ||
                 strcasecmp(name, "SDO_TOPO_GEOMETRY") == 0 ||
                 strcasecmp(name, "MDSYS.SDO_TOPO_GEOMETRY") == 0
             ? 1
             : 0;
}

int32_t db_sqltype_add_update_stmt(DB_STREAM *stream, std::string *statement)
{
  if (!stream->layer)
    return -66;
  const bool points = (stream->layer->eflags & kNotPointsOnly) == 0;
  stream->sdo.point_form = points ? 1 : 0;
  *statement += points ? "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)"
                       : "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1)";
  return 0;
}
