// The XML column of a new import table, its index renamed while the
// server finds the name taken.
#include "export/import/new_xml_column.h"

#include "export/listing/vlmx_listing.h"

#include "vlm_xml_api.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr VL_ERROR_CODE kIndexNameTaken = -333;
constexpr VL_ERROR_CODE kInvalidValue = -66;
constexpr size_t kLongestName = 31;
// Names tried after the first refusal before giving up.
constexpr int32_t kMostRenames = 1000;

bool identifier(const std::string &name)
{
  if (name.empty() || name.size() > kLongestName ||
      !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$')
      return false;
  return true;
}

// The table's own name, without its owner.
std::string bare_table(const char *table)
{
  const char *dot = std::strrchr(table, '.');
  return dot != nullptr ? dot + 1 : table;
}

} // namespace

VL_ERROR_CODE vlmx_xml::create_column(VL_VLMXINFO *handle, const char *table,
                                      VL_XMLCOLUMNINFO *column)
{
  FILE *out = VLS_vlmxfile_message_stream();
  const std::string base = bare_table(table) + "_xmlidx";
  for (int32_t attempt = 0;; ++attempt) {
    std::fprintf(out, "New:      xmlcolinfo -- \n");
    VLS_list_xmlcolumn_info(out, column, " ");
    const VL_ERROR_CODE rc = VL_xmlcolumn_create(handle->connection, column);
    if (rc != kIndexNameTaken || column->index == nullptr) {
      if (rc != 0)
        return rc;
      // The name is read into the record it comes from: a copy is asked.
      const std::string name = column->column;
      return VL_xmlcolumn_get_info(handle->connection, table, name.c_str(), column);
    }
    if (attempt == kMostRenames)
      return rc;
    const std::string name = attempt == 0 ? base : base + std::to_string(attempt);
    if (!identifier(name))
      return kInvalidValue;
    if (const VL_ERROR_CODE named = VL_xmlindexinfo_set_name(column->index, name.c_str());
        named != 0)
      return named;
  }
}
