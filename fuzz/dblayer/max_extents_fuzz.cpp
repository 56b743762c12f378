// Feeds arbitrary text after an old MAXEXTENTS parameter to the rule that
// reads it into its 16-byte field, and the field into the log-file
// fragments that carry it. The field and the records are heap blocks of
// exactly their sizes, so a write past one is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dbtune/old_params/old_clauses.h"
#include "nul_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  auto *field = static_cast<char *>(std::malloc(DB_LOGFILE_EXTENT_SIZE));
  std::memcpy(field, "7", 2);
  S_set_max_extents(text.c_str(), field);
  vlm_fuzz::check_terminated(field, DB_LOGFILE_EXTENT_SIZE);

  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  DB_DBTUNE_ROW_LIST none{};
  db_logfile_config_take_rows(config.get(), &none, "");
  std::memcpy(config->LD_MAXX, field, DB_LOGFILE_EXTENT_SIZE);
  auto clauses = std::make_unique<DB_LOGFILE_OLD_CLAUSES>();
  S_build_logfile_old_clauses(nullptr, config.get(), clauses.get());
  vlm_fuzz::check_terminated(clauses->ld_table.storage, DB_OLD_STORAGE_SIZE);
  if (std::strstr(clauses->ld_table.storage, field) == nullptr)
    abort();
  std::free(field);
  return 0;
}
