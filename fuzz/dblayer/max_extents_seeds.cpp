// Seeds of fuzz_vlmdbora_max_extents: the rest of old MAXEXTENTS lines.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_max_extents)
{
  const char *lines[] = {" 100\n", "\tUNLIMITED\n", " unlimited  # comment\n", " 20X\n",
                         " 0\n",   " -5\n",        "NONE\n",                  "   \n 100"};
  int32_t n = 0;
  for (const char *line : lines) {
    const std::string text(line);
    seeds.add("line-" + std::to_string(n++), vlm_fuzz::Bytes(text.begin(), text.end()));
  }
}
