// The old per-table values a keyword block leaves unset, taken from the
// DEFAULTS and LOGFILE_DEFAULTS blocks of the same file.
#pragma once

#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"

// A keyword holding "LOGFILE_" or "logfile_" takes the unset old LF_ and LD_
// values and INDEX_TABLESPACE of its logfile record; any other keyword the
// unset old F_, A_ and S_ values, INDEX_TABLESPACE, SDO_TABLESPACE and the
// Oracle Spatial storage numbers of its layer record. Configuration strings
// are not merged.
void db_dbtune_merge_defaults(const char *keyword, DB_LAYER_CONFIG *layer,
                              DB_LOGFILE_CONFIG *logfile, const DB_LAYER_CONFIG *default_layer,
                              const DB_LOGFILE_CONFIG *default_logfile);
