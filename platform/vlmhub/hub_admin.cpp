// Administrative requests of the listener, over an XDR record stream on the
// client's socket: one value per record, as the client library reads them.
#include "hub_admin.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "hub_workers.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dblocks.h"
#include "vlm_dbprocess.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbtrans.h"
#include "vlm_listener.h"
#include "vlm_password.h"
#include "vlm_subprograms.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

extern char **environ;

namespace
{

constexpr int32_t hub_release = 91003;
constexpr int32_t bad_password = -93;
constexpr int32_t not_administered = -93;
constexpr int32_t bad_argument = -66;
constexpr int32_t no_access = -15;
constexpr int32_t version_object_type = 1;
constexpr int32_t version_application = 999;

// The handshake: the name of the client's character-set variable, and its
// value back (not used: the workers take each client's own).
bool handshake(XDR *stream)
{
  char *value = nullptr;
  const bool answered =
      XDR_write_string(stream, "NLS_LANG") == 0 && XDR_read_dynamic_string(stream, &value) == 0;
  std::free(value);
  return answered;
}

// Runs `work` on the instance, which requests served at once share, and
// ends its transaction: between requests the listener holds no lock that
// a worker's start would queue behind.
template <typename Work> int32_t with_instance(HubAdmin &admin, Work work)
{
  std::lock_guard lock(admin.mutex);
  const int32_t status = work();
  if (admin.instance)
    DB_trans_release_requests(admin.instance);
  return status;
}

VL_RELEASE hub_release_record()
{
  VL_RELEASE release{};
  release.major = 9;
  release.minor = 1;
  release.bug = 0;
  release.release = hub_release;
  std::strcpy(release.desc, "Velmor listener 9.1.0");
  return release;
}

void write_status(HubAdmin &admin, XDR *stream)
{
  VL_INSTANCE_STATUS status{};
  status.release = hub_release_record();
  status.connections = hub_worker_count();
  int32_t mode = VL_INSTANCE_ACCEPTING;
  if (with_instance(admin, [&] {
        return admin.instance ? DB_instance_get_status(admin.instance, &mode) : 0;
      }) != 0)
    mode = VL_INSTANCE_ACCEPTING;
  status.system_mode = mode;
  XDR_write_vl_instance_status_83(stream, &status);
}

bool read_config(HubAdmin &admin, VL_SERVERINFO &info)
{
  return with_instance(admin, [&] {
           return admin.instance ? DB_server_config_read(admin.instance, 0, &info)
                                 : not_administered;
         }) == 0;
}

// Copies text into a fixed field, cut to fit.
void copy_text(char *field, size_t size, const char *text)
{
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

void write_configuration(HubAdmin &admin, const std::string &home, XDR *stream)
{
  VL_SERVERINFO info{};
  if (!read_config(admin, info))
    return; // the client reads -88
  VL_INSTANCE_CONFIG config{};
  config.max_connections = info.Max_connections;
  config.child_timeout = info.Child_timeout;
  config.min_net_block_size = info.Min_net_block_size;
  config.max_net_block_size = info.Max_net_block_size;
  config.min_net_obj_count = info.Min_net_obj_count;
  config.max_blob_size = info.Max_blob_size;
  config.max_mem_blob = info.Max_mem_blob;
  config.auto_commit_freq = info.Auto_commit_freq;
  config.max_init_feats = info.Max_init_feats;
  config.max_distinct = info.Max_distinct;
  config.max_streams = info.Stream_pool_size;
  config.shape_point_buf_size = info.ShPts_buf_size;
  config.attribute_buf_size = info.Attr_buf_size;
  config.max_array_size = info.Max_array_size;
  config.max_array_bytes = info.Max_array_bytes;
  config.max_time_diff = info.Max_time_diff;
  copy_text(config.home_path, sizeof config.home_path, home.c_str());
  copy_text(config.log_path, sizeof config.log_path, info.log_path);
  copy_text(config.tmp_path, sizeof config.tmp_path, info.tmp_path);
  config.dbms_id = 1;
  config.client_count = hub_worker_count();
  config.state_caching = info.State_caching;
  config.tcp_keepalive = info.TCP_keepalive;
  config.instance_read_only = info.Instance_read_only;
  config.default_precision = info.Default_precision;
  config.state_autolocking = info.State_autolocking;
  XDR_write_vl_instance_config(stream, &config);
}

void write_server_config(HubAdmin &admin, const std::string &home, XDR *stream)
{
  int32_t release = 0;
  if (XDR_read_long(stream, &release) != 0)
    return;
  VL_SERVERINFO info{};
  if (!read_config(admin, info))
    return;
  copy_text(info.home_path, sizeof info.home_path, home.c_str());
  info.client_count = hub_worker_count();
  info.dbms_id = 1;
  XDR_write_serverConfig(stream, release, &info);
}

// Walks a scan of the DBMS layer: mode 1, then 2 until -4. The rows, or a
// status.
template <typename Row, typename Scan> int32_t collect(std::vector<Row> &rows, Scan scan)
{
  Row row{};
  int32_t status = scan(1, row);
  while (status == 0) {
    rows.push_back(row);
    status = scan(2, row);
  }
  return status == -4 ? 0 : status;
}

int32_t process_rows(HubAdmin &admin, std::vector<pinfo_record_t> &rows)
{
  if (!admin.instance)
    return not_administered;
  DBS_PINFO_SCAN *handle = nullptr;
  const int32_t status = collect(rows, [&](int32_t mode, pinfo_record_t &row) {
    return DBS_pinfo_scan(admin.instance, mode, &row, &handle);
  });
  if (handle)
    DBS_pinfo_scan(admin.instance, 3, nullptr, &handle);
  return status;
}

// The worker process of a connection id, 0 when it has no row.
int32_t worker_of(const std::vector<pinfo_record_t> &rows, int32_t vlm_id)
{
  for (const pinfo_record_t &row : rows)
    if (row.vlm_id == vlm_id)
      return row.server_id;
  return 0;
}

template <typename Record>
void write_list(XDR *stream, int32_t status, const std::vector<Record> &records,
                int (*write)(XDR *, const Record *))
{
  if (status != 0) {
    XDR_write_long(stream, status);
    return;
  }
  if (XDR_write_long(stream, static_cast<int32_t>(records.size())) != 0)
    return;
  for (const Record &record : records)
    if (write(stream, &record) != 0)
      return;
}

void write_users(HubAdmin &admin, XDR *stream)
{
  std::vector<pinfo_record_t> rows;
  const int32_t status = with_instance(admin, [&] { return process_rows(admin, rows); });
  std::vector<VL_INSTANCE_USER> users;
  for (const pinfo_record_t &row : rows) {
    VL_INSTANCE_USER user{};
    user.svrpid = row.server_id;
    user.cstime = row.start_time;
    user.xdr_needed = row.xdr_needed;
    copy_text(user.sysname, sizeof user.sysname, row.sysname);
    copy_text(user.nodename, sizeof user.nodename, row.nodename);
    copy_text(user.username, sizeof user.username, row.owner);
    users.push_back(user);
  }
  write_list(stream, status, users, XDR_write_vl_instance_user);
}

void write_statistics(HubAdmin &admin, XDR *stream)
{
  std::vector<pinfo_record_t> rows;
  const int32_t status = with_instance(admin, [&] { return process_rows(admin, rows); });
  std::vector<VL_INSTANCE_STATS> stats;
  for (const pinfo_record_t &row : rows)
    stats.push_back({row.server_id, row.rcount, row.wcount, row.opcount, row.numlocks,
                     row.fb_partial, row.fb_count, row.fb_fcount, row.fb_kbytes});
  write_list(stream, status, stats, XDR_write_vl_instance_stats);
}

// One kind of lock rows with the worker of each row's connection.
template <typename Row, typename Scan>
int32_t lock_rows(HubAdmin &admin, std::vector<Row> &rows, std::vector<pinfo_record_t> &owners,
                  Scan scan)
{
  if (!admin.instance)
    return not_administered;
  if (const int32_t status = process_rows(admin, owners); status != 0)
    return status;
  DBS_LOCK_SCAN *handle = nullptr;
  const int32_t status =
      collect(rows, [&](int32_t mode, Row &row) { return scan(mode, row, &handle); });
  if (handle) {
    Row last{};
    scan(3, last, &handle);
  }
  return status;
}

void write_layer_locks(HubAdmin &admin, XDR *stream)
{
  std::vector<layer_lock_t> rows;
  std::vector<pinfo_record_t> owners;
  const int32_t status = with_instance(admin, [&] {
    return lock_rows(admin, rows, owners, [&](int32_t mode, layer_lock_t &row, DBS_LOCK_SCAN **h) {
      return DBS_layer_lock_scan(admin.instance, mode, nullptr, &row, h);
    });
  });
  std::vector<VL_INSTANCE_LOCK> locks;
  for (const layer_lock_t &row : rows)
    locks.push_back(
        {worker_of(owners, row.vlm_id), static_cast<int16_t>(row.layer_id), row.lock_type});
  write_list(stream, status, locks, XDR_write_vl_instance_lock);
}

void write_state_locks(HubAdmin &admin, XDR *stream)
{
  std::vector<state_lock_t> rows;
  std::vector<pinfo_record_t> owners;
  const int32_t status = with_instance(admin, [&] {
    return lock_rows(admin, rows, owners, [&](int32_t mode, state_lock_t &row, DBS_LOCK_SCAN **h) {
      return DBS_state_lock_scan(admin.instance, mode, nullptr, 0, &row, h);
    });
  });
  std::vector<VL_INSTANCE_STATE_LOCK> locks;
  for (const state_lock_t &row : rows)
    locks.push_back({worker_of(owners, row.vlm_id), row.state_id, row.lock_type});
  write_list(stream, status, locks, XDR_write_vl_instance_state_lock);
}

void write_table_locks(HubAdmin &admin, XDR *stream)
{
  std::vector<table_lock_t> rows;
  std::vector<pinfo_record_t> owners;
  const int32_t status = with_instance(admin, [&] {
    return lock_rows(admin, rows, owners, [&](int32_t mode, table_lock_t &row, DBS_LOCK_SCAN **h) {
      return DBS_table_lock_scan(admin.instance, mode, nullptr, &row, h);
    });
  });
  std::vector<VL_INSTANCE_TABLE_LOCK> locks;
  for (const table_lock_t &row : rows)
    locks.push_back({worker_of(owners, row.vlm_id), row.registration_id, row.lock_type});
  write_list(stream, status, locks, XDR_write_vl_instance_table_lock);
}

int32_t object_lock_rows(HubAdmin &admin, std::vector<object_lock_t> &rows,
                         std::vector<pinfo_record_t> &owners)
{
  return lock_rows(admin, rows, owners, [&](int32_t mode, object_lock_t &row, DBS_LOCK_SCAN **h) {
    return DBS_object_lock_scan(admin.instance, mode, nullptr, &row, h);
  });
}

void write_object_locks(HubAdmin &admin, XDR *stream)
{
  std::vector<object_lock_t> rows;
  std::vector<pinfo_record_t> owners;
  const int32_t status =
      with_instance(admin, [&] { return object_lock_rows(admin, rows, owners); });
  if (status != 0) {
    XDR_write_long(stream, status);
    return;
  }
  std::vector<VL_OBJECTLOCKINFO> locks;
  for (const object_lock_t &row : rows) {
    VL_OBJECTLOCKINFO lock{};
    std::memcpy(lock.tag, "ObL", 4);
    lock.pid = worker_of(owners, row.vlm_id);
    for (const pinfo_record_t &owner : owners)
      if (owner.vlm_id == row.vlm_id)
        copy_text(lock.owner, sizeof lock.owner, owner.owner);
    lock.object_id = row.object_id;
    lock.object_type = row.object_type;
    lock.application = row.application_id;
    lock.lock_type = row.lock_type;
    locks.push_back(lock);
  }
  if (XDR_write_long(stream, static_cast<int32_t>(locks.size())) == 0 && !locks.empty())
    XDR_write_object_lock_list(stream, static_cast<int32_t>(locks.size()), locks.data());
}

// Version locks are the object locks of versions.
void write_version_locks(HubAdmin &admin, XDR *stream)
{
  std::vector<object_lock_t> rows;
  std::vector<pinfo_record_t> owners;
  const int32_t status =
      with_instance(admin, [&] { return object_lock_rows(admin, rows, owners); });
  std::vector<VL_INSTANCE_VERSION_LOCK> locks;
  for (const object_lock_t &row : rows)
    if (row.object_type == version_object_type && row.application_id == version_application)
      locks.push_back({worker_of(owners, row.vlm_id), row.object_id, row.lock_type});
  write_list(stream, status, locks, XDR_write_vl_instance_version_lock);
}

// The listener's own settings: its VLM* environment, passwords left out.
void write_variables(XDR *stream)
{
  std::vector<const char *> variables;
  for (char **entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, "VLM", 3) == 0 && !std::strstr(*entry, "PASSWORD"))
      variables.push_back(*entry);
  if (XDR_write_long(stream, static_cast<int32_t>(variables.size())) != 0)
    return;
  for (const char *variable : variables)
    if (XDR_write_dynamic_string(stream, variable) != 0)
      return;
}

// A control command: the administrator's password scrambled for this
// listener's release, checked against the administrator's instance.
int32_t check_password(HubAdmin &admin, XDR *stream)
{
  char *scrambled = nullptr;
  if (XDR_read_dynamic_string(stream, &scrambled) != 0 || !scrambled) {
    std::free(scrambled);
    return -10;
  }
  std::vector<char> plain(std::strlen(scrambled) + 1, '\0');
  uint32_t stamp = 0;
  const int32_t length = VLS_string_unpack(scrambled, hub_release, plain.data(), &stamp);
  explicit_bzero(scrambled, std::strlen(scrambled));
  std::free(scrambled);
  int32_t status = bad_password;
  if (length > 0 && with_instance(admin, [&] {
                      return admin.instance
                                 ? DB_instance_check_dba_password(admin.instance, plain.data())
                                 : bad_password;
                    }) == 0)
    status = 0;
  explicit_bzero(plain.data(), plain.size());
  return status;
}

int32_t control(HubAdmin &admin, int32_t code, XDR *stream, HubPassword &password)
{
  int32_t status = check_password(admin, stream);
  if (status == 0)
    password = HubPassword::accepted;
  else if (status == bad_password)
    password = HubPassword::refused;
  int32_t pid = 0;
  if (code == 603 && XDR_read_long(stream, &pid) != 0)
    return -10;
  if (status != 0)
    return status;
  switch (code) {
  case 600: // pause: new logins are refused
    return with_instance(
        admin, [&] { return DB_instance_set_status(admin.instance, VL_INSTANCE_BLOCKING); });
  case 601: // resume
    return with_instance(
        admin, [&] { return DB_instance_set_status(admin.instance, VL_INSTANCE_ACCEPTING); });
  case 602: // shut the instance down: the listener and its workers end
    admin.stop_requested = true;
    return 0;
  case 603: // stop one worker of this listener
    return hub_worker_running(pid) && SubPrograms_StopProgram(pid) == 0 ? 0 : bad_argument;
  case 604: // stop every worker, the listener stays
    hub_stop_workers();
    return 0;
  default:
    return bad_argument;
  }
}

// The requests that tell about the instance's users and settings.
bool is_information(int32_t code)
{
  return code >= VLS_HUB_CONFIGURATION && code <= VLS_HUB_SERVER_CONFIG;
}

// Information requests of a peer that may not read them: the handshake
// where the client expects one, then a list's count of -15, or nothing
// where a record is due.
void refuse_information(XDR *stream, int32_t code)
{
  switch (code) {
  case VLS_HUB_CONFIGURATION:
  case VLS_HUB_SERVER_CONFIG:
    handshake(stream);
    break;
  case VLS_HUB_USERS:
  case VLS_HUB_VARIABLES:
    if (handshake(stream))
      XDR_write_long(stream, no_access);
    break;
  default:
    XDR_write_long(stream, no_access);
    break;
  }
}

// Answers one administrative code.
HubPassword answer(HubAdmin &admin, const std::string &home, XDR *stream, int32_t code)
{
  HubPassword password = HubPassword::not_asked;
  switch (code) {
  case 0: // ping
    break;
  case 500:
    if (handshake(stream))
      write_status(admin, stream);
    break;
  case 501:
    if (handshake(stream))
      write_configuration(admin, home, stream);
    break;
  case 502:
    if (handshake(stream))
      write_users(admin, stream);
    break;
  case 503:
    write_statistics(admin, stream);
    break;
  case 504:
    write_layer_locks(admin, stream);
    break;
  case 505:
    write_state_locks(admin, stream);
    break;
  case 506:
    if (handshake(stream))
      write_variables(stream);
    break;
  case 507:
    write_table_locks(admin, stream);
    break;
  case 508:
    write_object_locks(admin, stream);
    break;
  case 509:
    write_version_locks(admin, stream);
    break;
  case 510:
    if (handshake(stream))
      write_server_config(admin, home, stream);
    break;
  case 600:
  case 601:
  case 602:
  case 603:
  case 604:
    XDR_write_long(stream, control(admin, code, stream, password));
    break;
  default:
    break;
  }
  return password;
}

} // namespace

bool hub_admin_open(HubAdmin &admin, const char *password, const std::string &service)
{
  DB_INSTANCE_INIT init{};
  if (DB_instance_open_as_dba(nullptr, password, &init, &admin.instance, nullptr) == 0) {
    SM_master_create(admin.instance, service.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &admin.master,
                     nullptr);
    DB_trans_release_requests(admin.instance);
    return true;
  }
  DB_instance_close(admin.instance);
  admin.instance = nullptr;
  return false;
}

void hub_admin_close(HubAdmin &admin)
{
  SM_master_destroy(admin.master);
  admin.master = nullptr;
  DB_instance_close(admin.instance);
  admin.instance = nullptr;
}

bool hub_admin_asks_password(int32_t code)
{
  return code >= VLS_HUB_CONTROL_2 && code <= VLS_HUB_CONTROL_5;
}

HubPassword hub_serve_admin(HubAdmin &admin, const std::string &home, int client, int32_t code,
                            bool owner_peer)
{
  XDR *stream = XDR_create(&client, 1024, 2048);
  if (!stream)
    return HubPassword::not_asked;
  HubPassword password = HubPassword::not_asked;
  if (is_information(code) && !owner_peer)
    refuse_information(stream, code);
  else
    password = answer(admin, home, stream, code);
  XDR_flush(stream);
  XDR_destroy(stream, 0);
  return password;
}
