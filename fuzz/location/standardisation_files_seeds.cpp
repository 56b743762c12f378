// Seeds of the standardisation-file reader: the shipped files and small
// files that reach each kind of line.
#include "common/seed_corpus.h"
#include "rule_file_seeds.h"

VLM_FUZZ_SEEDS(fuzz_koracore_standardisation_files)
{
  seeds.add("us_addr", shipped_rule_file("us_addr.stn"));
  seeds.add("us_intsec", shipped_rule_file("us_intsec.stn"));
  seeds.add("small", std::string("; one street\nFIELD HN 5 HOUSE\nFIELD SN 8 NAME\n"
                                 "FIELD ST 3 TYPE\nTYPE STREET ST\nDIR N N\nUNIT APT APT\n"));
  seeds.add("second_street", std::string("FIELD SN 8 NAME\nFIELD SN2 8 name2\r\n"
                                         "field UT 2 UNITTYPE\nFIELD UN 3 UNITNUM\n"));
}
