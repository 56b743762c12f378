// Dumps of SQL constructs and parameter descriptions.
#include "util/dump_lines.h"
#include "vlm_construct_values.h"

#include <string>

extern "C" void VL_list_sql_construct(FILE *stream, const VL_SQL_CONSTRUCT *construct,
                                      const char *prefix)
{
  if (construct == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 15);
  fprintf(stream, "%sSQL_Construct: [%d]\n", out.prefix(), construct->num_tables);
  std::string tables;
  for (int32_t i = 0; construct->tables != nullptr && i < construct->num_tables; ++i) {
    if (i > 0)
      tables += ", ";
    tables += construct->tables[i] != nullptr ? construct->tables[i] : "<null>";
  }
  out.text("Tables:", tables.c_str());
  out.quoted("WhereClause:", construct->where);
}

extern "C" void VL_list_input_desc(FILE *stream, const VL_INPUT_DESC *desc, const char *prefix)
{
  if (desc == nullptr)
    return;
  const char *type = VLS_get_col_type_str(desc->vlm_type);
  fprintf(stream, "%s %-11s%6d  \n", prefix != nullptr ? prefix : "",
          type[0] != '\0' ? type : "UNKNOWN", desc->size);
}

extern "C" void VL_list_input_descs(FILE *stream, int32_t count, const VL_INPUT_DESC *descs,
                                    const char *prefix)
{
  if (count < 1 || descs == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  static constexpr const char *rule = "----------- ----- ";
  fprintf(stream, "%s   Type    Width \n", prefix);
  fprintf(stream, "%s%s\n", prefix, rule);
  for (int32_t i = 0; i < count; ++i)
    VL_list_input_desc(stream, &descs[i], prefix);
  fprintf(stream, "%s%s\n", prefix, rule);
}
