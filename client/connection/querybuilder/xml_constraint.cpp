// XML constraints: an XPath expression on one XML column.
#include "connection/querybuilder/builder_common.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr size_t table_longest = VL_XMLCONSTRAINT_TABLE_SIZE - 1;
constexpr size_t column_longest = VL_XMLCONSTRAINT_COLUMN_SIZE - 1;

VL_ERROR_CODE started_with(const VL_XMLCONSTRAINT *constraint)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_xmlconstraint_ok(constraint);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_xmlconstraint_create_API(VL_XMLCONSTRAINT **constraint)
{
  return create(constraint, VL_XMLCONSTRAINT_TAG);
}

void VL_xmlconstraint_free_API(VL_XMLCONSTRAINT *constraint)
{
  if (VLS_xmlconstraint_ok(constraint) != 0)
    return;
  std::free(constraint->xpath_expr);
  discard(constraint, VL_XMLCONSTRAINT_FREED_TAG);
}

VL_ERROR_CODE VL_xmlconstraint_set_xml_column_API(VL_XMLCONSTRAINT *constraint, const char *table,
                                                  const char *column)
{
  if (const VL_ERROR_CODE status = started_with(constraint); status != 0)
    return status;
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  if (table[0] == '\0' || !fits(table, table_longest) || column[0] == '\0' ||
      !fits(column, column_longest))
    return invalid_value;
  set_field(constraint->table, sizeof constraint->table, table);
  set_field(constraint->column, sizeof constraint->column, column);
  return 0;
}

VL_ERROR_CODE VL_xmlconstraint_set_xpath_constraint_API(VL_XMLCONSTRAINT *constraint,
                                                        const char *xpath_expr)
{
  if (const VL_ERROR_CODE status = started_with(constraint); status != 0)
    return status;
  if (xpath_expr == nullptr)
    return invalid_pointer;
  if (xpath_expr[0] == '\0')
    return invalid_value;
  return replace_text(constraint->xpath_expr, xpath_expr);
}

} // extern "C"
