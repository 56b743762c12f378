// The DBMS layer's per-connection context.
#pragma once

#include <stdint.h>

#include "core/cache/cursor_cache.h"
#include "core/db_sda.h"
#include "core/instance/layer_fill_record.h"
#include "core/instance/layers_cache_record.h"
#include "core/instance/logfile_state.h"
#include "core/instance/sl_conditions.h"
#include "core/instance/table_access_record.h"
#include "core/instance_parts.h"
#include "core/password_verifier.h"
#include "core/sql_string.h"
#include "core/trace/session_trace.h"
#include "vlm_dbinstance.h"
#include "vlm_instance_records.h"

constexpr int32_t DB_USER_NAME_SIZE = 33;
constexpr int32_t DB_CLOCK_NOT_MEASURED = 2147483647;
constexpr int32_t DB_UTF16_CHARSET_ID = 1000;
constexpr int32_t DB_ROLLBACK_SEGMENT_SIZE = 32;
constexpr int32_t DB_ROWID_SIZE = 18;
constexpr int32_t DB_HOME_PATH_SIZE = 4096;

// The compress_log row written by the last start of a compress.
struct DbCompressLogMark {
  int32_t open;
  char row_id[DB_ROWID_SIZE + 1];
};

struct MetadataScan;

struct DB_INSTANCE {
  char user_name[DB_USER_NAME_SIZE]; // upper case
  DB_PASSWORD_VERIFIER dba_password; // of an instance opened as administrator
  int32_t opened_as_dba;
  DB_INSTANCE_INIT init;
  VL_ERROR error;
  int32_t dbms_release; // release code of the server

  // Session handles.
  OCIEnv *env;
  OCIError *err;
  OCIServer *srv;
  OCISvcCtx *svc;
  OCISession *session;

  // Transactions.
  int32_t user_transaction;
  int32_t operation_count;
  int32_t autocommit_interval;
  int32_t rollback_segment_on;
  char rollback_segment[DB_ROLLBACK_SEGMENT_SIZE];
  int32_t rows_processed; // of the last one-shot statement

  int32_t held_cursor_switch; // VLMDISLOGCUR: log-file cursors closed after each use
  int32_t utf16_id;
  int32_t separate_process; // 1 unless the worker is a thread of its client
  CursorCache cursor_cache;
  SQLstringPool sql_strings;
  int32_t connection_id; // set when the connection records its process row
  DB_LOGFILE_STATE logfiles;
  VLS_ERROR_LOG *log;
  int32_t privileges_tested;
  SessionTrace *session_trace; // null unless session tracing is on
  int32_t trace_level;         // level asked for by VLMSERVERTRACE; -1 when not set
  int32_t clock_offset;
  // The server configuration handed over by the worker; owned by it, null
  // until then (every setting then counts as 0). Settings are read from it,
  // except DETECT8XNULLSHAPE, which the initialisation takes only from a
  // server before release 10.
  const VL_SERVERINFO *server_info;
  int32_t detect_8x_null_shape;
  LayersCache layers_cache; // empty until the instance initialisation
  // Layer reads: the cache fill's arrays, the table-privilege reader and
  // the listing of every layer (null while none is open).
  LayerFillState layer_fill;
  LayerAccessState layer_access;
  struct LayerScan *layer_scan = nullptr;
  DbCompressLogMark compress_log;
  // Select lists described through OCI: a count that wraps at 2147483647
  // into the overflow number.
  int32_t describe_count;
  int16_t describe_overflow;
  // Statements kept in the instance itself, freed by its close: the test
  // whether a state is marked, the read of the times of last change and
  // the read of a lineage's time of last change.
  HeldCursor mark_test;
  HeldCursor times_last_modified;
  HeldCursor lineage_times;
  HeldCursor mvtable_modified; // the call that flags a table a state changed
  struct RegistrationScan *registration_scan; // versions/registration_scan.h
  // The metadata scan open between DB_metadata_first and its last record.
  MetadataScan *metadata_scan = nullptr;
  // The scan of states and their parents that rebuilds the state lineages;
  // null until its first use.
  struct ParentageScan *parentage_scan = nullptr;
  // The scan of STATES with its lineage cache, the scan of an older
  // layout's STATES, and the held lineage statement; made at first use.
  struct StatesTableScan *state_scan = nullptr;
  struct OldStateScan *old_state_scan = nullptr;
  struct VersionScanCursor *version_scan = nullptr;
  HeldCursor lineage_statement{};
  // A ":lf_data_id" written into generated SQL and not bound yet: whoever
  // executes that SQL binds it to lf_data_id and clears the flag.
  int32_t lf_data_id_pending = 0;
  int32_t lf_data_id = 0;
  // The values of the state-lineage conditions kept in sql_strings.texts.
  SlConditionValues sl_values[DB_SQL_TEXT_COUNT] = {};
  // The log files of long state lists (versions/state_select); null until
  // the first.
  struct StateListLogfiles *state_lists = nullptr;
  // Raster column records read (newest first), the entries dropped as
  // stale for reuse, and the scan of RASTER_COLUMNS (tables/raster_columns).
  struct RasterColumnCacheEntry *raster_column_cache = nullptr;
  struct RasterColumnCacheEntry *raster_column_free = nullptr;
  struct RasterColumnScan *raster_column_scan = nullptr;
  // The band scan (tables/rasters/band_scan.h).
  struct RasterBandScan *raster_band_scan = nullptr;
  // The XML columns met, newest first (tables/xml_columns/xml_column_cache.h).
  struct XmlColumnCacheEntry *xml_column_cache = nullptr;
  // Select descriptions by table (tables/describe/describe_cache.h).
  struct DescribeCache *describe_cache = nullptr;
  // The operations that release the parts above (core/instance_parts.h),
  // kept by the folders that make them.
  DbInstanceRelease part_releases[DB_INSTANCE_PART_COUNT] = {};
  // The home folder whose etc holds the storage keyword files; empty when
  // VLMHOME names it (DB_instance_set_keyword_file_home).
  char keyword_file_home[DB_HOME_PATH_SIZE] = "";
};

// Replaces the instance's extended error record.
void db_instance_set_xerr(DB_INSTANCE *instance, VL_ERROR error);
