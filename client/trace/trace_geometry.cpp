// API trace formatters of coordinate references, coordinate systems,
// shapes, annotations, shape relations and the point and shape tables;
// values come from the geometry and projection libraries, and a failing
// call writes its error line instead.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "gk_text.h"
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "util/geometry/geometry_services.h"
#include "vlm_trace_schema.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 24;
constexpr int nested = 28;

void object_name(const char *type, const char *name, const void *object, int32_t flags,
                 void (*name_of)(const void *, char *))
{
  if (!record_form(type, name, object, flags))
    return;
  char text[KP_NAME_SIZE] = "";
  name_of(object, text);
  line(field, "name:          %s", text);
}

void coordsys_name(const void *object, char *text)
{
  if (kp_projcs_p(object))
    kp_projcs_name(static_cast<KP_PROJCS>(const_cast<void *>(object)), text);
  else if (kp_geogcs_p(object))
    kp_geogcs_name(static_cast<KP_GEOGCS>(const_cast<void *>(object)), text);
}

void geogtran_name(const void *object, char *text)
{
  kp_geogtran_name(static_cast<KP_GEOGTRAN>(const_cast<void *>(object)), text);
}

} // namespace

extern "C" {

void VLS_apitrace_coordref(const char *name, const VL_COORDREF *c, int32_t flags)
{
  if (!record_form("VL_COORDREF", name, c, flags))
    return;
  char description[GK_DESCRIPTION_SIZE];
  if (GkCoordRefGetDescription(c, description) == GK_SUCCESS)
    line(field, "description:    %s", description);
  else
    line(field, "description:    Error - could not get description");
  int32_t id = 0;
  if (GkCoordRefGetId(c, &id) == GK_SUCCESS)
    line(field, "id:             %d", id);
  else
    line(field, "id:             Error - could not get id");
  LFLOAT a = 0, b = 0, units = 0;
  if (GkCoordRefGetM(c, &a, &b) == GK_SUCCESS) {
    line(field, "falsem:         %.5f", a);
    line(field, "munits:         %.5f", b);
  } else {
    line(field, "falsem:         Error - could not get false m");
    line(field, "munits:         Error - could not get m units");
  }
  if (GkCoordRefGetMRange(c, &a, &b) == GK_SUCCESS) {
    line(field, "mmin:           %.5f", a);
    line(field, "mmax:           %.5f", b);
  } else {
    line(field, "mmin:           Error - could not get min m");
    line(field, "mmax:           Error - could not get max m");
  }
  if (GkCoordRefGetXY(c, &a, &b, &units) == GK_SUCCESS) {
    line(field, "falsex:         %.5f", a);
    line(field, "falsey:         %.5f", b);
    line(field, "xyunits:        %.5f", units);
  } else {
    line(field, "falsex:         Error - could not get false x");
    line(field, "falsey:         Error - could not get false y");
    line(field, "xyunits:        Error - could not get xy units");
  }
  if (GkCoordRefGetZ(c, &a, &b) == GK_SUCCESS) {
    line(field, "falsez:         %.5f", a);
    line(field, "zunits:         %.5f", b);
  } else {
    line(field, "falsez:         Error - could not get false z");
    line(field, "zunits:         Error - could not get z units");
  }
  int32_t number = 0;
  if (GkCoordRefGetSrId(c, &number) == GK_SUCCESS)
    line(field, "Spatial Ref id: %d", number);
  else
    line(field, "Spatial Ref id: Error - could not get id");
  if (GkCoordRefGetPrecision(c, &number) == GK_SUCCESS)
    line(field, "Precision:      %d", number);
  else
    line(field, "Precision: Error - could not get id");
}

void VLS_apitrace_snapped_point(const char *name, const VL_SNAPPED_POINT *p, int32_t flags)
{
  if (!record_form("VL_SNAPPED_POINT", name, p, flags))
    return;
  line(field, "x:       %.5f", p->x);
  line(field, "y:       %.5f", p->y);
  line(field, "z:       %.5f", p->z);
  line(field, "mask:    %u", p->mask);
}

void VLS_apitrace_coordsys(const char *name, KP_COORDSYS value, int32_t flags)
{
  object_name("KP_COORDSYS", name, value, flags, coordsys_name);
}

void VLS_apitrace_geogtran(const char *name, KP_GEOGTRAN value, int32_t flags)
{
  object_name("KP_GEOGTRAN", name, value, flags, geogtran_name);
}

void VLS_apitrace_shape(const char *name, VL_SHAPE *s, int32_t flags)
{
  if (!record_form("VL_SHAPE", name, s, flags))
    return;
  GkShape *g = &s->geometry;
  line(field, "anno:             %#llx", address_of(s->anno));
  LFLOAT a = 0, b = 0;
  if (GkShapeGetArea(g, 0, &a) == GK_SUCCESS)
    line(field, "area:             %.5f", a);
  else
    line(field, "area:             Error - could not get area");
  line(field, "cad:              %#llx", address_of(s->cad));
  line(field, "coordref:         %#llx", address_of(g->coordRef));
  VL_ENVELOPE extent{};
  if (GkShapeGetExtent(g, 0, &extent) == GK_SUCCESS) {
    line(field, "extent:           ");
    line(nested, "minx:         %.5f", extent.minx);
    line(nested, "miny:         %.5f", extent.miny);
    line(nested, "maxx:         %.5f", extent.maxx);
    line(nested, "maxy:         %.5f", extent.maxy);
  } else {
    line(field, "extent:           Error - could not get extent");
  }
  if (GkShapeGetLength(g, 0, &a) == GK_SUCCESS)
    line(field, "length:           %.5f", a);
  else
    line(field, "length:           Error - could not get length");
  if (GkShapeGet3DLength(g, 0, &a) == GK_SUCCESS)
    line(field, "3D_length:        %.5f", a);
  else
    line(field, "3D_length:        ");
  line(field, "Mrange:");
  if (GkShapeGetMRange(g, 0, &a, &b) == GK_SUCCESS) {
    line(nested, "mmin:         %.5f", a);
    line(nested, "mmax:         %.5f", b);
  }
  int32_t parts = 0, subparts = 0;
  if (GkShapeGetNumParts(g, &parts, &subparts) == GK_SUCCESS) {
    line(field, "num_parts:        %d", parts);
    line(field, "num_subparts:     %d", subparts);
  } else {
    line(field, "num_parts:        Error - could not get num_parts");
    line(field, "num_subparts:     Error - could not get num_subparts");
  }
  if (GkShapeGetNumPoints(g, 0, 0, &parts) == GK_SUCCESS)
    line(field, "num_pts:          %d", parts);
  else
    line(field, "num_pts:          Error - could not get num_pts");
  GK_SHAPE_KIND kind = 0;
  if (GkShapeGetType(g, &kind) == GK_SUCCESS)
    line(field, "shape_type:       %s", shape_type_name(kind));
  else
    line(field, "shape_type:       Error - could not get shape_type");
  if (GkShapeGetTextSize(g, &parts) == GK_SUCCESS)
    line(field, "text_size:        %d", parts);
  else
    line(field, "text_size:        Error - could not get text_size");
  if (GkShapeGetZRange(g, 0, &a, &b) == GK_SUCCESS) {
    line(field, "Zrange:           ");
    line(nested, "zmin:         %.5f", a);
    line(nested, "zmax:         %.5f", b);
  } else {
    line(field, "Zrange:           Error - could not get Zrange");
  }
}

void VLS_apitrace_anno(const char *name, const VL_ANNO *a, int32_t flags)
{
  if (!record_form("VL_ANNO", name, a, flags))
    return;
  line(field, "justification:    %s", anno_justification_name(a->justification));
  if (a->leader_line != nullptr)
    line(field, "leader_line:      %#llx", address_of(a->leader_line));
  else
    line(field, "leader_line:      NULL");
  line(field, "level:            %d", a->level);
  line(field, "x_offset:         %.5f", a->x_offset);
  line(field, "y_offset:         %.5f", a->y_offset);
  if (a->placement != nullptr)
    line(field, "placement:        %#llx", address_of(a->placement));
  else
    line(field, "placement:        NULL");
  line(field, "symbol:           %d", a->symbol);
  if (a->text[0] != '\0')
    line(field, "text:             %.*s", width(a->text), a->text);
  else
    line(field, "text:             empty string");
  line(field, "height:           %.5f", a->height);
  line(field, "gap_ratio:        %.5f", a->gap_ratio);
  line(field, "level:            %d", a->level);
}

void VLS_apitrace_cbm_info(const char *name, const VL_CBM_INFO *c, int32_t flags)
{
  if (!record_form("VL_CBM_INFO", name, c, flags))
    return;
  line(field, "primary_entity_type:    %s", shape_type_name(c->primary_entity_type));
  line(field, "secondary_entity_type:  %s", shape_type_name(c->secondary_entity_type));
  line(field, "mask:                   %d", c->mask);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      line(field, "sectdims[%d][%d]:       %d", i, j, c->sectdims[i][j]);
}

void VLS_apitrace_stable(const char *name, const VL_STABLE *t, int32_t flags)
{
  if (!record_form("VL_STABLE", name, t, flags))
    return;
  line(field, "extent:      ");
  VL_ENVELOPE extent{};
  if (t->coordref != nullptr &&
      GksEnvelopeToPlane(t->coordref, &t->extent, &extent) == GK_SUCCESS) {
    line(nested, "minx:       %.5f", extent.minx);
    line(nested, "miny:       %.5f", extent.miny);
    line(nested, "maxx:       %.5f", extent.maxx);
    line(nested, "maxy:       %.5f", extent.maxy);
  }
  line(field, "num_shapes:     %d", t->num_shapes);
  line(field, "concurrency:    %s", concurrency_policy_name(t->concurrency));
}

void VLS_apitrace_ptable(const char *name, const VL_PTABLE *t, int32_t flags)
{
  if (!record_form("VL_PTABLE", name, t, flags))
    return;
  line(field, "concurrency:    %s", concurrency_policy_name(t->concurrency));
  line(field, "window:         ");
  line(nested, "minx:        %lld", static_cast<long long>(t->window.minx));
  line(nested, "miny:        %lld", static_cast<long long>(t->window.miny));
  line(nested, "maxx:        %lld", static_cast<long long>(t->window.maxx));
  line(nested, "maxy:        %lld", static_cast<long long>(t->window.maxy));
  line(field, "coordref:        %#llx", address_of(t->coordref));
}

} // extern "C"
