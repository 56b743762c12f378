// Seeds of fuzz_vlmdbora_logfile_config_rows: a user's log-file keyword
// and LOGFILE_DEFAULTS with the parameters the reader copies.
#include <string>

#include "config_row_seeds.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_logfile_config_rows)
{
  vlm_fuzz::Bytes both;
  vlm_fuzz::add_text(both, "LOGFILE_SCOTT");
  vlm_fuzz::add_config_row(both, "LOGFILE_SCOTT", "LF_STORAGE", "PCTFREE 5 INITRANS 4");
  vlm_fuzz::add_config_row(both, "LOGFILE_SCOTT", "session_temp_table", "x12");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "LF_INDEXES", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "LD_STORAGE", "PCTFREE 0 INITRANS 4");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "LD_INDEX_DATA_ID", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "LD_INDEX_ROWID", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "SESSION_STORAGE", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "SESSION_INDEX", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "LOGFILE_DEFAULTS", "SESSION_TEMP_TABLE", "1");
  seeds.add("user-and-defaults", both);

  vlm_fuzz::Bytes defaults;
  vlm_fuzz::add_text(defaults, "");
  vlm_fuzz::add_config_row(defaults, "LOGFILE_DEFAULTS", "LF_STORAGE", std::string(2100, 'P'));
  seeds.add("defaults-alone-long", defaults);
}
