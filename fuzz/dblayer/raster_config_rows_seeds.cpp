// Seeds of fuzz_vlmdbora_raster_config_rows: a raster keyword and DEFAULTS
// with the parameters the reader copies.
#include "common/seed_corpus.h"

#include <string>

namespace
{

void add_text(vlm_fuzz::Bytes &bytes, const std::string &text)
{
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

void add_row(vlm_fuzz::Bytes &bytes, const std::string &keyword, const std::string &parameter,
             const std::string &config)
{
  add_text(bytes, keyword);
  add_text(bytes, parameter);
  add_text(bytes, config);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_raster_config_rows)
{
  vlm_fuzz::Bytes both;
  add_text(both, "rasters");
  add_row(both, "RASTERS", "RAS_STORAGE", "PCTFREE 5 INITRANS 4");
  add_row(both, "RASTERS", "raster_binary_type", "BLOB");
  for (const char *parameter : {"RAS_INDEX_ID", "BND_STORAGE", "BND_INDEX_ID", "BND_INDEX_COMPOSITE",
                                "AUX_STORAGE", "AUX_INDEX_COMPOSITE", "BLK_STORAGE",
                                "BLK_INDEX_COMPOSITE"}) {
    add_row(both, "DEFAULTS", parameter, "PCTFREE 0 INITRANS 4 NOLOGGING");
  }
  seeds.add("keyword-and-defaults", both);

  vlm_fuzz::Bytes defaults_only;
  add_text(defaults_only, "DEF");
  add_row(defaults_only, "DEFAULTS", "RAS_STORAGE", std::string(2100, 'P'));
  seeds.add("defaults-alone-long", defaults_only);
}
