// Seeds of the match-rule-file readers: the shipped files and small files
// that reach each kind of rule.
#include "common/seed_corpus.h"
#include "rule_file_seeds.h"

VLM_FUZZ_SEEDS(fuzz_korageo_match_rule_files)
{
  seeds.add("us_addr", shipped_rule_file("us_addr.mat"));
  seeds.add("us_intsec", shipped_rule_file("us_intsec.mat"));
  seeds.add("intervals", std::string("VAR LO 1 5 N\nVAR HI 6 5 N\nVAR ZL 11 5 s\nVAR ZR 16 5 s\n"
                                     "MATCH INTERVAL_PARITY HN LO HI 0.9 0.01\n"
                                     "MATCH INTERVAL_NOPAR HN HI LO .9 .01\n"
                                     "MATCH LR_UNCERT ZN ZL ZR 0.8 0.1 ; sides\n"
                                     "MATCH LR_CHAR SN ZL ZR 0.8 0.1\n"));
  seeds.add("short_lines", std::string("VAR A 1 2\nMATCH\nMATCH CHAR\nVAR B 0 1 N\n"));
}
