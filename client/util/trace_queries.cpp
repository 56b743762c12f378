// API trace formatters of spatial filters and SQL constructs.
#include "vlm_trace_queries.h"
#include "util/trace_lines.h"
#include "util/trace_names.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 24;

// The construct's lines under its header or under a query's "construct:".
void construct_group(const VL_SQL_CONSTRUCT &c)
{
  line(28, "num_tables:    %d", c.num_tables);
  line(28, "tables:");
  if (c.tables != nullptr)
    for (int32_t i = 0; i < c.num_tables; ++i)
      line(31, "%s", text_of(c.tables[i]));
  line(28, "where:         %s", text_of(c.where));
}

} // namespace

extern "C" {

void VLS_apitrace_filter(const char *name, const VL_FILTER *f, int32_t flags)
{
  if (!record_form("VL_FILTER", name, f, flags))
    return;
  line(field, "table:     %.*s", width(f->table), f->table);
  line(field, "column:    %.*s", width(f->column), f->column);
  if (f->filter_type == VL_SHAPE_FILTER) {
    line(field, "type:      VL_SHAPE_FILTER");
    line(field, "shape:     %#llx", address_of(f->filter.shape));
  } else if (f->filter_type == VL_ID_FILTER) {
    line(field, "type:      VL_ID_FILTER");
    line(field, "id:        %d", f->filter.id);
    line(field, "table:     %.*s", width(f->id_table), f->id_table);
  } else {
    line(field, "type:      UNKNOWN");
  }
  line(field, "method:    %s", search_method_name(f->method));
  line(field, "truth:     %s", boolean_word(f->truth));
}

void VLS_apitrace_sql_construct(const char *name, const VL_SQL_CONSTRUCT *c, int32_t flags)
{
  if (record_form("VL_SQL_CONSTRUCT", name, c, flags))
    construct_group(*c);
}

} // extern "C"
