// The defaults merge of the keyword file import.
#include "dbtune/import/defaults_merge.h"

#include <cstring>

#include "dbtune/file/param_names.h"

namespace
{

using vlmdb::dbtune::param_names;
using vlmdb::dbtune::ParamName;
using vlmdb::dbtune::Target;
using vlmdb::dbtune::ValueClass;

bool is_old_value(const ParamName &entry)
{
  return entry.value_class == ValueClass::OldWord || entry.value_class == ValueClass::OldInteger ||
         entry.value_class == ValueClass::OldMaxExtents;
}

bool in_layer_groups(const char *name)
{
  return std::strncmp(name, "F_", 2) == 0 || std::strncmp(name, "A_", 2) == 0 ||
         std::strncmp(name, "S_", 2) == 0;
}

// The Oracle Spatial storage values of the layer record.
void merge_sdo_storage(DB_LAYER_CONFIG *layer, const DB_LAYER_CONFIG *defaults)
{
  if (layer->SDO_TABLESPACE[0] == '\0')
    std::memcpy(layer->SDO_TABLESPACE, defaults->SDO_TABLESPACE, sizeof layer->SDO_TABLESPACE);
  for (int32_t DB_LAYER_CONFIG::*number :
       {&DB_LAYER_CONFIG::SDO_INITIAL, &DB_LAYER_CONFIG::SDO_NEXT, &DB_LAYER_CONFIG::SDO_MINEXTENTS,
        &DB_LAYER_CONFIG::SDO_MAXEXTENTS, &DB_LAYER_CONFIG::SDO_PCTINCREASE,
        &DB_LAYER_CONFIG::SDO_BTREE_INITIAL, &DB_LAYER_CONFIG::SDO_BTREE_NEXT,
        &DB_LAYER_CONFIG::SDO_BTREE_PCTINCREASE}) {
    if (layer->*number == -1)
      layer->*number = defaults->*number;
  }
}

// The field at `offset` of both records: taken from the defaults when unset.
void merge_field(char *mine, const char *theirs, const ParamName &entry)
{
  if (entry.value_class == ValueClass::OldInteger) {
    auto *value = reinterpret_cast<int32_t *>(mine + entry.offset);
    if (*value == -1)
      *value = *reinterpret_cast<const int32_t *>(theirs + entry.offset);
  } else if (mine[entry.offset] == '\0') {
    std::memcpy(mine + entry.offset, theirs + entry.offset, entry.size);
  }
}

} // namespace

void db_dbtune_merge_defaults(const char *keyword, DB_LAYER_CONFIG *layer,
                              DB_LOGFILE_CONFIG *logfile, const DB_LAYER_CONFIG *default_layer,
                              const DB_LOGFILE_CONFIG *default_logfile)
{
  const bool logfile_keyword = std::strstr(keyword, "LOGFILE_") || std::strstr(keyword, "logfile_");
  for (const ParamName &entry : param_names()) {
    if (logfile_keyword && entry.target == Target::Logfile && is_old_value(entry)) {
      merge_field(reinterpret_cast<char *>(logfile),
                  reinterpret_cast<const char *>(default_logfile), entry);
    } else if (!logfile_keyword && entry.target == Target::Layer && is_old_value(entry) &&
               in_layer_groups(entry.name)) {
      merge_field(reinterpret_cast<char *>(layer), reinterpret_cast<const char *>(default_layer),
                  entry);
    }
  }
  if (!logfile_keyword)
    merge_sdo_storage(layer, default_layer);
  char *index_tablespace = logfile_keyword ? logfile->INDEX_TABLESPACE : layer->INDEX_TABLESPACE;
  const char *default_tablespace =
      logfile_keyword ? default_logfile->INDEX_TABLESPACE : default_layer->INDEX_TABLESPACE;
  if (index_tablespace[0] == '\0')
    std::memcpy(index_tablespace, default_tablespace, DB_LAYER_CONFIG_WORD_SIZE);
}
