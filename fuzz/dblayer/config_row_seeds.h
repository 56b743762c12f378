// Seed inputs of the storage keyword table readers, in the layout
// config_rows.h reads.
#pragma once

#include <string>

#include "common/seed_corpus.h"

namespace vlm_fuzz
{

inline void add_text(Bytes &bytes, const std::string &text)
{
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

inline void add_config_row(Bytes &bytes, const std::string &keyword, const std::string &parameter,
                           const std::string &config)
{
  add_text(bytes, keyword);
  add_text(bytes, parameter);
  add_text(bytes, config);
}

} // namespace vlm_fuzz
