// Seeds of fuzz_vlmdbora_message_catalogue: small catalogues with
// comments, continuations and the warning separator.
#include "common/seed_corpus.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_message_catalogue)
{
  seeds.add("errors",
            std::string_view("# Errors\n-1 General error\n+ continued\n  more\n\n-2 Next\n"));
  seeds.add("warnings",
            std::string_view("-1 a\n######## WARNING MESSAGES ########\n-1000 w\n\t-1001 x\n"));
  seeds.add("separator_first", std::string_view("# WARNING MESSAGE\n-1000 only warnings"));
  seeds.add("empty", std::string_view(""));
}
