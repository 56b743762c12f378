// Storage of a user's log-file tables, read from the storage keyword
// "LOGFILE_<user>" with LOGFILE_DEFAULTS filling the parameters it lacks.
#pragma once

#include <stdint.h>

#include "dbtune/dbtune_rows.h"
#include "vlm_dbinstance.h"

constexpr int32_t DB_LOGFILE_CLAUSE_SIZE = 2048;
constexpr uint16_t DB_SESSION_TEMP_TABLE_UNSET = 65535;
constexpr int32_t DB_LOGFILE_WORD_SIZE = 32;
constexpr int32_t DB_LOGFILE_EXTENT_SIZE = 16;

struct DB_LOGFILE_CONFIG {
  // 100 for every row of the keyword itself, 1 for every LOGFILE_DEFAULTS
  // row; below 1 the keyword has no rows.
  uint16_t found_count;
  // Old-format values (unset: empty, -1), filled only by the keyword file's
  // parser.
  char LF_TBLSP[DB_LOGFILE_WORD_SIZE];
  char LF_INIT[DB_LOGFILE_EXTENT_SIZE];
  char LF_NEXT[DB_LOGFILE_EXTENT_SIZE];
  int32_t LF_MINX;
  char LF_MAXX[DB_LOGFILE_EXTENT_SIZE];
  int32_t LF_PCTI, LF_ITRANS, LF_MAXTRS, LF_PCTFRE, LF_PCTUSD;
  char LF_STORAGE[DB_LOGFILE_CLAUSE_SIZE]; // catalogue table
  char LF_INDEXES[DB_LOGFILE_CLAUSE_SIZE]; // its two indexes
  char LD_TBLSP[DB_LOGFILE_WORD_SIZE];
  char LD_INIT[DB_LOGFILE_EXTENT_SIZE];
  char LD_NEXT[DB_LOGFILE_EXTENT_SIZE];
  int32_t LD_MINX;
  char LD_MAXX[DB_LOGFILE_EXTENT_SIZE];
  int32_t LD_PCTI, LD_ITRANS, LD_MAXTRS, LD_PCTFRE, LD_PCTUSD;
  char INDEX_TABLESPACE[DB_LOGFILE_WORD_SIZE];
  char LD_IX1_INIT[DB_LOGFILE_EXTENT_SIZE];
  char LD_IX1_NEXT[DB_LOGFILE_EXTENT_SIZE];
  char LD_IX2_INIT[DB_LOGFILE_EXTENT_SIZE];
  char LD_IX2_NEXT[DB_LOGFILE_EXTENT_SIZE];
  char LD_STORAGE[DB_LOGFILE_CLAUSE_SIZE]; // shared id table and pool tables
  char LD_INDEX_DATA_ID[DB_LOGFILE_CLAUSE_SIZE];
  char LD_INDEX_ROWID[DB_LOGFILE_CLAUSE_SIZE];
  char LD_INDEX_1[DB_LOGFILE_CLAUSE_SIZE]; // older index names
  char LD_INDEX_2[DB_LOGFILE_CLAUSE_SIZE];
  uint16_t SESSION_TEMP_TABLE;                  // session-table switch
  char SESSION_STORAGE[DB_LOGFILE_CLAUSE_SIZE]; // session and standalone tables
  char SESSION_INDEX[DB_LOGFILE_CLAUSE_SIZE];
};

// Resets the record: texts empty, numbers -1, SESSION_TEMP_TABLE unset.
void S_init_logfile_config(DB_LOGFILE_CONFIG *config);
// Fills the record from the keyword (LOGFILE_DEFAULTS alone when empty);
// its own rows win, LOGFILE_DEFAULTS fills the empty clauses and an unset
// SESSION_TEMP_TABLE (0 when neither sets it; 65535 when no row exists).
// Values longer than a clause are cut. 0 or the fetch's status (the record
// then as cleared).
int32_t db_read_logfile_config(DB_INSTANCE *instance, DB_LOGFILE_CONFIG *config,
                               const char *keyword);
// The record of fetched rows of the keyword (LOGFILE_DEFAULTS when empty)
// and of LOGFILE_DEFAULTS, as db_read_logfile_config fills it.
void db_logfile_config_take_rows(DB_LOGFILE_CONFIG *config, const DB_DBTUNE_ROW_LIST *rows,
                                 const char *keyword);
// The clause to append: the record's when the keyword has rows and the
// clause is set, else null.
const char *db_logfile_clause(const DB_LOGFILE_CONFIG *config, const char *clause);
