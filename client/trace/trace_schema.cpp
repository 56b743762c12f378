// API trace formatters of small values, columns, tables, column
// statistics, export files, registrations, layers and spatial indexes.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_system.h"
#include "vlm_trace_schema.h"

#include <cstdio>
#include <cstring>

namespace
{

using namespace vlm::trace;

constexpr int field = 24;
constexpr int nested = 28;

const char *rowid_kind_of_flags(int32_t flags)
{
  if ((flags & 0x1) == 0)
    return "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE";
  return (flags & 0x2) != 0 ? "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM"
                            : "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER";
}

void grid_stats(const VL_GRID_STATS &g)
{
  line(nested, "features:           %d", g.features);
  line(nested, "indexRecords:       %d", g.indexRecords);
  line(nested, "groupCounts:        ");
  for (int32_t count : g.groupCounts)
    line(48, "%d", count);
  line(nested, "maxFPG:             %d", g.maxFPG);
  line(nested, "gridCells:          %d", g.gridCells);
  line(nested, "featuresInside1:    %d", g.featuresInside1);
}

struct TimestampEntry {
  char table_name[160];
  int32_t last_modified_count;
};
static_assert(sizeof(TimestampEntry) == 164);

} // namespace

extern "C" {

void VLS_apitrace_date(const char *name, const struct tm *t, int32_t flags)
{
  if (!record_form("STRUCT TM", name, t, flags))
    return;
  line(field, "sec:      %d", t->tm_sec);
  line(field, "hour:     %d", t->tm_hour);
  line(field, "day:      %d", t->tm_mday);
  line(field, "month:    %d", t->tm_mon);
  line(field, "year:     %d", t->tm_year);
}

void VLS_apitrace_envelope(const char *name, const VL_ENVELOPE *e, int32_t flags)
{
  if (!record_form("VL_ENVELOPE", name, e, flags))
    return;
  line(field, "minx:    %.5f", e->minx);
  line(field, "miny:    %.5f", e->miny);
  line(field, "maxx:    %.5f", e->maxx);
  line(field, "maxy:    %.5f", e->maxy);
}

void VLS_apitrace_point(const char *name, const VL_POINT *p, int32_t flags)
{
  if (!record_form("VL_POINT", name, p, flags))
    return;
  line(field, "x:    %.5f", p->x);
  line(field, "y:    %.5f", p->y);
}

void VLS_apitrace_vlmpoint(const char *name, const VL_VLMPOINT *p, int32_t flags)
{
  if (!record_form("VL_VLMPOINT", name, p, flags))
    return;
  line(field, "x:    %.5f", p->x);
  line(field, "y:    %.5f", p->y);
  line(field, "z:    %.5f", p->z);
  line(field, "m:    %.5f", p->m);
}

void VLS_apitrace_Zrange(const char *name, const VL_ZMEXTENT *r, int32_t flags)
{
  if (!record_form("Zrange", name, r, flags))
    return;
  line(field, "minz:    %.5f", r->minz);
  line(field, "maxz:    %.5f", r->maxz);
}

void VLS_apitrace_Mrange(const char *name, const VL_ZMEXTENT *r, int32_t flags)
{
  if (!record_form("Mrange", name, r, flags))
    return;
  line(field, "minm:    %.5f", r->minm);
  line(field, "maxm:    %.5f", r->maxm);
}

void VLS_apitrace_stats(const char *name, const VL_STATS *s, int32_t flags)
{
  if (!record_form("VL_STATS", name, s, flags))
    return;
  line(field, "count:      %d", s->count);
  line(field, "min:        %.5f", s->min);
  line(field, "average:    %.5f", s->average);
  line(field, "max:        %.5f", s->max);
  line(field, "std_dev:    %.5f", s->std_dev);
}

void VLS_apitrace_input_desc(const char *name, const VL_INPUT_DESC *d, int32_t flags)
{
  if (!record_form("VL_INPUT_DESC", name, d, flags))
    return;
  line(field, "vlm_type:          %s", column_type_name(d->vlm_type));
  line(field, "size:              %d", d->size);
}

void VLS_apitrace_column_def(const char *name, const VL_COLUMN_DEF *c, int32_t flags)
{
  if (!record_form("VL_COLUMN_DEF", name, c, flags))
    return;
  line(field, "column_name:       %.*s", width(c->column_name), c->column_name);
  line(field, "vlm_type:          %s", column_type_name(c->vlm_type));
  line(field, "size:              %d", c->size);
  line(field, "decimal_digits:    %d", c->decimal_digits);
  line(field, "nulls_allowed:     %s", boolean_word(c->nulls_allowed));
  line(field, "row_id_type:       %s", rowid_column_type_name(c->row_id_type));
}

void VLS_apitrace_columninfo(const char *name, const VL_COLUMNINFO *c, int32_t flags)
{
  if (!record_form("VL_COLUMNINFO", name, c, flags))
    return;
  line(field, "database:            %.*s", width(c->database), c->database);
  line(field, "owner:               %.*s", width(c->owner), c->owner);
  line(field, "table_name:          %.*s", width(c->table_name), c->table_name);
  line(field, "column_name:         %.*s", width(c->column_name), c->column_name);
  line(field, "description:         %.*s", width(c->description), c->description);
  line(field, "vlm_type:          %s", column_type_name(c->vlm_type));
  line(field, "size:              %d", c->size);
  line(field, "decimal_digits:    %d", c->decimal_digits);
  line(field, "nulls_allowed:     %s", boolean_word(c->column_flags & 0x4));
  line(field, "row_id_type:       %s", rowid_kind_of_flags(c->column_flags));
  line(field, "tdb flag:          %d", (c->column_flags >> 8) & 0xFF);
}

void VLS_apitrace_reginfo(const char *name, const VL_REGINFO *r, int32_t flags)
{
  if (!record_form("VL_REGINFO", name, r, flags))
    return;
  line(field, "table_name:          %.*s", width(r->table_name), r->table_name);
  line(field, "privileges:          %d", r->privileges);
  line(field, "config_keyword:      %.*s", width(r->config_keyword), r->config_keyword);
  line(field, "description:         %.*s", width(r->description), r->description);
  line(field, "reg_id:              %d", r->reg_id);
  line(field, "minimum_id:          %d", static_cast<int32_t>(r->minimum_id));
  struct tm t {
  };
  VLS_localtime(static_cast<time_t>(r->registration_date), &t);
  line(field, "registration_date:    ");
  line(nested, "sec:             %d", t.tm_sec);
  line(nested, "hour:            %d", t.tm_hour);
  line(nested, "day:             %d", t.tm_mday);
  line(nested, "month:           %d", t.tm_mon);
  line(nested, "year:            %d", t.tm_year);
  line(22, "rowid_column:        %.*s", width(r->rowid_column), r->rowid_column);
  line(22, "imv_view_name:        %.*s", width(r->imv_view_name), r->imv_view_name);
}

void VLS_apitrace_tdbtable_timestamp_list(const char *name, const void *list, int32_t count,
                                          int32_t flags)
{
  if (!record_form("VL_TDBTABLE_TIMESTAMP", name, list, flags))
    return;
  const auto *entries = static_cast<const TimestampEntry *>(list);
  for (int32_t i = 0; i < count; ++i) {
    line(field, "table_name:            %.*s", width(entries[i].table_name), entries[i].table_name);
    line(field, "last_modified_count:   %d", entries[i].last_modified_count);
  }
}

void VLS_apitrace_fileinfo(const char *name, const VL_FILEINFO *f, int32_t flags)
{
  if (!record_form("VL_FILEINFO", name, f, flags))
    return;
  line(field, "name:                  %.*s", width(f->name), f->name);
  line(field, "io_mode:               %d", f->io_mode);
  line(field, "file_type:             %s", file_object_type_name(f->file_type));
  line(field, "file_version:          %d", f->file_version);
  line(field, "feat_class:            %.*s", width(f->feat_class), f->feat_class);
  line(field, "lyr_eflags:            %d", f->lyr_eflags);
  line(16, "ADDR of extfile_handle:        %#llx", address_of(f->extfile_handle));
  line(field, "num_columns:           %d", f->num_columns);
  if (f->column_defs == nullptr)
    return;
  for (int32_t i = 0; i < f->num_columns; ++i) {
    char label[32];
    snprintf(label, sizeof label, "column_defs[%d]", i);
    VLS_apitrace_column_def(label, &f->column_defs[i], input_value);
  }
}

void VLS_apitrace_layerinfo(const char *name, const VL_LAYERINFO *l, int32_t flags)
{
  if (!record_form("VL_LAYERINFO", name, l, flags))
    return;
  line(field, "layer_id:              %d", l->layer_id);
  line(field, "description:           %.*s", width(l->description), l->description);
  line(field, "privileges:            %s", privilege_words(l->privileges).c_str());
  line(field, "optimal array size:    %d", l->optimal_array_size);
  line(field, "coordref:              %#llx", address_of(l->coordref));
  line(field, "envelope:              ");
  line(nested, "minx:              %.5f ", l->envelope.minx);
  line(nested, "miny:              %.5f ", l->envelope.miny);
  line(nested, "maxx:              %.5f ", l->envelope.maxx);
  line(nested, "maxy:              %.5f ", l->envelope.maxy);
  line(field, "grid_sizes:            %.5f %.5f %.5f", l->grid_sizes[0], l->grid_sizes[1],
       l->grid_sizes[2]);
  line(field, "minimum_id:            %d", static_cast<int32_t>(l->minimum_id));
  line(field, "shape_types:           %s", shape_type_mask_words(l->eflags).c_str());
  line(field, "eflags:                0x%8x", static_cast<unsigned>(l->eflags));
  line(field, "table:                 %.*s", width(l->table), l->table);
  line(field, "spatial_column:        %.*s", width(l->spatial_column), l->spatial_column);
}

void VLS_apitrace_layer_stats(const char *name, const VL_LAYER_STATS *s, int32_t flags)
{
  if (!record_form("VL_LAYER_STATS", name, s, flags))
    return;
  line(field, "layer_id:             %d", s->layer_id);
  line(field, "NILs:                 %d", s->NILs);
  line(field, "POINTs:               %d", s->POINTs);
  line(field, "MultiPOINTs:          %d", s->MultiPOINTs);
  line(field, "LINEs:                %d", s->LINEs);
  line(field, "MultiLINEs:           %d", s->MultiLINEs);
  line(field, "SIMPLE_LINEs:         %d", s->SIMPLE_LINEs);
  line(field, "MultiSIMPLE_LINEs:    %d", s->MultiSIMPLE_LINEs);
  line(field, "AREAs:                %d", s->AREAs);
  line(field, "MultiAREAs:           %d", s->MultiAREAs);
  line(field, "TotalFeatures:        %d", s->TotalFeatures);
  line(field, "bounds:               ");
  line(nested, "minx:             %.5f", s->bounds.minx);
  line(nested, "miny:             %.5f", s->bounds.miny);
  line(nested, "maxx:             %.5f", s->bounds.maxx);
  line(nested, "maxy:             %.5f", s->bounds.maxy);
  line(field, "lastModified:         %d", s->lastModified);
  line(field, "minFid:               %d", s->minFid);
  line(field, "maxFid:               %d", s->maxFid);
  line(field, "minPoints:            %d", s->minPoints);
  line(field, "maxPoints:            %d", s->maxPoints);
  line(field, "minArea:              %.5f", s->minArea);
  line(field, "maxArea:              %.5f", s->maxArea);
  line(field, "minLength:            %.5f", s->minLength);
  line(field, "maxLength:            %.5f", s->maxLength);
  line(field, "averagePoints:        %.5f", s->averagePoints);
  line(field, "averageArea:          %.5f", s->averageArea);
  line(field, "averageLength:        %.5f", s->averageLength);
}

void VLS_apitrace_si_stats(const char *name, const VL_SI_STATS *s, int32_t flags)
{
  if (!record_form("VL_SI_STATS", name, s, flags))
    return;
  line(field, "table:              %.*s", width(s->table), s->table);
  line(field, "column:             %.*s", width(s->column), s->column);
  line(field, "nGrids:             %d", s->nGrids);
  for (int i = 0; i < 3; ++i) {
    line(field, "grids[%d]:     ", i);
    grid_stats(s->grids[i]);
  }
}

void VLS_apitrace_spatialref(const char *name, const VL_SPATIALREF *s, int32_t flags)
{
  if (!record_form("VL_SPATIALREF", name, s, flags))
    return;
  line(field, "srid:                 %d", s->srid);
  line(field, "description:          %.*s", width(s->description), s->description);
  line(field, "auth_name:            %.*s", width(s->auth_name), s->auth_name);
  line(field, "auth_srid:            %d", s->auth_srid);
  line(field, "coordref:             %#llx", address_of(s->coordref));
}

} // extern "C"
