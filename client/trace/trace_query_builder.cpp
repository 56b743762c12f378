// API trace formatters of the query builder's records: select, from and
// where parts, query tables, constraints and shape sources. The where part,
// its constraints and the query table write no header in their value form.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_row.h"
#include "vlm_trace_queries.h"
#include "vlm_trace_schema.h"

#include <cstddef>
#include <cstring>
#include <ctime>

namespace
{

using namespace vlm::trace;

// Entries of the select and from parts are two and five words, a where
// entry holds the largest constraint record after its type (272 bytes on a
// 32-bit build); the formatters walk them as arrays of these records.
static_assert(sizeof(VL_QUERYCOLUMN) == 2 * sizeof(void *));
static_assert(offsetof(VL_QUERYCOLUMN, name) == sizeof(void *));
static_assert(sizeof(VL_QUERYWHERE_ENTRY::constraint) == sizeof(VL_XMLCONSTRAINT));
static_assert(offsetof(VL_QUERYWHERE_ENTRY, constraint) == alignof(VL_XMLCONSTRAINT));
static_assert(sizeof(void *) != 4 || sizeof(VL_QUERYJOIN) == 5 * 4);
static_assert(sizeof(void *) != 4 || sizeof(VL_QUERYWHERE_ENTRY) == 272);

// Length of a text within `room` bytes, trailing blanks, tabs and newlines
// left out.
int trimmed_length(const char *text, size_t room)
{
  size_t n = strnlen(text, room);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n'))
    --n;
  return static_cast<int>(n);
}

// The caller's value of a numeric type, read whatever its alignment.
template <typename T> T value_as(const void *value)
{
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

void parameter_value(const VL_INPUT_DESC &desc, const VL_INPUT_VALUE &entry)
{
  if (entry.indicator == nullptr || entry.value == nullptr) {
    line(15, "value:       ");
    return;
  }
  const void *value = entry.value;
  const char *text = static_cast<const char *>(value);
  switch (desc.vlm_type) {
  case VL_INT16_TYPE:
    line(19, "value:       %d", value_as<int16_t>(value));
    break;
  case VL_INT32_TYPE:
    line(19, "value:       %d", value_as<int32_t>(value));
    break;
  case VL_INT64_TYPE:
    line(19, "value:       %lld", static_cast<long long>(value_as<int64_t>(value)));
    break;
  case VL_FLOAT32_TYPE:
    line(19, "value:       %f", static_cast<double>(value_as<float>(value)));
    break;
  case VL_FLOAT64_TYPE:
    line(19, "value:       %lf", value_as<double>(value));
    break;
  case VL_STRING_TYPE:
    line(19, "value:       %.*s",
         trimmed_length(text, desc.size > 0 ? static_cast<size_t>(desc.size) : 0), text);
    break;
  case VL_UUID_TYPE:
    line(19, "value:       %.*s", trimmed_length(text, 38), text);
    break;
  case VL_DATE_TYPE:
    VLS_apitrace_date("date_time", static_cast<const struct tm *>(value), input_address);
    VLS_apitrace_date("date_time", static_cast<const struct tm *>(value), input_value);
    break;
  default:
    line(19, "value:       UNKNOWN");
    break;
  }
}

void join_table(const char *label, int indent, const VL_QUERYTABLE *table)
{
  line(indent, "%s", label);
  if (table != nullptr)
    VLS_apitrace_query_table("query_table", table, input_address);
}

// The kept shape of a shape source, or NULL for none.
VL_SHAPE *kept_shape(const VL_SHAPESOURCE &s)
{
  return s.num_shapes > 0 && s.shapes != nullptr ? s.shapes[0] : nullptr;
}

} // namespace

extern "C" {

void VLS_apitrace_query_select(const char *name, const VL_QUERYSELECT *s, int32_t flags)
{
  if (!record_form("VL_QUERYSELECT", name, s, flags))
    return;
  line(4, "num_columns:    %d", s->num_columns);
  line(4, "column_name:");
  if (s->columns == nullptr) {
    line(4, "NULL");
    return;
  }
  for (int32_t i = 0; i < s->num_columns; ++i)
    line(5, "%s", text_of(s->columns[i].name));
}

void VLS_apitrace_query_column(const char *name, const VL_QUERYCOLUMN *c, int32_t flags)
{
  if (record_form("VL_QUERYCOLUMN", name, c, flags))
    line(22, "name:           %s", text_of(c->name));
}

void VLS_apitrace_query_from(const char *name, const VL_QUERYFROM *f, int32_t flags)
{
  if (!record_form("VL_QUERYFROM", name, f, flags))
    return;
  line(9, "Join mode:       %d", f->join_mode);
  line(0, "Number of elements:       %d", f->num_elements);
  line(13, "Joins:         ");
  if (f->elements == nullptr)
    return;
  for (int32_t i = 0; i < f->num_elements; ++i) {
    const VL_QUERYJOIN &join = f->elements[i];
    join_table("Left table:      ", 12, join.left_table);
    line(14, "Join type:    %d", join.join_type);
    line(8, "Constraint_type:    %d", join.constraint_type);
    if (join.constraint_spec != nullptr)
      line(0, "Constraint specification:    %s", join.constraint_spec);
    else
      line(0, "Constraint specification:     ");
    join_table("Right table:      ", 13, join.right_table);
  }
}

void VLS_apitrace_query_table(const char *name, const VL_QUERYTABLE *t, int32_t flags)
{
  if (!short_form("VL_QUERYTABLE", name, t, flags))
    return;
  line(13, "Name:        %.*s", width(t->name), t->name);
  line(13, "Alias:        %.*s", width(t->alias), t->alias);
}

void VLS_apitrace_query_where(const char *name, const VL_QUERYWHERE *w, int32_t flags)
{
  if (!short_form("VL_QUERYWHERE", name, w, flags))
    return;
  line(5, "num_constraints: %d", w->num_constraints);
  if (w->constraints == nullptr)
    return;
  for (int32_t i = 0; i < w->num_constraints; ++i) {
    const VL_QUERYWHERE_ENTRY &entry = w->constraints[i];
    line(6, "constraint_type:    %d", entry.constraint_type);
    switch (entry.constraint_type) {
    case VL_CONSTRAINT_ATTRIBUTE:
      VLS_apitrace_attributeconstraint("attribute_constraint", &entry.constraint.attribute,
                                       input_address);
      break;
    case VL_CONSTRAINT_SPATIAL:
      VLS_apitrace_spatialconstraint("spatial_constraint", &entry.constraint.spatial,
                                     input_address);
      break;
    case VL_CONSTRAINT_RASTER:
      VLS_apitrace_rasterconstraint("raster_constraint", entry.constraint.raster, input_address);
      break;
    case VL_CONSTRAINT_XML:
      VLS_apitrace_xmlconstraint("xml_constraint", &entry.constraint.xml, input_address);
      break;
    default:
      break;
    }
  }
}

void VLS_apitrace_attributeconstraint(const char *name, const VL_ATTRIBUTECONSTRAINT *a,
                                      int32_t flags)
{
  if (!short_form("VL_ATTRIBUTECONSTRAINT", name, a, flags))
    return;
  line(21, "where_clause: %s", text_of(a->where_clause));
  line(20, "num_parameters: %d", a->num_parameters);
  if (a->param_descs == nullptr || a->param_values == nullptr)
    return;
  for (int16_t i = 0; i < a->num_parameters; ++i) {
    line(16, "vlm_type:       %s", column_type_name(a->param_descs[i].vlm_type));
    line(20, "size:       %d", a->param_descs[i].size);
    parameter_value(a->param_descs[i], a->param_values[i]);
  }
}

void VLS_apitrace_spatialconstraint(const char *name, const VL_SPATIALCONSTRAINT *s, int32_t flags)
{
  if (!short_form("VL_SPATIALCONSTRAINT", name, s, flags))
    return;
  line(8, "Entity type: %d", s->entity_type);
  line(5, "Primary filter: ");
  VLS_apitrace_shapesource("shape_source", s->primary_filter, input_address);
  line(9, "Predicate: %d", s->predicate);
  line(3, "Optional filter: %s", text_of(s->optional_filter));
  line(2, "Secondary filter: ");
  VLS_apitrace_shapesource("shape_source", s->secondary_filter, input_address);
}

void VLS_apitrace_xmlconstraint(const char *name, const VL_XMLCONSTRAINT *x, int32_t flags)
{
  if (!short_form(x != nullptr ? "VL_XMLCONSTRAINT_RECORD" : "VL_XMLCONSTRAINT", name, x, flags))
    return;
  line(1, "XPath expression: %s", text_of(x->xpath_expr));
  if (x->table[0] != '\0')
    line(11, "Table: %.*s", width(x->table), x->table);
  else
    line(12, "Table: ");
  line(10, "Column: %.*s", width(x->column), x->column);
}

void VLS_apitrace_shapesource(const char *name, const VL_SHAPESOURCE *s, int32_t flags)
{
  if (!record_form("VL_SHAPESOURCE", name, s, flags))
    return;
  line(4, "Source type: %d", s->source_type);
  line(10, "Table: %.*s", width(s->table), s->table);
  line(9, "Column: %.*s", width(s->column), s->column);
  line(7, "Envelope: ");
  VLS_apitrace_envelope("envelope", &s->envelope, input_address);
  line(7, "Shape_ID: %d", s->shape_id);
  line(10, "Shape: ");
  VLS_apitrace_shape("shape", kept_shape(*s), input_address);
}

} // extern "C"
