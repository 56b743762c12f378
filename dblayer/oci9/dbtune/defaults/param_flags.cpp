// The seen flags of the built-in pairs.
#include "dbtune/defaults/param_flags.h"

#include <cstring>
#include <strings.h>

namespace
{

using vlmdb::dbtune::default_keywords;
using vlmdb::dbtune::DefaultKeyword;

// DEFAULTS parameters with a flag but no built-in value.
struct ExtraFlag {
  int16_t flag;
  const char *parameter;
  bool counted;
};
constexpr ExtraFlag kDefaultsExtras[] = {{6, "B_INDEX_RASTER", false},
                                         {20, "A_INDEX_RASTER", false},
                                         {44, "XML_IDX_INDEX_TEXT", true},
                                         {46, "XML_IDX_TEXT_UPDATE_MEMORY", false}};

const DefaultKeyword *find_keyword(const char *keyword)
{
  for (const DefaultKeyword &entry : default_keywords()) {
    if (strcasecmp(entry.keyword, keyword) == 0)
      return &entry;
  }
  return nullptr;
}

bool is_defaults(const DefaultKeyword &keyword)
{
  return std::strcmp(keyword.keyword, "DEFAULTS") == 0;
}

bool begins(const char *text, const char *prefix)
{
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

int32_t db_dbtune_param_flag(const char *keyword, const char *parameter)
{
  const DefaultKeyword *entry = find_keyword(keyword);
  if (!entry)
    return -1;
  for (const auto &row : entry->rows) {
    if (strcasecmp(row.parameter, parameter) == 0)
      return row.flag;
  }
  if (is_defaults(*entry)) {
    for (const ExtraFlag &extra : kDefaultsExtras) {
      if (strcasecmp(extra.parameter, parameter) == 0)
        return extra.flag;
    }
  }
  return -1;
}

void db_dbtune_mark_prefixes(DB_DBTUNE_PARAM_SEEN *seen, const char *keyword,
                             const char *parameter)
{
  const DefaultKeyword *entry = find_keyword(keyword);
  if (!entry)
    return;
  for (const auto &row : entry->rows) {
    if (begins(parameter, row.parameter))
      seen->flags[row.flag] = 1;
  }
  if (is_defaults(*entry)) {
    for (const ExtraFlag &extra : kDefaultsExtras) {
      if (begins(parameter, extra.parameter))
        seen->flags[extra.flag] = 1;
    }
  }
}

void db_dbtune_mark_complete(const DB_DBTUNE_PARAM_SEEN *seen,
                             DB_DBTUNE_KEYWORD_COMPLETE *complete, DbtuneCompleteRule rule)
{
  for (const DefaultKeyword &keyword : default_keywords()) {
    const bool lmo_metadata = std::strcmp(keyword.keyword, "LMO_METADATA") == 0;
    bool all = true;
    for (const auto &row : keyword.rows) {
      const bool counted = !(rule == DbtuneCompleteRule::Import && lmo_metadata &&
                             (std::strcmp(row.parameter, "COMMENT") == 0 ||
                              std::strcmp(row.parameter, "UI_TEXT") == 0));
      all = all && (!counted || seen->flags[row.flag] != 0);
    }
    if (is_defaults(keyword)) {
      for (const ExtraFlag &extra : kDefaultsExtras)
        all = all && (!extra.counted || seen->flags[extra.flag] != 0);
    }
    complete->flags[keyword.complete_flag] = all ? 1 : 0;
  }
}
