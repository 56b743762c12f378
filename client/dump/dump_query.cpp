// Dumps of query records: SQL constructs, parameter descriptions, index
// definitions and query information.
#include "dump/dump_lines.h"
#include "vlm_query_records.h"

#include <string>

namespace
{

// The texts joined by `separator`; NULL entries show as "<null>".
std::string joined(const char *const *texts, int32_t count, const char *separator)
{
  std::string line;
  for (int32_t i = 0; texts != nullptr && i < count; ++i) {
    if (i > 0)
      line += separator;
    line += texts[i] != nullptr ? texts[i] : "<null>";
  }
  return line;
}

const char *truth(int32_t value)
{
  return value != 0 ? "TRUE" : "FALSE";
}

} // namespace

extern "C" void VL_list_sql_construct(FILE *stream, const VL_SQL_CONSTRUCT *construct,
                                      const char *prefix)
{
  if (construct == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 15);
  fprintf(stream, "%sSQL_Construct: [%d]\n", out.prefix(), construct->num_tables);
  out.text("Tables:", joined(construct->tables, construct->num_tables, ", ").c_str());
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
  vlm::dump::list_table(stream, prefix, "   Type    Width ", "----------- ----- ", descs, count,
                        VL_list_input_desc);
}

extern "C" void VL_list_index_defs(FILE *stream, int32_t count, const VL_INDEX_DEF *defs,
                                   const char *prefix)
{
  if (count < 1 || defs == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  for (int32_t i = 0; i < count; ++i) {
    const VL_INDEX_DEF &def = defs[i];
    const int32_t columns = def.num_columns;
    fprintf(stream, "%sINDEX :%s\n", prefix, vlm::dump::field_text(def.index_name).c_str());
    fprintf(stream, "%s%sColumns : %s\n", prefix, prefix,
            joined(def.column_names, columns, ",").c_str());
    fprintf(stream, "%s%sUnique: %s\n", prefix, prefix, truth(def.unique));
    std::string ascending;
    for (int32_t k = 0; def.ascending != nullptr && k < columns; ++k) {
      if (k > 0)
        ascending += ",";
      ascending += truth(def.ascending[k]);
    }
    fprintf(stream, "%s%sAscending: %s\n", prefix, prefix, ascending.c_str());
  }
}

extern "C" void VL_list_query_info(FILE *stream, const VL_QUERYINFO *info, const char *prefix)
{
  if (info == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 15);
  out.number("Num Columns:", info->num_columns);
  out.text("Columns:", joined(info->columns, info->num_columns, ", ").c_str());
  VL_list_sql_construct(stream, info->construct, out.prefix());
  out.number("Query Type:", info->query_type);
  fprintf(stream, "%sByClause: %s\n", out.prefix(), VLS_sstr(info->by_clause));
  out.number("Num Hints:", info->num_hints);
  out.text("Hints:", joined(info->hints, info->num_hints, ", ").c_str());
  fprintf(stream, "%sNum Parameter markers: %d\n", out.prefix(), info->num_params);
  VL_list_input_descs(stream, info->num_params, info->param_descs, out.prefix());
  out.blank();
  out.quoted("Logfile:", info->logfile);
}
