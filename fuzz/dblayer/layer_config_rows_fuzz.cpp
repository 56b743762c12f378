// Feeds arbitrary rows of the storage keyword table to the reader that
// takes them into the layer storage record. The input: the keyword asked
// for, NUL, then rows of keyword, NUL, parameter, NUL, configuration
// string, NUL (a row cut short ends the input). The record is a heap block
// of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dbtune/layer_config.h"
#include "nul_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const char *keyword = vlm_fuzz::next_text(data, size);
  if (keyword == nullptr)
    return 0;
  std::vector<char *> keywords, parameters, configs;
  while (true) {
    const char *row_keyword = vlm_fuzz::next_text(data, size);
    const char *parameter = row_keyword ? vlm_fuzz::next_text(data, size) : nullptr;
    const char *config = parameter ? vlm_fuzz::next_text(data, size) : nullptr;
    if (config == nullptr)
      break;
    keywords.push_back(const_cast<char *>(row_keyword));
    parameters.push_back(const_cast<char *>(parameter));
    configs.push_back(const_cast<char *>(config));
  }
  DB_DBTUNE_ROW_LIST rows{keywords.data(), parameters.data(), configs.data(),
                          static_cast<int32_t>(keywords.size())};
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
  std::free(config);
  return 0;
}
