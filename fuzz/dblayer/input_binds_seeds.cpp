// Seeds of fuzz_vlmdbora_input_binds: client SQL with parameter markers.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_input_binds)
{
  const char *texts[] = {"SELECT a FROM t WHERE a = ? AND b > ?",
                         "UPDATE t SET a = ? WHERE b = ' ?'",
                         "SELECT a FROM t WHERE b = 'it''s ?' AND \"x ?\" = ?",
                         "SELECT a FROM t WHERE b = 'open ?", "DELETE FROM t WHERE a =? OR a = ?"};
  int32_t n = 0;
  for (const char *text : texts) {
    const std::string bytes(text);
    seeds.add("sql-" + std::to_string(n++), vlm_fuzz::Bytes(bytes.begin(), bytes.end()));
  }
}
