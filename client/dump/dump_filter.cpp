// Dump of stream search filters.
#include "dump/dump_lines.h"
#include "vlm_filter.h"

#include <string>

namespace
{

constexpr const char *search_methods[] = {
    "SM_ENVP",
    "SM_ENVP_BY_GRID",
    "SM_CP",
    "SM_LCROSS",
    "SM_COMMON",
    "SM_CP_OR_LCROSS",
    "SM_ET_OR_AI or SM_ET_OR_II",
    "SM_AI or SM_II",
    "SM_AI_NO_ET or SM_II_NO_ET",
    "SM_PC",
    "SM_SC",
    "SM_PC_NO_ET",
    "SM_SC_NO_ET",
    "SM_PIP",
    "",
    "SM_IDENTICAL",
    "SM_CBM",
};

const char *method_name(int32_t method)
{
  constexpr int32_t count = sizeof search_methods / sizeof search_methods[0];
  return method >= 0 && method < count ? search_methods[method] : "UNKNOWN";
}

// The compiled relation's bytes as numbers joined by ",".
std::string relation_numbers(const char *relation)
{
  std::string text;
  for (const char *p = relation; p != nullptr && *p != '\0'; ++p) {
    if (!text.empty())
      text += ',';
    text += std::to_string(static_cast<unsigned char>(*p));
  }
  return text;
}

} // namespace

extern "C" void VL_list_filter_array(FILE *stream, const VL_FILTER *filters, int32_t count,
                                     const char *prefix)
{
  if (filters == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 14);
  char indent[VLS_INDENT_SIZE];
  VLS_make_blank_indent(prefix, indent, 2);
  const vlm::dump::Lines nested(stream, indent, 14);
  for (int32_t i = 0; i < count; ++i) {
    const VL_FILTER &filter = filters[i];
    out.text("Table:", filter.table);
    out.text("Column:", filter.column);
    out.text("SearchMethod:", method_name(filter.method));
    fprintf(stream, "%sTruth:        Must%sPass\n", out.prefix(), filter.truth ? " " : "NOT");
    if (filter.filter_type == VL_SHAPE_FILTER) {
      out.text("FilterType:", "VL_SHAPE_FILTER");
      fprintf(stream, "%sFilterShape:\n", indent);
      // A wire shape begins with the geometry library's shape record.
      VL_list_feature(stream, reinterpret_cast<GkShape *>(filter.filter.shape), 1, indent);
    } else if (filter.filter_type == VL_ID_FILTER) {
      out.text("FilterType:", "VL_ID_FILTER");
      nested.number("FilterID:", filter.filter.id);
      nested.text("FilterTable:", filter.id_table);
    }
    if (filter.method == SM_CBM)
      fprintf(stream, "%sCBM Object:   [%s]\n", out.prefix(),
              relation_numbers(filter.cbm_object).c_str());
  }
}
