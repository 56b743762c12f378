// Seeds of the in-memory rule files: the shipped standardisation files,
// one with CR LF line ends, and bytes that are not text.
#include "common/seed_corpus.h"
#include "rule_file_seeds.h"

VLM_FUZZ_SEEDS(fuzz_korageo_rule_table_files)
{
  seeds.add("us_addr", shipped_rule_file("us_addr.stn"));
  seeds.add("us_intsec", shipped_rule_file("us_intsec.stn"));
  seeds.add("crlf", std::string("FIELD HN 10 HOUSE\r\nFIELD SN 40 NAME\r\nDIR N N"));
  seeds.add("bytes", vlm_fuzz::Bytes{0xff, 0x0a, 0x00, 0x0d, 0x0a, 0xff});
}
