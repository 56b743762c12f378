// API trace formatters of raster columns, bands, rasters, raster
// attributes, tiles, constraints and transforms, and XML columns, indexes
// and tags.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_trace_schema.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 9;
// Transforms keep the indent of the geometry records.
constexpr int transform_field = 24;

} // namespace

extern "C" {

void VLS_apitrace_rastercolumn(const char *name, const VL_RASCOLINFO *c, int32_t flags)
{
  if (!record_form("VL_RASCOLINFO", name, c, flags))
    return;
  line(field, "rastercolumn id: %d", c->rastercolumn_id);
  line(field, "base rastercolumn id: %d", c->base_rastercolumn_id);
  line(field, "Column Description: %.*s", width(c->description), c->description);
  line(field, "Business Tab owner: %.*s", width(c->owner), c->owner);
  line(field, "Table Name: %.*s", width(c->table_name), c->table_name);
  line(field, "Raster Column: %.*s", width(c->raster_column), c->raster_column);
  line(field, "Creation Date: %d", c->cdate);
  line(field, "Privileges: %d", c->privileges);
  line(field, "Config keyword: %.*s", width(c->config_keyword), c->config_keyword);
  line(field, "Minimum Image ID: %u", c->minimum_id);
  line(field, "Column Mask: %d", static_cast<int32_t>(c->rastercolumn_mask));
}

void VLS_apitrace_rasterinfo(const char *name, const VL_RASTERINFO *r, int32_t flags)
{
  if (!record_form("VL_RASTERINFO", name, r, flags))
    return;
  line(field, "Raster Number: %d", r->raster_id);
  line(field, "Raster Column Number: %d", r->rastercolumn_id);
  line(field, "Raster Description: %.*s", width(r->description), r->description);
}

void VLS_apitrace_rasterband(const char *name, const VL_RASBANDINFO *b, int32_t flags)
{
  if (!record_form("VL_RASBANDINFO", name, b, flags))
    return;
  line(field, "rasterband id: %d", b->band_id);
  line(field, "sequence number: %d", b->sequence_nbr);
  line(field, "Band Name: %.*s", width(b->band_name), b->band_name);
  line(field, "rasterid: %d", b->raster_id);
  line(field, "rastercolumn id: %d", b->rastercolumn_id);
  line(field, "Creation Date: %d", b->cdate);
  line(field, "Last Mod. Date: %d", b->mdate);
  line(field, "Band Flags: %d", b->band_flags);
  line(field, "Band Types: %d", b->band_types);
  line(field, "Band Width: %d", b->band_width);
  line(field, "Band Height: %d", b->band_height);
  line(field, "Tile Width: %d", b->tile_width);
  line(field, "Tile Height: %d", b->tile_height);
  line(field, "Update Mask: %d", static_cast<int32_t>(b->update_mask));
  line(field, "X coord block Org: %f", b->block_origin_x);
  line(field, "Y coord block Org: %f", b->block_origin_y);
  line(field, "Update Mask: %d", static_cast<int32_t>(b->update_mask));
  line(field, "envelope minx:    %.5f", b->extent.minx);
  line(field, "envelope miny:    %.5f", b->extent.miny);
  line(field, "envelope maxx:    %.5f", b->extent.maxx);
  line(field, "envelope maxy:    %.5f", b->extent.maxy);
  line(field, "connection: %#llx", address_of(b->connection));
}

void VLS_apitrace_rasterattr(const char *name, const VL_RASTERATTR *a, int32_t flags)
{
  if (!record_form("VL_RASTERATTR", name, a, flags))
    return;
  line(field, "raster id: %d", a->raster_id);
  line(field, "raster column id: %d", a->rascol_id);
  line(field, "tile width: %d", a->tile_width);
  line(field, "tile height: %d", a->tile_height);
  line(field, "band width: %d", a->band_width);
  line(field, "band height: %d", a->band_height);
  line(field, "num bands: %d", a->num_bands);
  line(field, "pixel type: %d", a->pixel_type);
  line(field, "compression: %d", static_cast<int32_t>(a->compression));
  line(field, "max level: %d", a->max_level);
  line(field, "flags: %d", static_cast<int32_t>(a->flags));
  line(field, "colormap length: %d", a->colormap_length);
  line(field, "tile origin x: %f", a->tile_origin_x);
  line(field, "tile origin y: %f", a->tile_origin_y);
  line(field, "input mode: %s", boolean_word(a->input_mode));
  line(field, "mosaic mode: %s", boolean_word(a->mosaic_mode));
  line(field, "mask mode: %s", boolean_word(a->mask_mode));
  line(field, "import mode: %s", boolean_word(a->import_mode));
  line(field, "skip level1: %s", boolean_word(a->flags & VL_RASTERATTR_SKIP_LEVEL_ONE));
  line(field, "set null data: %s", boolean_word(a->set_null_data));
  line(field, "is_max_level_set: %s", boolean_word(a->is_max_level_set));
  line(field, "refreshed: %s", boolean_word(a->refreshed));
}

void VLS_apitrace_rastertile(const char *name, const VL_RASTILEINFO *t, int32_t flags)
{
  if (!record_form("VL_RASTILEINFO", name, t, flags))
    return;
  line(field, "rasterband id: %d", t->rasterband_id);
  line(field, "band types: %d", static_cast<int32_t>(t->band_types));
  line(field, "row: %d", t->row);
  line(field, "column: %d", t->column);
  line(field, "scale factor: %d", t->level);
  line(field, "data length: %d", t->data_length);
  line(field, "number of pixels: %d", t->num_pixels);
}

void VLS_apitrace_rasterconstraint(const char *name, const VL_RASCONSTRAINT *c, int32_t flags)
{
  if (!record_form("VL_RASCONSTRAINT", name, c, flags))
    return;
  const int32_t band = c->num_bands > 0 && c->band_list != nullptr ? c->band_list[0] : 0;
  line(field, "number of bands: %d", c->num_bands);
  line(field, "scaling factor: %d", c->level);
  line(field, "band number: %d", band);
  line(field, "minx: %d", c->min_column);
  line(field, "miny: %d", c->min_row);
  line(field, "maxx: %d", c->max_column);
  line(field, "maxy: %d", c->max_row);
  line(field, "has_envelope:     %s", boolean_word(c->has_envelope));
}

void VLS_apitrace_transforminfo(const char *name, const VL_TRANSFORMINFO *t, int32_t flags)
{
  if (!record_form("VL_TRANSFORMINFO", name, t, flags))
    return;
  line(transform_field, "name:              %.*s", width(t->name), t->name);
  line(transform_field, "type:              %s", transform_type_name(t->type));
}

void VLS_apitrace_xmltaginfo(const char *name, const VL_XMLTAGINFO *t, int32_t flags)
{
  if (!record_form("VL_XMLTAGINFO", name, t, flags))
    return;
  line(field, "name: %.*s", width(t->tag_name), t->tag_name);
  line(field, "data_type: %d", t->data_type);
  line(field, "alias: %d", t->alias);
  line(field, "description: %.*s", width(t->description), t->description);
  line(field, "is_excluded: %d", t->is_excluded);
}

void VLS_apitrace_xmlcolumninfo(const char *name, const VL_XMLCOLUMNINFO *c, int32_t flags)
{
  if (!record_form("VL_XMLCOLUMNINFO", name, c, flags))
    return;
  line(field, "minimum_id: %d", c->minimum_id);
  line(field, "table: %.*s", width(c->table), c->table);
  line(field, "column_name: %.*s", width(c->column), c->column);
  line(field, "config_keyword: %.*s", width(c->config_keyword), c->config_keyword);
  VLS_apitrace_xmlindexinfo("index", c->index, input_address);
}

void VLS_apitrace_xmlindexinfo(const char *name, const VL_XMLINDEXINFO *x, int32_t flags)
{
  if (!record_form("VL_XMLINDEXINFO", name, x, flags))
    return;
  line(field, "index_type: %d", x->index_type);
  line(field, "owner: %.*s", width(x->owner), x->owner);
  line(field, "name: %.*s", width(x->index_name), x->index_name);
  line(field, "description: %.*s", width(x->description), x->description);
  line(field, "num_tags: %d", x->num_tags);
  if (x->tags != nullptr)
    for (int32_t i = 0; i < x->num_tags; ++i)
      VLS_apitrace_xmltaginfo("tag", &x->tags[i], input_address);
}

} // extern "C"
