// Feeds arbitrary by-clauses to their rewrites for a search that reads the
// feature table without the layer's table and for an Oracle Spatial search. The text up to the first
// newline names owner, table and spatial column, separated by dots
// ("GIS.PARCELS.SHAPE" when there is no newline); the rest is the clause.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layers/search_text/sdo_search_text.h"
#include "layers/search_text/search_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 14)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const size_t split = text.find('\n');
  const std::string names =
      split == std::string::npos ? "GIS.PARCELS.SHAPE" : text.substr(0, split);
  const std::string by = split == std::string::npos ? text : text.substr(split + 1);
  const size_t first = names.find('.');
  const size_t second = first == std::string::npos ? std::string::npos : names.find('.', first + 1);
  if (second == std::string::npos)
    return 0;
  const std::string owner = names.substr(0, first);
  const std::string table = names.substr(first + 1, second - first - 1);
  const std::string column = names.substr(second + 1);
  if (column.empty())
    return 0;
  db_by_clause_with_feature_id(by, owner, table, column);
  db_qualify_spatial_column_fids(by, column);
  return 0;
}
