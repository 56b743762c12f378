// The fragments of the old per-table storage values.
#include "dbtune/old_params/old_clauses.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <strings.h>

namespace
{

constexpr int32_t kUnset = -1;
constexpr int32_t kMaxExtentsSize = 16;
constexpr int32_t kMaxWord = 31;
constexpr const char *kOpening = " STORAGE (FREELISTS 4 ";
// The spatial index's first fragment opens without the last blank.
constexpr const char *kSpatialIndexOpening = " STORAGE (FREELISTS 4";

bool is_separator(char c)
{
  return c == ' ' || std::iscntrl(static_cast<unsigned char>(c));
}

bool set(const char *text)
{
  return text[0] != '\0';
}

bool set(int32_t number)
{
  return number != kUnset;
}

// Copies text into a fragment of `size` bytes, cut to fit.
void put(char *fragment, std::size_t size, const std::string &text)
{
  std::snprintf(fragment, size, "%s", text.c_str());
}

std::string tablespace(const char *name)
{
  return set(name) ? std::string(" TABLESPACE ") + name : std::string();
}

// " PCTFREE n PCTUSED n INITRANS n MAXTRANS n" for the values set; -1 for
// a value the group does not have.
std::string attributes(int32_t pctfree, int32_t pctused, int32_t initrans, int32_t maxtrans)
{
  std::string text;
  const std::pair<const char *, int32_t> items[] = {{" PCTFREE ", pctfree},
                                                    {" PCTUSED ", pctused},
                                                    {" INITRANS ", initrans},
                                                    {" MAXTRANS ", maxtrans}};
  for (const auto &[word, value] : items) {
    if (set(value))
      text += word + std::to_string(value);
  }
  return text;
}

// The extents a storage fragment shares with its group's other fragments.
struct SharedExtents {
  int32_t minextents;
  const char *maxextents;
  int32_t pctincrease;
};

// " STORAGE (FREELISTS 4  INITIAL x  NEXT y  MINEXTENTS n MAXEXTENTS m
// PCTINCREASE p)" with the values set, or empty when no trigger is set;
// `extra_trigger` is a further value that calls for the fragment.
std::string storage(const char *initial, const char *next, const SharedExtents &shared,
                    bool extra_trigger = false, const char *opening = kOpening)
{
  const bool triggered = set(initial) || set(next) || set(shared.minextents) ||
                         set(shared.maxextents) || set(shared.pctincrease) || extra_trigger;
  if (!triggered)
    return {};
  std::string text = opening;
  if (set(initial))
    text += std::string(" INITIAL ") + initial + " ";
  if (set(next))
    text += std::string(" NEXT ") + next + " ";
  if (set(shared.minextents))
    text += " MINEXTENTS " + std::to_string(shared.minextents);
  if (set(shared.maxextents))
    text += std::string(" MAXEXTENTS ") + shared.maxextents;
  if (set(shared.pctincrease))
    text += " PCTINCREASE " + std::to_string(shared.pctincrease);
  return text + ")";
}

void fill(DB_OLD_CLAUSE_GROUP *group, const std::string &attributes_text,
          const std::string &tablespace_text, const std::string &storage_text)
{
  put(group->attributes, sizeof group->attributes, attributes_text);
  put(group->tablespace, sizeof group->tablespace, tablespace_text);
  put(group->storage, sizeof group->storage, storage_text);
}

// " TABLESPACE = X,INITIAL = n,... " without the last comma; empty when
// none of the nine values is set.
std::string sdo_index_params(const DB_LAYER_CONFIG &config)
{
  std::string text;
  if (set(config.SDO_TABLESPACE))
    text = std::string(" TABLESPACE = ") + config.SDO_TABLESPACE + ",";
  const std::pair<const char *, int32_t> items[] = {
      {"INITIAL", config.SDO_INITIAL},         {"NEXT", config.SDO_NEXT},
      {"MINEXTENTS", config.SDO_MINEXTENTS},   {"MAXEXTENTS", config.SDO_MAXEXTENTS},
      {"PCTINCREASE", config.SDO_PCTINCREASE}, {"BTREE_INITIAL", config.SDO_BTREE_INITIAL},
      {"BTREE_NEXT", config.SDO_BTREE_NEXT},   {"BTREE_PCTINCREASE", config.SDO_BTREE_PCTINCREASE},
  };
  for (const auto &[name, value] : items) {
    if (set(value))
      text += std::string(name) + " = " + std::to_string(value) + ",";
  }
  if (text.empty())
    return text;
  text.pop_back();
  return text.empty() ? text : " " + text + " ";
}

} // namespace

void S_set_max_extents(const char *value, char *field)
{
  while (*value && *value != '\n' && is_separator(*value))
    ++value;
  if (*value == '\0' || *value == '\n')
    return;
  std::size_t length = 1;
  while (value[length] && !is_separator(value[length]))
    ++length;
  if (length > kMaxWord || length >= kMaxExtentsSize)
    return;
  const std::string word(value, length);
  bool positive = false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      break;
    positive = positive || c != '0';
  }
  if (positive || strcasecmp(word.c_str(), "UNLIMITED") == 0)
    std::snprintf(field, kMaxExtentsSize, "%s", word.c_str());
}

int32_t S_build_layer_old_clauses(DB_INSTANCE *, const DB_LAYER_CONFIG *config,
                                  DB_LAYER_OLD_CLAUSES *clauses)
{
  const DB_LAYER_CONFIG &c = *config;
  const uint16_t mode = clauses->mode;
  *clauses = DB_LAYER_OLD_CLAUSES{};
  clauses->mode = mode;
  const SharedExtents feature{c.F_MINX, c.F_MAXX, c.F_PCTI};
  const SharedExtents business{c.A_MINX, c.A_MAXX, c.A_PCTI};
  const SharedExtents spatial{c.S_MINX, c.S_MAXX, c.S_PCTI};
  const std::string index_tablespace = tablespace(c.INDEX_TABLESPACE);

  fill(&clauses->feature_table, attributes(c.F_PCTFRE, c.F_PCTUSD, c.F_ITRANS, c.F_MAXTRS),
       tablespace(c.F_TBLSP), storage(c.F_INIT, c.F_NEXT, feature));
  fill(&clauses->feature_index, attributes(c.F_IX1_PCTFRE, kUnset, c.F_ITRANS, c.F_MAXTRS),
       index_tablespace, storage(c.F_IX1_INIT, c.F_IX1_NEXT, feature, set(c.F_IX1_PCTFRE)));
  fill(&clauses->business_table, attributes(c.A_PCTFRE, c.A_PCTUSD, c.A_ITRANS, c.A_MAXTRS),
       tablespace(c.A_TBLSP), storage(c.A_INIT, c.A_NEXT, business));
  fill(&clauses->business_index, attributes(c.A_PCTFRE, kUnset, c.A_ITRANS, c.A_MAXTRS),
       index_tablespace, storage(c.A_IX1_INIT, c.A_IX1_NEXT, business));
  fill(&clauses->spatial_table, attributes(c.S_PCTFRE, c.S_PCTUSD, c.S_ITRANS, c.S_MAXTRS),
       tablespace(c.S_TBLSP), storage(c.S_INIT, c.S_NEXT, spatial));

  DB_OLD_SPATIAL_INDEX_GROUP &index = clauses->spatial_index;
  put(index.attributes, sizeof index.attributes,
      attributes(c.S_PCTFRE, kUnset, c.S_ITRANS, c.S_MAXTRS));
  put(index.tablespace, sizeof index.tablespace, index_tablespace);
  put(index.storage, sizeof index.storage,
      storage(c.S_IX1_INIT, c.S_IX1_NEXT, spatial, false, kSpatialIndexOpening));
  put(index.storage2, sizeof index.storage2, storage(c.S_IX2_INIT, c.S_IX2_NEXT, spatial));
  put(clauses->sdo_index_params, sizeof clauses->sdo_index_params, sdo_index_params(c));
  return 0;
}

int32_t S_build_logfile_old_clauses(DB_INSTANCE *, const DB_LOGFILE_CONFIG *config,
                                    DB_LOGFILE_OLD_CLAUSES *clauses)
{
  const DB_LOGFILE_CONFIG &c = *config;
  const uint16_t mode = clauses->mode;
  *clauses = DB_LOGFILE_OLD_CLAUSES{};
  clauses->mode = mode;
  const SharedExtents log_file{c.LF_MINX, c.LF_MAXX, c.LF_PCTI};
  const SharedExtents log_data{c.LD_MINX, c.LD_MAXX, c.LD_PCTI};

  fill(&clauses->lf_table, attributes(c.LF_PCTFRE, c.LF_PCTUSD, c.LF_ITRANS, c.LF_MAXTRS),
       tablespace(c.LF_TBLSP), storage(c.LF_INIT, c.LF_NEXT, log_file));
  fill(&clauses->ld_table, attributes(c.LD_PCTFRE, c.LD_PCTUSD, c.LD_ITRANS, c.LD_MAXTRS),
       tablespace(c.LD_TBLSP), storage(c.LD_INIT, c.LD_NEXT, log_data));
  DB_OLD_INDEX_GROUP &index = clauses->ld_index;
  put(index.attributes, sizeof index.attributes,
      attributes(c.LD_PCTFRE, kUnset, c.LD_ITRANS, c.LD_MAXTRS));
  put(index.tablespace, sizeof index.tablespace, tablespace(c.INDEX_TABLESPACE));
  put(index.storage, sizeof index.storage, storage(c.LD_IX1_INIT, c.LD_IX1_NEXT, log_data));
  put(index.storage2, sizeof index.storage2, storage(c.LD_IX2_INIT, c.LD_IX2_NEXT, log_data));
  return 0;
}
