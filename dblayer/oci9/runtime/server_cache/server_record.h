// The record behind SM_SERVER and the helpers its files share.
#pragma once

#include <stdint.h>
#include <time.h>

#include <list>
#include <vector>

#include "runtime/server_cache/lock_lists.h"
#include "vlm_dbinstance.h"
#include "vlm_dbprocess.h"
#include "vlm_errlog.h"
#include "vlm_reginfo.h"

// Index of each cached time of last change, in the order the database
// answers them.
enum SmTimeIndex : int32_t {
  SM_TIME_LAYERS = 0,
  SM_TIME_REGISTRATIONS = 1,
  SM_TIME_XML_COLUMNS = 2,
  SM_TIME_RASTER_COLUMNS = 3,
  SM_TIME_COUNT = 4
};

// A cached registration, the row-id range this connection holds back for
// it (count 0 when none) and its row-id block size (0 until known).
struct SmCachedRegistration {
  VL_REGINFO registration;
  uint32_t range_start;
  uint32_t range_count;
  int32_t block_size;
};

// A block of feature ids of a layer drawn from its sequence: the next id,
// how many of the block are left (0: spent, refilled on the next draw) and
// the block's size, read once when the block is first made.
struct SmFidBlock {
  int32_t layer_id;
  uint32_t next_id;
  uint32_t left;
  uint32_t block_size;
};

// The rest of a drawn block of an XML column's document ids.
struct SmXmlBlock {
  int32_t xml_column_id;
  uint32_t next_id;
  uint32_t left;
  uint32_t block_size;
};

// The time of last change of one lineage (-1: any lineage) and when it was
// last read.
struct SmLineageTime {
  int32_t lineage;
  time_t time;
  time_t read_time;
};

struct SM_SERVER {
  DB_INSTANCE *instance = nullptr;
  char lock_file[256] = {};
  int32_t vlm_id = 0;
  int32_t direct_connect = 0;
  int32_t check_suspended = 0;
  int32_t no_locking = 0;
  int32_t refresh_interval = 0;
  pinfo_record_t own_row{};
  pinfo_record_t scratch_row{};
  int32_t process_id = 0;
  time_t last_pinfo_write = 0;
  int32_t pinfo_interval = -1;
  DBS_PINFO_SCAN *pinfo_scan = nullptr;
  time_t changed[SM_TIME_COUNT] = {};
  time_t last_refresh = 0;
  // Per table, a number that moves whenever what was read under it may be
  // stale: at a refresh that finds a new time, and at the refresh after
  // one that ran no later than the second of the last change (another
  // change in that second keeps the time). Never 0.
  uint32_t change_stamps[SM_TIME_COUNT] = {1, 1, 1, 1};
  bool unsettled[SM_TIME_COUNT] = {};
  // The registrations' stamp the cached records were read under.
  uint32_t registrations_stamp = 1;
  std::vector<SmCachedRegistration> registrations;
  std::list<SmLineageTime> lineages;
  std::vector<SmFidBlock> fid_blocks;
  std::vector<SmXmlBlock> xml_blocks;
  VLS_ERROR_LOG *log = nullptr;
  int32_t default_state = -1;
  time_t default_state_stamp = 1;
  // The cached default state was read or set no later than the second of
  // its stamp: another move in that second keeps the time.
  bool default_state_unsettled = false;
  int32_t lock_fd = -1; // -1: no lock file of its own
  SmLockLists locks;
};

// Whether VLMNOFLAGGING is set: no time of last change is read or written.
bool sm_no_flagging();
// Hands every held row-id range back to the other processes and empties
// the registration cache.
void sm_registration_cache_release(SM_SERVER *server);
// The cached registration with the id, or null.
SmCachedRegistration *sm_cached_registration(SM_SERVER *server, int32_t registration_id);
// Whether the connected user is the owner (any case): only the owner makes
// or drops an object's sequences.
bool sm_user_owns(SM_SERVER *server, const char *owner);
// The lineage's node, added at the front (time 0, never read) when missing;
// null when it cannot be allocated.
SmLineageTime *sm_lineage_node(SM_SERVER *server, int32_t lineage, bool add);
// Logs a failed step with the status and the instance's extended error.
void sm_log_failure(SM_SERVER *server, const char *format, int32_t status);
