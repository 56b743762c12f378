// Reading process rows: by connection id, by worker process id, all of
// them in a scan, and their number.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "vlm_dbprocess.h"
#include "vlm_dbtable_info.h"

namespace
{

constexpr const char *kByIdQuery =
    "SELECT vlm_id,server_id,start_time,rcount,wcount,opcount,numlocks,fb_partial,fb_count,"
    "fb_fcount,fb_kbytes,owner,direct_connect,sysname,nodename,xdr_needed FROM   "
    "VLM.process_information WHERE  vlm_id = :id";
constexpr const char *kByServerQuery =
    "SELECT vlm_id,server_id,start_time,rcount,wcount,opcount,numlocks,fb_partial,fb_count,"
    "fb_fcount,fb_kbytes,owner,direct_connect,sysname,nodename,xdr_needed FROM   "
    "VLM.process_information WHERE  server_id = :id";
constexpr const char *kScanQuery =
    "SELECT vlm_id,server_id,start_time,rcount,wcount,opcount,numlocks,fb_partial,fb_count,"
    "fb_fcount,fb_kbytes,owner,direct_connect,sysname,nodename,xdr_needed FROM   "
    "VLM.process_information ";
constexpr int32_t kColumns = 16;
constexpr int32_t kFlagBytes = 2;

// Where one row's values land: the record, and the columns stored in
// another form than the record's.
struct PinfoRow {
  pinfo_record_t record;
  uint8_t start_time[DB_DATE_SIZE];
  char direct_connect[kFlagBytes];
  char xdr_needed[kFlagBytes];
};

// The buffer of the held read by server id.
struct ReadBuffer {
  int32_t server_id;
  PinfoRow row;
};

int32_t define_row(DB_SDA *sda, PinfoRow *row)
{
  pinfo_record_t &r = row->record;
  int32_t *const integers[] = {&r.vlm_id,   &r.server_id, nullptr,     &r.rcount,
                               &r.wcount,   &r.opcount,   &r.numlocks, &r.fb_partial,
                               &r.fb_count, &r.fb_fcount, &r.fb_kbytes};
  int32_t status = 0;
  for (int32_t i = 0; i < 11 && status == 0; ++i) {
    status = integers[i] ? db_sda_define_by_pos(sda, i + 1, integers[i], sizeof(int32_t), SQLT_INT,
                                                nullptr, nullptr, nullptr)
                         : db_sda_define_by_pos(sda, i + 1, row->start_time, DB_DATE_SIZE, SQLT_DAT,
                                                nullptr, nullptr, nullptr);
  }
  struct Text {
    char *buffer;
    int32_t size;
  };
  const Text texts[] = {{r.owner, DB_PINFO_OWNER_SIZE},
                        {row->direct_connect, kFlagBytes},
                        {r.sysname, DB_PINFO_NAME_SIZE},
                        {r.nodename, DB_PINFO_NAME_SIZE},
                        {row->xdr_needed, kFlagBytes}};
  for (int32_t i = 0; i < 5 && status == 0; ++i) {
    status = db_sda_define_by_pos(sda, 12 + i, texts[i].buffer, texts[i].size, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  }
  return status;
}

int32_t flag_of(const char *text)
{
  return std::toupper(static_cast<unsigned char>(text[0])) == 'Y' ? 1 : 0;
}

// The caller's record from a fetched row.
void copy_out(const PinfoRow &row, pinfo_record_t *out)
{
  *out = row.record;
  struct tm calendar = {};
  db_dbms_to_vlm_date(row.start_time, &calendar);
  out->start_time = static_cast<int32_t>(std::mktime(&calendar));
  out->direct_connect = flag_of(row.direct_connect);
  out->xdr_needed = flag_of(row.xdr_needed);
}

// A fetch that brought a row (a truncated value counts as a row).
bool fetched(int32_t status)
{
  return status == 0 || status == 1406;
}

} // namespace

struct DBS_PINFO_SCAN {
  int32_t open;
  DB_SDA statement;
  PinfoRow row;
};

namespace
{

void free_scan(DBS_PINFO_SCAN **scan)
{
  db_sda_free(&(*scan)->statement);
  std::free(*scan);
  *scan = nullptr;
}

int32_t scan_first(DB_INSTANCE *instance, pinfo_record_t *out, DBS_PINFO_SCAN **slot)
{
  if (*slot)
    free_scan(slot);
  auto *scan = static_cast<DBS_PINFO_SCAN *>(std::calloc(1, sizeof(DBS_PINFO_SCAN)));
  if (!scan)
    return -12;
  *slot = scan;
  DB_SDA *sda = &scan->statement;
  db_sda_init(instance, sda);
  sda->defines_requested = kColumns;
  if (int32_t status = db_sda_prepare_stmt(sda, kScanQuery); status != 0) {
    db_sda_free(sda);
    return status;
  }
  int32_t status = define_row(sda, &scan->row);
  if (status == 0)
    status = db_sda_execute_and_fetch(sda, 1);
  if (status == 1403) {
    free_scan(slot);
    return -4;
  }
  if (fetched(status)) {
    scan->open = 1;
    copy_out(scan->row, out);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  db_sda_free(sda);
  if (error.code == 942)
    return -37;
  dberr(instance, error);
  return -51;
}

int32_t scan_next(DB_INSTANCE *instance, pinfo_record_t *out, DBS_PINFO_SCAN **slot)
{
  DBS_PINFO_SCAN *scan = *slot;
  if (!scan || !scan->open)
    return -14;
  const int32_t status = db_sda_fetch(&scan->statement, 1);
  if (status == 1403) {
    free_scan(slot);
    return -4;
  }
  if (fetched(status)) {
    copy_out(scan->row, out);
    return 0;
  }
  dberr(instance, db_sda_oci_error(&scan->statement));
  db_sda_free(&scan->statement);
  scan->open = 0;
  return -51;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_pinfo_get(DB_INSTANCE *instance, int32_t vlm_id, pinfo_record_t *out)
{
  const VL_ERROR before = instance->error;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = kColumns;
  sda.binds_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, kByIdQuery); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  PinfoRow row{};
  int32_t status = define_row(&sda, &row);
  if (status == 0) {
    status = db_sda_bind_by_pos(&sda, 1, &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  const DB_ORA_ERROR error = fetched(status) ? DB_ORA_ERROR{} : db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if (fetched(status)) {
    copy_out(row, out);
    return 0;
  }
  if (error.code == 942 || error.code == 1403) {
    instance->error = before;
    return error.code == 942 ? -37 : -97;
  }
  dberr(instance, error);
  return -51;
}

VL_ERROR_CODE DBS_pinfo_get_by_server(DB_INSTANCE *instance, int32_t server_id, pinfo_record_t *out)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_PINFO_BY_SERVER_ID];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, kByServerQuery, 1, kColumns,
                                           sizeof(ReadBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<ReadBuffer *>(slot->buffer);
  if (prepared && (define_row(&slot->statement, &buffer->row) != 0 ||
                   db_sda_bind_by_pos(&slot->statement, 1, &buffer->server_id, sizeof(int32_t),
                                      SQLT_INT, nullptr, nullptr) != 0)) {
    return db_held_cursor_fail(instance, slot);
  }
  buffer->server_id = server_id;
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (!fetched(status)) {
    const DB_ORA_ERROR error = db_sda_oci_error(&slot->statement);
    dberr(instance, error);
    if (error.code == 942)
      return -37;
    return error.code == 1403 ? -97 : -51;
  }
  copy_out(buffer->row, out);
  db_held_cursor_done(instance, slot, false);
  return 0;
}

VL_ERROR_CODE DBS_pinfo_scan(DB_INSTANCE *instance, int32_t mode, pinfo_record_t *row,
                             DBS_PINFO_SCAN **scan)
{
  if (!scan || ((mode == 1 || mode == 2) && !row))
    return -66;
  switch (mode) {
  case 1:
    return scan_first(instance, row, scan);
  case 2:
    return scan_next(instance, row, scan);
  case 3:
    if (*scan)
      free_scan(scan);
    return 0;
  default:
    return -66;
  }
}

VL_ERROR_CODE DB_instance_get_process_count(DB_INSTANCE *instance, uint32_t *count)
{
  const VL_ERROR_CODE status = DBS_table_get_row_count(instance, "VLM.PROCESS_INFORMATION", count);
  if (status != 0) {
    const VL_ERROR error = DB_instance_get_xerr(instance);
    VLS_print_vlmerr(instance->log, 0, "DBMS error code: %d\n%s\n%s\n", error.ext_error,
                     error.err_msg1, error.err_msg2);
  }
  return status;
}

} // extern "C"
