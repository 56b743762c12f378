// Feeds arbitrary rows of the storage keyword table (config_rows.h) to
// the reader that takes them into the layer storage record. The record is
// a heap block of exactly its size, so a write past it is caught. The record's texts
// then make an SDO layer's index parameters, which must close their quotes
// and hold no other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config_rows.h"
#include "core/layer_storage.h"
#include "dbtune/layer_config.h"
#include "layers/sdo/sdo_index.h"
#include "vlm_spatial_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vlm_fuzz::ConfigRows input;
  if (!vlm_fuzz::read_config_rows(data, size, input))
    return 0;
  const char *keyword = input.keyword;
  DB_DBTUNE_ROW_LIST &rows = input.list;
  auto *config = static_cast<DB_LAYER_CONFIG *>(std::malloc(sizeof(DB_LAYER_CONFIG)));
  db_layer_config_take_rows(config, &rows, keyword);
  for (const char *clause : {config->F_STORAGE, config->S_INDEX_SP_FID,
                             config->XML_DOC_UNCOMPRESSED_TYPE, config->SDO_INDEX_SHAPE,
                             config->STATES_TABLE}) {
    vlm_fuzz::check_terminated(clause, DB_LAYER_CONFIG_CLAUSE_SIZE);
  }
  for (const char *word : {config->GEOMETRY_STORAGE, config->ATTRIBUTE_BINARY, config->SDO_INDEX,
                           config->SDO_LAYER_GTYPE, config->XML_DOC_MODE}) {
    vlm_fuzz::check_terminated(word, DB_LAYER_CONFIG_WORD_SIZE);
  }
  for (const DB_LAYER_CONFIG_SDO_DIM &dimension : config->SDO_DIM)
    vlm_fuzz::check_terminated(dimension.SDO_DIMNAME, DB_LAYER_CONFIG_DIMNAME_SIZE);
  if (rows.count == 0 && config->found_count != 0)
    abort();
  VL_LAYERINFO layer{};
  layer.eflags = DB_LAYER_STORAGE_SDO | (size % 2 == 0 ? 0x2 : 0x10);
  VLS_spatial_index_params_to_array(SPIDX_HYBRID, 8, 4, 0, &layer.grid_sizes[0],
                                    &layer.grid_sizes[1], &layer.grid_sizes[2]);
  std::string sql = "PARAMETERS('";
  if (db_sqltype_gen_index_parameters(&sql, &layer, config) == 0) {
    const std::string items = sql.substr(12);
    if (items.size() < 2 || items.compare(items.size() - 2, 2, "')") != 0 ||
        items.find('\'') != items.size() - 2) {
      abort();
    }
  }
  std::free(config);
  return 0;
}
