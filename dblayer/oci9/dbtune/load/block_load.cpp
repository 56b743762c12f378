// The loader of one keyword block.
#include "dbtune/load/block_load.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <strings.h>
#include <vector>

#include "core/instance.h"
#include "dbtune/defaults/param_flags.h"
#include "dbtune/file/param_names.h"
#include "dbtune/insert/insert_batch.h"
#include "dbtune/old_params/old_clauses.h"

namespace
{

using vlmdb::dbtune::find_param_name;
using vlmdb::dbtune::ParamName;
using vlmdb::dbtune::Target;

using KeywordSet = std::span<const char *const>;

constexpr const char *kK1[] = {"DEFAULTS", "NETWORK_DEFAULTS", "LMO_METADATA", "TOPOLOGY_DEFAULTS",
                               "TOPOLOGY_DEFAULTS::DIRTYAREAS"};
constexpr const char *kK2[] = {"DEFAULTS",
                               "NETWORK_DEFAULTS",
                               "NETWORK_DEFAULTS::NETWORK",
                               "NETWORK_DEFAULTS::DESC",
                               "DATA_DICTIONARY",
                               "LMO_METADATA",
                               "LMO_METADATARELATIONSHIPS",
                               "LMO_METADATATAGS",
                               "LMO_METADATATHUMBNAILS",
                               "LMO_METADATAUSERS",
                               "LMO_METADATAVALUES",
                               "LMO_METADATAWORDINDEX",
                               "LMO_METADATAWORDS",
                               "TOPOLOGY_DEFAULTS",
                               "TOPOLOGY_DEFAULTS::DIRTYAREAS"};
constexpr const char *kK3[] = {"DEFAULTS",
                               "NETWORK_DEFAULTS",
                               "NETWORK_DEFAULTS::NETWORK",
                               "NETWORK_DEFAULTS::DESC",
                               "DATA_DICTIONARY",
                               "LMO_METADATA",
                               "LMO_METADATARELATIONSHIPS",
                               "LMO_METADATATAGS",
                               "LMO_METADATAUSERS",
                               "LMO_METADATAWORDS",
                               "TOPOLOGY_DEFAULTS",
                               "TOPOLOGY_DEFAULTS::DIRTYAREAS"};
constexpr const char *kK4[] = {"DEFAULTS",          "NETWORK_DEFAULTS",
                               "NETWORK_DEFAULTS::NETWORK", "NETWORK_DEFAULTS::DESC",
                               "TOPOLOGY_DEFAULTS", "TOPOLOGY_DEFAULTS::DIRTYAREAS"};
constexpr const char *kK5[] = {"DEFAULTS", "NETWORK_DEFAULTS", "TOPOLOGY_DEFAULTS",
                               "TOPOLOGY_DEFAULTS::DIRTYAREAS"};
constexpr const char *kDefaultsOnly[] = {"DEFAULTS"};
constexpr const char *kDefaultsGazetteer[] = {"DEFAULTS", "LMO_GAZETTEER"};
constexpr const char *kLogfileDefaults[] = {"LOGFILE_DEFAULTS"};
constexpr const char *kDataDictionary[] = {"DATA_DICTIONARY"};

constexpr const char *kVerbatim[] = {
    "GEOMETRY_STORAGE",    "ATTRIBUTE_BINARY",   "SDO_DIMNAME_1",      "SDO_LB_1",
    "SDO_UB_1",            "SDO_TOLERANCE_1",    "SDO_DIMNAME_2",      "SDO_LB_2",
    "SDO_UB_2",            "SDO_TOLERANCE_2",    "SDO_DIMNAME_3",      "SDO_LB_3",
    "SDO_UB_3",            "SDO_TOLERANCE_3",    "SDO_DIMNAME_4",      "SDO_LB_4",
    "SDO_UB_4",            "SDO_TOLERANCE_4",    "SDO_ORDCNT",         "SDO_SRID",
    "SDO_VERIFY",          "SDO_INDEX",          "SDO_LEVEL",          "SDO_VLMGRID_LEVEL1",
    "SDO_VLMGRID_LEVEL2",  "SDO_VLMGRID_LEVEL3", "SDO_NUMTILES",       "SDO_MAXLEVEL",
    "SDO_COMMIT_INTERVAL", "SDO_LAYER_GTYPE",    "ORDCNT",             "TESSELLATION",
    "VERIFY_GEOMETRY",     "DIM_X_LOWER",        "DIM_X_UPPER",        "DIM_Y_LOWER",
    "DIM_Y_UPPER",         "DIM_TOLERANCE",      "COMMENT",            "UI_TEXT",
    "UI_NETWORK_TEXT",     "UI_TOPOLOGY_TEXT",   "COMPRESS_ROLLBACK_SEGMENT"};
static_assert(std::size(kVerbatim) == 43);

// The old-value fragments a clause may be composed of.
enum class Fragments : uint8_t {
  None,
  FeatureTable,
  FeatureIndex,
  BusinessTable,
  BusinessIndex,
  SpatialTable,
  SpatialIndex,
  SpatialIndex2,
  SdoIndexParams,
  LfTable,
  LdTable,
  LdIndex,
  LdIndex2,
};

// A row the loader writes from the block's records: the first of the
// field, the older field and the fragments that gives a text.
struct RecordParam {
  const char *parameter;
  const char *older; // the older index name's field, or null
  Fragments fragments;
  bool index_rule; // the tablespace alone is left to the other family's keywords
  KeywordSet marks;
};

constexpr RecordParam kRecordParams[] = {
    {"F_STORAGE", nullptr, Fragments::FeatureTable, false, kK1},
    {"F_INDEX_FID", "F_INDEX_1", Fragments::FeatureIndex, true, kK1},
    {"F_INDEX_AREA", "F_INDEX_1", Fragments::FeatureIndex, true, kK1},
    {"F_INDEX_LEN", "F_INDEX_1", Fragments::FeatureIndex, true, kK1},
    {"B_STORAGE", nullptr, Fragments::BusinessTable, false, kK2},
    {"B_INDEX_ROWID", "B_INDEX_1", Fragments::BusinessIndex, true, kK3},
    {"B_INDEX_SHAPE", "B_INDEX_1", Fragments::BusinessIndex, true, kK1},
    {"B_INDEX_USER", "B_INDEX_1", Fragments::BusinessIndex, true, kK2},
    {"B_INDEX_XML", nullptr, Fragments::None, false, kDefaultsOnly},
    {"B_INDEX_RASTER", nullptr, Fragments::None, false, kDefaultsOnly},
    {"S_STORAGE", nullptr, Fragments::SpatialTable, false, kK1},
    {"S_INDEX_ALL", "S_INDEX_1", Fragments::SpatialIndex, true, kK1},
    {"S_INDEX_SP_FID", "S_INDEX_2", Fragments::SpatialIndex2, true, kK1},
    {"SDO_INDEX_SHAPE", "SDO_INDEX_1", Fragments::SdoIndexParams, false, {}},
    {"A_STORAGE", nullptr, Fragments::None, false, kK4},
    {"A_INDEX_ROWID", "A_INDEX_1", Fragments::None, false, kK4},
    {"A_INDEX_SHAPE", "A_INDEX_1", Fragments::None, false, kK5},
    {"A_INDEX_STATEID", "A_INDEX_1", Fragments::None, false, kK4},
    {"A_INDEX_USER", "A_INDEX_1", Fragments::None, false, kK4},
    {"A_INDEX_XML", nullptr, Fragments::None, false, kDefaultsOnly},
    {"A_INDEX_RASTER", nullptr, Fragments::None, false, kDefaultsOnly},
    {"D_STORAGE", nullptr, Fragments::None, false, kK4},
    {"D_INDEX_STATE_ROWID", "D_INDEX_1", Fragments::None, false, kK4},
    {"D_INDEX_DELETED_AT", "D_INDEX_2", Fragments::None, false, kK4},
    {"XML_DOC_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_DOC_UNCOMPRESSED_TYPE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_DOC_INDEX", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_DOC_TEXT_TYPE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_INDEX_PK", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_INDEX_ID", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_INDEX_TAG", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_INDEX_DOUBLE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_INDEX_TEXT", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_TEXT_UPDATE_METHOD", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_TEXT_UPDATE_MEMORY", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_IDX_TEXT_TAG_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_DOC_MODE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"XML_DOC_LOB_STORAGE", nullptr, Fragments::None, false, kDefaultsGazetteer},
    {"XML_DOC_VAL_LOB_STORAGE", nullptr, Fragments::None, false, kDefaultsGazetteer},
    {"LF_STORAGE", nullptr, Fragments::LfTable, false, kLogfileDefaults},
    {"LF_INDEXES", "LD_INDEX_1", Fragments::LdIndex, true, kLogfileDefaults},
    {"LD_STORAGE", nullptr, Fragments::LdTable, false, kLogfileDefaults},
    {"LD_INDEX_DATA_ID", "LD_INDEX_1", Fragments::LdIndex, true, kLogfileDefaults},
    {"LD_INDEX_ROWID", "LD_INDEX_2", Fragments::LdIndex2, true, kLogfileDefaults},
    {"SESSION_TEMP_TABLE", nullptr, Fragments::None, false, kLogfileDefaults},
    {"SESSION_STORAGE", nullptr, Fragments::None, false, kLogfileDefaults},
    {"SESSION_INDEX", nullptr, Fragments::None, false, kLogfileDefaults},
    {"RAS_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"RAS_INDEX_ID", "RAS_INDEX_1", Fragments::None, false, kDefaultsOnly},
    {"BND_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"BND_INDEX_ID", "BND_INDEX_1", Fragments::None, false, kDefaultsOnly},
    {"BND_INDEX_COMPOSITE", "BND_INDEX_2", Fragments::None, false, kDefaultsOnly},
    {"AUX_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"AUX_INDEX_COMPOSITE", "AUX_INDEX_1", Fragments::None, false, kDefaultsOnly},
    {"BLK_STORAGE", nullptr, Fragments::None, false, kDefaultsOnly},
    {"BLK_INDEX_COMPOSITE", "BLK_INDEX_1", Fragments::None, false, kDefaultsOnly},
    {"RASTER_BINARY_TYPE", nullptr, Fragments::None, false, {}},
    {"STATE_LINEAGES_TABLE", nullptr, Fragments::None, false, kDataDictionary},
    {"STATE_LINEAGES_INDEX", nullptr, Fragments::None, false, kDataDictionary},
    {"STATES_TABLE", nullptr, Fragments::None, false, kDataDictionary},
    {"STATES_INDEX", nullptr, Fragments::None, false, kDataDictionary},
    {"VERSIONS_TABLE", nullptr, Fragments::None, false, kDataDictionary},
    {"VERSIONS_INDEX", nullptr, Fragments::None, false, kDataDictionary},
    {"MVTABLES_MODIFIED_TABLE", nullptr, Fragments::None, false, kDataDictionary},
    {"MVTABLES_MODIFIED_INDEX", nullptr, Fragments::None, false, kDataDictionary},
    {"XML_INDEX_TAGS_TABLE", nullptr, Fragments::None, false, kDataDictionary},
    {"XML_INDEX_TAGS_INDEX", nullptr, Fragments::None, false, kDataDictionary},
};

// A mark taken from the block's rows: (keyword, parameter) when a row's
// name begins with (or with `whole`, equals) the name.
struct RowMark {
  const char *keyword;
  const char *parameter;
  bool whole;
};
constexpr RowMark kRowMarks[] = {
    {"NETWORK_DEFAULTS", "UI_NETWORK_TEXT", false}, {"NETWORK_DEFAULTS", "COMMENT", false},
    {"NETWORK_DEFAULTS", "ATTRIBUTE_BINARY", false}, {"LMO_METADATA", "COMMENT", true},
    {"LMO_METADATA", "UI_TEXT", true},              {"DEFAULTS", "GEOMETRY_STORAGE", false},
    {"DEFAULTS", "ATTRIBUTE_BINARY", false},         {"TALLY_MULTI_BINARY", "ATTRIBUTE_BINARY", false},
    {"TOPOLOGY_DEFAULTS", "UI_TOPOLOGY_TEXT", false}};

// The block's records and fragments.
struct Block {
  const DB_LAYER_CONFIG *layer;
  const DB_LOGFILE_CONFIG *logfile;
  const DB_RASTER_CONFIG *raster;
  DB_LAYER_OLD_CLAUSES layer_clauses;
  DB_LOGFILE_OLD_CLAUSES logfile_clauses;
  char keyword[DB_DBTUNE_KEYWORD_SIZE];

  // The text of a record field named like the parameter.
  const char *field(const char *name) const
  {
    const ParamName *entry = find_param_name(name);
    switch (entry->target) {
    case Target::Layer:
    case Target::SystemTable:
      return reinterpret_cast<const char *>(layer) + entry->offset;
    case Target::Logfile:
      return reinterpret_cast<const char *>(logfile) + entry->offset;
    case Target::Raster:
      return reinterpret_cast<const char *>(raster) + entry->offset;
    default:
      return "";
    }
  }
};

bool is_logfile_keyword(const char *keyword)
{
  return std::strstr(keyword, "LOGFILE_") || std::strstr(keyword, "logfile_");
}

// Tablespace, attributes and storage composed into one clause.
std::string compose(const char *tablespace, const char *attributes, const char *storage,
                    bool index_rule, bool other_family)
{
  if (!tablespace[0] && !attributes[0] && !storage[0])
    return {};
  std::string text;
  const bool alone = !attributes[0] && !storage[0];
  if (tablespace[0] && !(index_rule && alone && other_family))
    text = std::string(tablespace) + " ";
  if (attributes[0])
    text += std::string(" ") + attributes + " ";
  if (storage[0])
    text += std::string(" ") + storage;
  return text;
}

std::string fragments_text(const Block &block, const RecordParam &param)
{
  const DB_LAYER_OLD_CLAUSES &l = block.layer_clauses;
  const DB_LOGFILE_OLD_CLAUSES &g = block.logfile_clauses;
  const bool logfile_keyword = is_logfile_keyword(block.keyword);
  auto layer_group = [&](const auto &group, const char *storage) {
    return compose(group.tablespace, group.attributes, storage, param.index_rule, logfile_keyword);
  };
  auto logfile_group = [&](const auto &group, const char *storage) {
    return compose(group.tablespace, group.attributes, storage, param.index_rule, !logfile_keyword);
  };
  switch (param.fragments) {
  case Fragments::FeatureTable:
    return layer_group(l.feature_table, l.feature_table.storage);
  case Fragments::FeatureIndex:
    return layer_group(l.feature_index, l.feature_index.storage);
  case Fragments::BusinessTable:
    return layer_group(l.business_table, l.business_table.storage);
  case Fragments::BusinessIndex:
    return layer_group(l.business_index, l.business_index.storage);
  case Fragments::SpatialTable:
    return layer_group(l.spatial_table, l.spatial_table.storage);
  case Fragments::SpatialIndex:
    return layer_group(l.spatial_index, l.spatial_index.storage);
  case Fragments::SpatialIndex2:
    return layer_group(l.spatial_index, l.spatial_index.storage2);
  case Fragments::SdoIndexParams:
    return l.sdo_index_params;
  case Fragments::LfTable:
    return logfile_group(g.lf_table, g.lf_table.storage);
  case Fragments::LdTable:
    return logfile_group(g.ld_table, g.ld_table.storage);
  case Fragments::LdIndex:
    return logfile_group(g.ld_index, g.ld_index.storage);
  case Fragments::LdIndex2:
    return logfile_group(g.ld_index, g.ld_index.storage2);
  default:
    return {};
  }
}

// The text the block gives the parameter; empty for none.
std::string record_text(const Block &block, const RecordParam &param)
{
  if (std::strcmp(param.parameter, "SESSION_TEMP_TABLE") == 0) {
    const auto value = static_cast<int16_t>(block.logfile->SESSION_TEMP_TABLE);
    return value == -1 ? std::string() : std::to_string(value);
  }
  if (const char *own = block.field(param.parameter); own[0])
    return own;
  if (param.older) {
    if (const char *older = block.field(param.older); older[0])
      return older;
  }
  return fragments_text(block, param);
}

void mark(DB_DBTUNE_PARAM_SEEN *seen, const char *keyword, const char *parameter)
{
  if (const int32_t flag = db_dbtune_param_flag(keyword, parameter); flag >= 0)
    seen->flags[flag] = 1;
}

bool in_set(KeywordSet set, const char *keyword)
{
  for (const char *member : set) {
    if (strcasecmp(member, keyword) == 0)
      return true;
  }
  return false;
}

// Queues the block's verbatim rows, then the clauses of its records, each
// mark set once its row is in.
void queue_rows(DbtuneInsertBatch &batch, const DB_DBTUNE_ROW_LIST &rows,
                std::shared_ptr<const Block> block, DB_DBTUNE_PARAM_SEEN *seen)
{
  for (int32_t i = 0; i < rows.count; ++i) {
    if (S_is_verbatim_dbtune_param(rows.parameter_name[i]))
      batch.add(rows.keyword[i], rows.parameter_name[i], rows.config_string[i]);
  }
  // The marks the rows' names give, copied: the list is the caller's.
  std::vector<const RowMark *> row_marks;
  for (const RowMark &row_mark : kRowMarks) {
    if (strcasecmp(row_mark.keyword, block->keyword) != 0)
      continue;
    for (int32_t i = 0; i < rows.count; ++i) {
      const char *name = rows.parameter_name[i];
      const bool hit = row_mark.whole ? strcasecmp(name, row_mark.parameter) == 0
                                      : strncasecmp(name, row_mark.parameter,
                                                    std::strlen(row_mark.parameter)) == 0;
      if (hit)
        row_marks.push_back(&row_mark);
    }
  }
  batch.when_in([row_marks, seen] {
    for (const RowMark *row_mark : row_marks)
      mark(seen, row_mark->keyword, row_mark->parameter);
  });
  const bool data_dictionary = strcasecmp(block->keyword, "DATA_DICTIONARY") == 0;
  for (const RecordParam &param : kRecordParams) {
    if (param.marks.data() == kDataDictionary && !data_dictionary)
      continue;
    const std::string text = record_text(*block, param);
    if (text.empty())
      continue;
    batch.add(block->keyword, param.parameter, text.c_str());
    if (in_set(param.marks, block->keyword))
      batch.when_in([block, seen, &param] { mark(seen, block->keyword, param.parameter); });
  }
}

} // namespace

int32_t S_is_verbatim_dbtune_param(const char *name)
{
  for (const char *verbatim : kVerbatim) {
    if (strcasecmp(verbatim, name) == 0)
      return 1;
  }
  return 0;
}

void db_dbtune_queue_block(DB_INSTANCE *instance, DbtuneInsertBatch *batch,
                           const DB_DBTUNE_ROW_LIST *row_list, const DB_LAYER_CONFIG *layer_config,
                           const DB_LOGFILE_CONFIG *logfile_config,
                           const DB_RASTER_CONFIG *raster_config, DB_DBTUNE_PARAM_SEEN *param_seen)
{
  if (row_list->count == 0)
    return;
  auto block = std::make_shared<Block>();
  block->layer = layer_config;
  block->logfile = logfile_config;
  block->raster = raster_config;
  block->layer_clauses.mode = 1;
  block->logfile_clauses.mode = 1;
  S_build_layer_old_clauses(instance, layer_config, &block->layer_clauses);
  S_build_logfile_old_clauses(instance, logfile_config, &block->logfile_clauses);
  std::snprintf(block->keyword, sizeof block->keyword, "%s", row_list->keyword[0]);
  queue_rows(*batch, *row_list, std::move(block), param_seen);
}

void db_dbtune_log_block_failure(DB_INSTANCE *instance)
{
  VLS_print_vlmerr(instance->log, 0,
                   "S_insert_dbtuneTab_data(): Error insert data to DBTUNE table.\n");
}

int32_t S_insert_dbtuneTab_data(DB_INSTANCE *instance, DB_DBTUNE_ROW_LIST *row_list,
                                const DB_LAYER_CONFIG *layer_config,
                                const DB_LOGFILE_CONFIG *logfile_config,
                                const DB_RASTER_CONFIG *raster_config, DB_DBTUNE_ROW *failed_row,
                                DB_DBTUNE_PARAM_SEEN *param_seen)
{
  if (row_list->count == 0)
    return 0;
  DbtuneInsertBatch batch(instance);
  if (int32_t status = batch.prepare(DB_DBTUNE_BLOCK_PREPARE_MESSAGE); status != 0)
    return status;
  db_dbtune_queue_block(instance, &batch, row_list, layer_config, logfile_config, raster_config,
                        param_seen);
  if (int32_t status = batch.flush(failed_row); status != 0) {
    db_dbtune_log_block_failure(instance);
    return status;
  }
  db_free_dbtune_rows(row_list);
  return 0;
}
