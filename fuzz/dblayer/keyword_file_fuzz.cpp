// Feeds arbitrary bytes as a storage keyword file: the defaults pre-pass
// and the import's walk over every block, each block parsed into records
// and rows, completed from the defaults and turned into old-value clause
// fragments. The records are heap blocks of exactly their sizes, so a write
// past a field's end into the next record is caught by the checks of their
// texts, and past the record by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/file/param_names.h"
#include "dbtune/import/defaults_merge.h"
#include "dbtune/old_params/old_clauses.h"
#include "nul_texts.h"

namespace
{

struct Records {
  std::unique_ptr<DB_LAYER_CONFIG> layer = std::make_unique<DB_LAYER_CONFIG>();
  std::unique_ptr<DB_LOGFILE_CONFIG> logfile = std::make_unique<DB_LOGFILE_CONFIG>();
  std::unique_ptr<DB_RASTER_CONFIG> raster = std::make_unique<DB_RASTER_CONFIG>();
  void reset()
  {
    S_init_layer_config(layer.get());
    S_init_logfile_config(logfile.get());
    S_init_raster_config(raster.get());
  }
};

// Every text field the parser fills is still terminated.
void check_fields(const Records &records)
{
  for (const auto &entry : vlmdb::dbtune::param_names()) {
    if (entry.size == 0)
      continue;
    const char *base = nullptr;
    switch (entry.target) {
    case vlmdb::dbtune::Target::Layer:
    case vlmdb::dbtune::Target::SystemTable:
      base = reinterpret_cast<const char *>(records.layer.get());
      break;
    case vlmdb::dbtune::Target::Logfile:
      base = reinterpret_cast<const char *>(records.logfile.get());
      break;
    case vlmdb::dbtune::Target::Raster:
      base = reinterpret_cast<const char *>(records.raster.get());
      break;
    default:
      continue;
    }
    if (entry.value_class != vlmdb::dbtune::ValueClass::OldInteger &&
        entry.value_class != vlmdb::dbtune::ValueClass::Integer)
      vlm_fuzz::check_terminated(base + entry.offset, entry.size);
  }
  for (const DB_LAYER_CONFIG_SDO_DIM &dimension : records.layer->SDO_DIM)
    vlm_fuzz::check_terminated(dimension.SDO_DIMNAME, sizeof dimension.SDO_DIMNAME);
  for (const char *word : {records.layer->GEOMETRY_STORAGE, records.layer->ATTRIBUTE_BINARY,
                           records.layer->SDO_INDEX, records.layer->SDO_TABLESPACE,
                           records.layer->INDEX_TABLESPACE, records.logfile->INDEX_TABLESPACE})
    vlm_fuzz::check_terminated(word, DB_LAYER_CONFIG_WORD_SIZE);
}

void check_rows(const DB_DBTUNE_ROW_LIST &rows)
{
  for (int32_t i = 0; i < rows.count; ++i) {
    if (std::strlen(rows.keyword[i]) >= DB_DBTUNE_NAME_SIZE ||
        std::strlen(rows.parameter_name[i]) >= DB_DBTUNE_NAME_SIZE ||
        std::strlen(rows.config_string[i]) >= DB_DBTUNE_CONFIG_SIZE || rows.config_string[i][0] == 0)
      abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "r");
  if (!file)
    return 0;
  char line[DB_DBTUNE_LINE_SIZE];
  Records defaults;
  defaults.reset();
  db_dbtune_scan_blocks(
      file, line,
      [](const char *keyword) {
        return strncasecmp(keyword, "DEFAULTS", 8) == 0 ||
               strncasecmp(keyword, "LOGFILE_DEFAULTS", 16) == 0;
      },
      [&](const char *keyword, bool *) {
        return S_parse_keyword_block(nullptr, file, defaults.layer.get(), defaults.logfile.get(),
                                     defaults.raster.get(), 1, keyword, nullptr, line);
      });
  check_fields(defaults);

  std::rewind(file);
  Records current;
  DB_DBTUNE_ROW_LIST rows{};
  auto layer_clauses = std::make_unique<DB_LAYER_OLD_CLAUSES>();
  auto logfile_clauses = std::make_unique<DB_LOGFILE_OLD_CLAUSES>();
  db_dbtune_scan_blocks(
      file, line, [](const char *) { return true; },
      [&](const char *keyword, bool *) {
        db_free_dbtune_rows(&rows);
        current.reset();
        const int32_t status =
            S_parse_keyword_block(nullptr, file, current.layer.get(), current.logfile.get(),
                                  current.raster.get(), 0, keyword, &rows, line);
        check_rows(rows);
        db_dbtune_merge_defaults(keyword, current.layer.get(), current.logfile.get(),
                                 defaults.layer.get(), defaults.logfile.get());
        check_fields(current);
        S_build_layer_old_clauses(nullptr, current.layer.get(), layer_clauses.get());
        S_build_logfile_old_clauses(nullptr, current.logfile.get(), logfile_clauses.get());
        vlm_fuzz::check_terminated(layer_clauses->sdo_index_params, DB_OLD_SDO_PARAMS_SIZE);
        vlm_fuzz::check_terminated(logfile_clauses->ld_index.storage2, DB_OLD_STORAGE_SIZE);
        return status;
      });
  db_free_dbtune_rows(&rows);
  std::fclose(file);
  return 0;
}
