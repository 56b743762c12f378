// Seeds of fuzz_vlmdbora_logfile_config_rows: a user's log-file keyword
// and LOGFILE_DEFAULTS with the parameters the reader copies.
#include "common/seed_corpus.h"

#include <string>

namespace
{

void add_text(vlm_fuzz::Bytes &bytes, const std::string &text)
{
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

void add_row(vlm_fuzz::Bytes &bytes, const std::string &keyword, const std::string &parameter,
             const std::string &config)
{
  add_text(bytes, keyword);
  add_text(bytes, parameter);
  add_text(bytes, config);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_logfile_config_rows)
{
  vlm_fuzz::Bytes both;
  add_text(both, "LOGFILE_SCOTT");
  add_row(both, "LOGFILE_SCOTT", "LF_STORAGE", "PCTFREE 5 INITRANS 4");
  add_row(both, "LOGFILE_SCOTT", "session_temp_table", "x12");
  add_row(both, "LOGFILE_DEFAULTS", "LF_INDEXES", "PCTFREE 0");
  add_row(both, "LOGFILE_DEFAULTS", "LD_STORAGE", "PCTFREE 0 INITRANS 4");
  add_row(both, "LOGFILE_DEFAULTS", "LD_INDEX_DATA_ID", "PCTFREE 0");
  add_row(both, "LOGFILE_DEFAULTS", "LD_INDEX_ROWID", "PCTFREE 0");
  add_row(both, "LOGFILE_DEFAULTS", "SESSION_STORAGE", "PCTFREE 0");
  add_row(both, "LOGFILE_DEFAULTS", "SESSION_INDEX", "PCTFREE 0");
  add_row(both, "LOGFILE_DEFAULTS", "SESSION_TEMP_TABLE", "1");
  seeds.add("user-and-defaults", both);

  vlm_fuzz::Bytes defaults;
  add_text(defaults, "");
  add_row(defaults, "LOGFILE_DEFAULTS", "LF_STORAGE", std::string(2100, 'P'));
  seeds.add("defaults-alone-long", defaults);
}
