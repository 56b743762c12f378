// Seeds of fuzz_vlmdbora_layer_config_rows: a layer keyword and DEFAULTS
// with parameters of every value rule.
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

VLM_FUZZ_SEEDS(fuzz_vlmdbora_layer_config_rows)
{
  vlm_fuzz::Bytes both;
  add_text(both, "PARCELS");
  add_row(both, "PARCELS", "F_STORAGE", "STORAGE (INITIAL 64K NEXT 64K)");
  add_row(both, "PARCELS", "GEOMETRY_STORAGE", "sdo_geometry");
  add_row(both, "PARCELS", "SDO_DIMNAME_1", "X");
  add_row(both, "PARCELS", "SDO_LB_1", "-180");
  add_row(both, "PARCELS", "SDO_UB_1", "180");
  add_row(both, "PARCELS", "SDO_TOLERANCE_2", "0.005");
  add_row(both, "PARCELS", "SDO_LEVEL", "-3");
  add_row(both, "PARCELS", "SDO_VERIFY", "  false");
  add_row(both, "PARCELS", "SDO_LAYER_GTYPE", " point");
  add_row(both, "DEFAULTS", "S_STORAGE", "PCTFREE 0");
  add_row(both, "DEFAULTS", "SDO_INDEX", "rtree");
  add_row(both, "DEFAULTS", "SDO_SRID", "8307");
  add_row(both, "DEFAULTS", "DIM_TOLERANCE", "-0.5");
  add_row(both, "DEFAULTS", "ATTRIBUTE_BINARY", "LONGRAW");
  add_row(both, "DEFAULTS", "XML_DOC_UNCOMPRESSED_TYPE", "CLOB");
  seeds.add("keyword-and-defaults", both);

  vlm_fuzz::Bytes dictionary;
  add_text(dictionary, "DATA_DICTIONARY");
  add_row(dictionary, "DATA_DICTIONARY", "STATES_TABLE", std::string(2100, 'P'));
  add_row(dictionary, "DATA_DICTIONARY", "SDO_DIMNAME_4", std::string(100, 'D'));
  seeds.add("data-dictionary-long", dictionary);
}
