// API trace formatters of spatial filters, SQL constructs, index definitions
// and query information. The query builder's records are in
// trace_query_builder.cpp.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_trace_queries.h"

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

// A text line, or its label alone (with the given blanks) for no text.
void text_line(int indent, const char *label, const char *blanks, const char *none,
               const char *text)
{
  if (text != nullptr)
    line(indent, "%s%s%s", label, blanks, text);
  else
    line(indent, "%s%s", label, none);
}

void logfile_line(const VL_QUERYINFO &q)
{
  text_line(28, "logfile:", "           ", "       ", q.logfile);
}

// Texts at indent 31 when the array is there and the count at least 1.
void text_rows(char *const *rows, int32_t count)
{
  if (rows == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    line(31, "%s", text_of(rows[i]));
}

// An XPath entry's line; the label alone when its array or entry is null.
void xpath_line(const char *label, const char *none, char *const *array, int32_t i)
{
  if (array != nullptr && array[i] != nullptr)
    line(25, "%s%s", label, array[i]);
  else
    line(25, "%s", none);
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

void VLS_apitrace_index_def(const char *name, const VL_INDEX_DEF *d, int32_t flags)
{
  if (!record_form("VL_INDEX_DEF", name, d, flags))
    return;
  line(field, "index_name:       %.*s", width(d->index_name), d->index_name);
  put("%*scolumn_name: ", field, "");
  if (d->column_names != nullptr)
    for (int16_t i = 0; i < d->num_columns; ++i)
      put(" %s ", text_of(d->column_names[i]));
  put("\n");
  line(field, "unique:     %s", boolean_word(d->unique));
  put("%*sascending:   ", field, "");
  if (d->ascending != nullptr)
    for (int16_t i = 0; i < d->num_columns; ++i)
      put(" %s ", boolean_word(d->ascending[i]));
  put("\n");
}

void VLS_apitrace_query_info(const char *name, const VL_QUERYINFO *q, int32_t flags)
{
  if (!record_form("VL_QUERYINFO", name, q, flags))
    return;
  logfile_line(*q);
  text_line(28, "groupby:", "           ", "       ", q->groupby);
  text_line(28, "having:", "           ", "       ", q->having);
  text_line(28, "orderby:", "           ", "       ", q->orderby);
  VLS_apitrace_query_select("select_info", &q->select_info, input_address);
  VLS_apitrace_query_from("from_info", &q->from_info, input_address);
  VLS_apitrace_query_where("where_info", &q->where_info, input_address);
  line(28, "num_columns:       %d", q->num_columns);
  line(28, "columns:          ");
  text_rows(q->columns, q->num_columns);
  line(28, "construct:         ");
  if (q->construct != nullptr)
    construct_group(*q->construct);
  line(28, "query_type:        %s", query_type_name(q->query_type));
  line(28, "by_clause:   %s", text_of(q->by_clause));
  line(28, "num_hints:         %d", q->num_hints);
  line(28, "hints:      ");
  text_rows(q->hints, q->num_hints);
  logfile_line(*q);
  line(28, "num_xpath_exprs:   %d", q->num_xpath_exprs);
  for (int32_t i = 0; i < q->num_xpath_exprs; ++i) {
    xpath_line("xpath_exprs:         ", "xpath_exprs:      ", q->xpath_exprs, i);
    xpath_line("xpath_tables:        ", "xpath_tables:     ", q->xpath_tables, i);
    xpath_line("xpath_columns:       ", "xpath_columns:    ", q->xpath_columns, i);
  }
}

} // extern "C"
