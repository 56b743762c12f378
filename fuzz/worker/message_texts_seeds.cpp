// Seeds of fuzz_vlmworker_message_texts: catalogues with continuations, a
// warning table and entries longer than the buffer.
#include "common/seed_corpus.h"

VLM_FUZZ_SEEDS(fuzz_vlmworker_message_texts)
{
  seeds.add("errors", std::string_view("# Errors\nSuccess\nGeneral error\n+ continued\n+ again\n"));
  seeds.add("warnings", std::string_view("Success\n# WARNING MESSAGE\nFirst warning\nSecond\n"));
  seeds.add("long", std::string_view("An entry longer than the buffer it is written into\n"
                                     "+ with a continuation that is long as well\n"));
  seeds.add("empty", std::string_view(""));
}
