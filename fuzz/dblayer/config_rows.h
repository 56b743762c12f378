// Inputs of the storage keyword table readers: the keyword asked for, NUL,
// then rows of keyword, NUL, parameter, NUL, configuration string, NUL (a
// row cut short ends the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dbtune/dbtune_rows.h"
#include "nul_texts.h"

namespace vlm_fuzz
{

// Rows pointing into the fuzz input; `list` is valid while this lives.
struct ConfigRows {
  const char *keyword = nullptr;
  std::vector<char *> keywords, parameters, configs;
  DB_DBTUNE_ROW_LIST list{};
};

// Reads the keyword and the whole rows; false when not even the keyword is
// there.
inline bool read_config_rows(const uint8_t *data, size_t size, ConfigRows &rows)
{
  rows.keyword = next_text(data, size);
  if (rows.keyword == nullptr)
    return false;
  while (true) {
    const char *row_keyword = next_text(data, size);
    const char *parameter = row_keyword ? next_text(data, size) : nullptr;
    const char *config = parameter ? next_text(data, size) : nullptr;
    if (config == nullptr)
      break;
    rows.keywords.push_back(const_cast<char *>(row_keyword));
    rows.parameters.push_back(const_cast<char *>(parameter));
    rows.configs.push_back(const_cast<char *>(config));
  }
  rows.list = DB_DBTUNE_ROW_LIST{rows.keywords.data(), rows.parameters.data(), rows.configs.data(),
                                 static_cast<int32_t>(rows.keywords.size())};
  return true;
}

} // namespace vlm_fuzz
