// The connection's scan of VLM.VERSIONS: rows fetched 100 at a time into
// column arrays and handed out one by one.
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/where_clause.h"
#include "versions/version_rows.h"
#include "versions/version_scan.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr size_t kTextLimit = 4096;
constexpr int32_t kScanStart = 1, kScanEnd = 3;

} // namespace

struct VersionScanCursor {
  bool open = false;
  bool end_of_data = false;
  int32_t rows_left = 0;
  int32_t next_row = 0;
  int32_t rows_fetched = 0;
  DB_SDA statement{};
  VersionRows<kBatch> *rows = nullptr;
};

namespace
{

void close_scan(VersionScanCursor *scan)
{
  if (scan->open || scan->rows)
    db_sda_free(&scan->statement);
  delete scan->rows;
  scan->rows = nullptr;
  scan->open = false;
}

int32_t fail(DB_INSTANCE *instance, VersionScanCursor *scan)
{
  dberr(instance, db_sda_oci_error(&scan->statement));
  close_scan(scan);
  return -51;
}

// Takes the rows a fetch brought: 0, or -51 for a failed fetch.
int32_t take_batch(DB_INSTANCE *instance, VersionScanCursor *scan, int32_t status)
{
  const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&scan->statement).code;
  if (ora == 1403)
    scan->end_of_data = true;
  else if (ora != 0 && ora != 1406)
    return fail(instance, scan);
  scan->rows_left = scan->statement.rows_processed - scan->rows_fetched;
  scan->rows_fetched = scan->statement.rows_processed;
  scan->next_row = 0;
  return 0;
}

int32_t open_scan(DB_INSTANCE *instance, VersionScanCursor *scan, const char *where)
{
  close_scan(scan);
  const char *condition = db_is_string_empty(where) ? nullptr : where;
  if (condition && (std::strlen(condition) >= kTextLimit || !db_is_one_clause(condition)))
    return -66;
  std::string text;
  try {
    text = std::string(DB_VERSION_COLUMNS) + (condition ? std::string(" WHERE ") + condition
                                                        : std::string("   "));
  } catch (const std::bad_alloc &) {
    return -12;
  }
  scan->rows = new (std::nothrow) VersionRows<kBatch>{};
  if (!scan->rows)
    return -12;
  db_sda_init(instance, &scan->statement);
  scan->statement.defines_requested = 10;
  if (int32_t status = db_sda_prepare_stmt(&scan->statement, text.c_str()); status != 0) {
    db_sda_free(&scan->statement);
    delete scan->rows;
    scan->rows = nullptr;
    return status;
  }
  if (db_define_version_rows(&scan->statement, scan->rows) != 0)
    return fail(instance, scan);
  scan->end_of_data = false;
  scan->rows_fetched = 0;
  if (int32_t status =
          take_batch(instance, scan, db_sda_execute_and_fetch(&scan->statement, kBatch));
      status != 0) {
    return status;
  }
  scan->open = true;
  return 0;
}

} // namespace

void db_version_scan_free(DB_INSTANCE *instance)
{
  if (instance->version_scan) {
    close_scan(instance->version_scan);
    delete instance->version_scan;
    instance->version_scan = nullptr;
  }
}

extern "C" VL_ERROR_CODE DB_version_scan(DB_INSTANCE *instance, int32_t mode, const char *where,
                                         VL_VERSIONINFO *version)
{
  if (!instance->version_scan) {
    if (!(instance->version_scan = new (std::nothrow) VersionScanCursor))
      return -12;
    db_instance_keep_release(instance, DB_PART_VERSION_SCAN, db_version_scan_free);
  }
  VersionScanCursor *scan = instance->version_scan;
  if (mode == kScanEnd) {
    close_scan(scan);
    return 0;
  }
  if (mode == kScanStart) {
    if (int32_t status = open_scan(instance, scan, where); status != 0)
      return status;
  } else if (!scan->open) {
    return -14;
  }
  if (scan->rows_left == 0 && !scan->end_of_data) {
    if (int32_t status = take_batch(instance, scan, db_sda_fetch(&scan->statement, kBatch));
        status != 0) {
      return status;
    }
  }
  if (scan->rows_left == 0) {
    close_scan(scan);
    return -4;
  }
  db_fill_version_record(*scan->rows, scan->next_row++, version);
  --scan->rows_left;
  return 0;
}
