// Seeds of fuzz_vlmdbora_keyword_file: the built-in keywords written in the
// export's form, and blocks that reach the parser's particular rules.
#include "common/seed_corpus.h"

#include <string>

#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/file/param_names.h"

namespace
{

// The built-in rows of one keyword as the export writes them.
std::string exported_block(const vlmdb::dbtune::DefaultKeyword &keyword)
{
  std::string text = std::string("##") + keyword.keyword + "\n";
  for (const auto &row : keyword.rows) {
    const char *quote = S_is_quoted_dbtune_param(row.parameter) ? "\"" : "";
    text += std::string(row.parameter) + "\t" + quote + row.config_string + quote + "\n";
  }
  return text + "END\n";
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_keyword_file)
{
  std::string all;
  for (const auto &keyword : vlmdb::dbtune::default_keywords()) {
    const std::string block = exported_block(keyword);
    std::string name = std::string("builtin-") + keyword.keyword;
    for (char &c : name)
      c = c == ':' ? '-' : c;
    seeds.add(name, vlm_fuzz::Bytes(block.begin(), block.end()));
    all += (all.empty() ? "" : "\n") + block;
  }
  seeds.add("builtin-all", vlm_fuzz::Bytes(all.begin(), all.end()));
  const char *texts[] = {
      "##K\nF_STORAGE \"PCTFREE 0\nINITRANS 4\"\nF_INDEX_FID \"x\\y\"\nEND\n",
      "###X\n##K1\nF_STORAGE \"A\"\n##K2\nB_STORAGE \"B\" trailing\nENDING\n",
      "##DEFAULTS\nF_TBLSP USERS\nF_INIT 64K\nF_MAXX UNLIMITED\nF_PCTFREE 10\nINDEX_TABLESPACE IDX\n"
      "SDO_TABLESPACE \"SDO\"\nSDO_INITIAL 100\nEND\n##LOGFILE_DEFAULTS\nLD_IX2_INIT 1M\n"
      "INDEX_TABLESPACE IDX\nEND\n##LAYER\nA_PCTFRE 5\nEND\n##LOGFILE_U\nLF_MINX 2\nEND\n",
      "##K\nGEOMETRY_STORAGE \"sdo_geometry\"\nSDO_LB_1 -180\nSDO_TOLERANCE_1 0.0005\n"
      "SDO_SRID abc 42\nORDCNT -3\nSDO_INDEX rtree\nSDO_VERIFY truex\nSDO_DIMNAME_2 \"Y\"\n"
      "DIM_TOLERANCE -.5\nSESSION_TEMP_TABLE -1\nSTATES_TABLE \"s\"\nEND",
      "##DATA_DICTIONARY\nSTATES_TABLE \"PCTFREE 5\"  # comment\n\n\t\nUI_TEXT \"\"\nEND\n##",
  };
  int32_t n = 0;
  for (const char *text : texts) {
    const std::string file(text);
    seeds.add("rules-" + std::to_string(n++), vlm_fuzz::Bytes(file.begin(), file.end()));
  }
}
