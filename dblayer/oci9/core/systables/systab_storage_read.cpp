// The storage clauses of the system tables, read for a keyword from the
// keyword table with the DEFAULTS rows filling what the keyword lacks.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/systables/systab_config.h"
#include "core/systables/systab_file_read.h"
#include "vlm_dbsetup.h"

namespace
{

// The parameters of the record's clauses, in its order.
constexpr const char *kParameters[] = {"B_STORAGE",
                                       "B_INDEX_USER",
                                       "B_INDEX_ROWID",
                                       "STATES_TABLE",
                                       "STATES_INDEX",
                                       "STATE_LINEAGES_TABLE",
                                       "STATE_LINEAGES_INDEX",
                                       "VERSIONS_TABLE",
                                       "VERSIONS_INDEX",
                                       "MVTABLES_MODIFIED_TABLE",
                                       "MVTABLES_MODIFIED_INDEX",
                                       "XML_INDEX_TAGS_TABLE",
                                       "XML_INDEX_TAGS_INDEX"};
constexpr int32_t kParameterCount = sizeof kParameters / sizeof kParameters[0];
constexpr int32_t kKeywordSize = 33;
// The status of a read of the keyword file while no reader is kept: the
// file's status for a file that cannot be read.
constexpr int32_t kNoKeywordFile = -287;

int32_t parameter_slot(const char *name)
{
  for (int32_t i = 0; i < kParameterCount; ++i) {
    if (strcasecmp(kParameters[i], name) == 0)
      return i;
  }
  return -1;
}

// One fetched row of the keyword table.
struct Row {
  char keyword[kKeywordSize];
  char parameter[kKeywordSize];
  char config[DB_SYSTAB_CLAUSE_SIZE + 1];
  int16_t config_indicator;
};

// The rows of the keyword and of DEFAULTS into the record.
int32_t read_table(DB_INSTANCE *instance, const char *keyword, DB_SYSTAB_CONFIG *record)
{
  char asked[kKeywordSize];
  std::snprintf(asked, sizeof asked, "%s", keyword);
  UPPERCASE(instance, asked, sizeof asked);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 3;
  Row row{};
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT keyword, parameter_name, config_string FROM "
                                             "VLM.dbtune WHERE keyword = :keyword OR keyword = "
                                             "'DEFAULTS'");
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":keyword", asked, static_cast<int32_t>(std::strlen(asked)),
                                 SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, row.keyword, sizeof row.keyword, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 2, row.parameter, sizeof row.parameter, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 3, row.config, sizeof row.config, SQLT_STR,
                                  &row.config_indicator, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  bool from_keyword[kParameterCount] = {};
  int32_t hits = 0;
  while (status == 0) {
    const bool own = strcasecmp(row.keyword, asked) == 0;
    hits += own ? DB_SYSTAB_KEYWORD_FOUND : 1;
    const int32_t slot = parameter_slot(row.parameter);
    if (slot >= 0 && (own || !from_keyword[slot])) {
      from_keyword[slot] = own;
      const std::size_t length =
          row.config_indicator == -1 ? 0 : strnlen(row.config, DB_SYSTAB_CLAUSE_SIZE - 1);
      std::memcpy(record->clauses[slot], row.config, length);
      record->clauses[slot][length] = '\0';
    }
    row.config_indicator = 0;
    status = db_sda_fetch(&sda, 1);
  }
  if (status == 1403) {
    status = 0;
  } else {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  record->hit_count = db_systab_hit_count(hits);
  return status;
}

// The read of the keyword file that dbtune/file/ keeps; none until it
// loads.
DbSystabFileRead kept_file_read = nullptr;

} // namespace

bool db_systab_keep_file_read(DbSystabFileRead read)
{
  kept_file_read = read;
  return true;
}

int32_t DB_read_system_tab_storage_config(DB_INSTANCE *instance, const char *keyword,
                                          const char *file_name, DB_SYSTAB_CONFIG *config)
{
  *config = DB_SYSTAB_CONFIG{};
  auto read = std::make_unique<DB_SYSTAB_CONFIG>();
  int32_t status = DB_instance_dbtune_table_exists(instance);
  if (status == 0)
    status = read_table(instance, keyword, read.get());
  else if (status == -37)
    status = kept_file_read ? kept_file_read(instance, keyword, file_name, read.get())
                            : kNoKeywordFile;
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_read_system_tab_storage_config() Warning: DBTUNE Parameters not found: "
                     "%d\n",
                     status);
    return status;
  }
  if (read->hit_count >= DB_SYSTAB_KEYWORD_FOUND)
    *config = *read;
  return 0;
}
