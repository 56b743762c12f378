// The temporary log files in which a connection parks long state lists:
// one per list text handed out, deleted when that text is freed, so that a
// later long list never takes the ids from under a text still in use.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

struct StateListLogfile {
  const char *text; // the text naming it; null once that text was freed
  VL_LOGINFO logfile;
};

struct StateListLogfiles {
  // VLMTHRESHOLD as this connection read it at its first long list; -1
  // before.
  int32_t threshold = -1;
  std::vector<StateListLogfile> live;
};

// Deletes the log files of texts already freed (a failed deletion is
// tried again next time); the first failure.
int32_t db_state_list_logfiles_sweep(DB_INSTANCE *instance);
// Deletes every one and frees the record; nothing for a connection that
// never parked a list.
void db_state_list_logfiles_free(DB_INSTANCE *instance);
