// The worker's start-up, from its arguments to the request loop.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "main/svr_channel.h"
#include "main/svr_instance.h"
#include "main/svr_loop.h"
#include "main/svr_startup_args.h"
#include "schema/registry.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_configuration.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dblog_connection.h"
#include "vlm_dbms.h"
#include "vlm_dbrelease.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbsetup.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbtempfiles.h"
#include "vlm_dbtrans.h"
#include "vlm_password.h"
#include "vlm_shm.h"
#include "vlm_startup_pipe.h"
#include "vlm_worker.h"

namespace
{

constexpr int32_t lowest_release_unknown = 9999999;

// The start-up pipes and the start parameters read from them.
struct StartUp {
  Server_Connection *conn = nullptr;
  int write_pipe = -1;
  int read_pipe = -1;
  char password[LO_STRING_SIZE] = "";
  int32_t inherited_socket = 0;
  char service[LO_STRING_SIZE] = "";
  int32_t client_clock = 0;
  char client_os[LO_STRING_SIZE] = "";
  char client_machine[LO_STRING_SIZE] = "";

  ~StartUp()
  {
    wipe_password();
  }
  void wipe_password()
  {
    explicit_bzero(password, sizeof password);
  }
  VLS_ERROR_LOG *log()
  {
    return &conn->error_log;
  }

  // Writes a status to the parent; a lost parent ends the worker.
  void write_status(int32_t status)
  {
    if (LO_write_long(write_pipe, status) != 0) {
      VLS_print_vlmerr(log(), 0, "Error Writing Error Code to Parent\n");
      SV_exit(2);
    }
  }
  // The failure report: the status, and for -51 the DBMS error.
  void report(int32_t status, const VL_ERROR *error)
  {
    write_status(status);
    if (status != -51 || !error)
      return;
    if (LO_write_long(write_pipe, error->ext_error) != 0 ||
        LO_write_string(write_pipe, error->err_msg1) != 0 ||
        LO_write_string(write_pipe, error->err_msg2) != 0) {
      VLS_print_vlmerr(log(), 0, "Error Writing Error Code to Parent\n");
      SV_exit(2);
    }
  }
  void report_dbms(int32_t status)
  {
    VL_ERROR error{};
    if (conn->dbms)
      error = DB_instance_get_xerr(conn->dbms);
    report(status, &error);
  }
};

// Copies text into a fixed field, cut to fit.
void put_text(char *field, size_t size, const char *text)
{
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

void copy_argument(char *field, size_t size, const char *text, const char *null_marker)
{
  if (!text || std::strcmp(text, null_marker) == 0)
    text = "";
  put_text(field, size, text);
}

void print_banner()
{
  const char *product = "";
  const char *date = "";
  const char *build = DB_dbms_get_rev(&product, &date, nullptr);
  std::fprintf(stderr, "Ovra Velmor Server - Release %s %s%s %s%s %s \n", SV_RELEASE_TEXT, "(",
               product, build, ")", date);
}

void read_start_parameters(StartUp &start)
{
  Server_Connection *conn = start.conn;
  if (LO_read_string(start.read_pipe, start.password) != 0) {
    std::fputs("ERROR READING PARAM 1\n", stderr);
    SV_exit(2);
  }
  char home[LO_STRING_SIZE] = "";
  auto read_long = [&](int number, int32_t *into) {
    if (LO_read_long(start.read_pipe, into) != 0) {
      std::fprintf(stderr, "ERROR READING PARAM %d\n", number);
      SV_exit(2);
    }
  };
  auto read_string = [&](int number, char *into, const char *name) {
    if (LO_read_string(start.read_pipe, into) != 0) {
      if (name)
        std::fprintf(stderr, "ERROR READING PARAM %s\n", name);
      else
        std::fprintf(stderr, "ERROR READING PARAM %d\n", number);
      SV_exit(2);
    }
  };
  read_long(2, &conn->connection_kind);
  read_long(3, &conn->wire_encoding);
  read_string(4, home, "VLM HOME_PATH");
  put_text(conn->home_path, sizeof conn->home_path, home);
  read_long(5, &conn->client_pid);
  read_long(6, &start.inherited_socket);
  read_string(7, start.service, nullptr);
  read_long(8, &conn->read_only_status);
  read_long(9, &start.client_clock);
  read_string(10, start.client_os, nullptr);
  read_string(11, start.client_machine, nullptr);
  if (conn->connection_kind != SV_KIND_TCP_SOCKET)
    return;
  // A TCP client: where to listen for it and the key it presents.
  char address[LO_STRING_SIZE] = "";
  char key[LO_STRING_SIZE] = "";
  read_string(12, address, nullptr);
  read_string(13, key, nullptr);
  put_text(conn->listen_address, sizeof conn->listen_address, address);
  put_text(conn->client_key, sizeof conn->client_key, key);
  explicit_bzero(key, sizeof key);
}

void open_error_log(Server_Connection *conn, const char *client_machine)
{
  std::string name;
  if (conn->direct_connection) {
    char dbms[64] = "";
    std::string text = DB_dbms_get_name(dbms) == 0 ? dbms : "unidentified_db";
    name = text.substr(0, text.find('/'));
    name = "vlmdc_" + name + ".log";
  } else {
    name = std::string("vlm_") + conn->instance_name + ".log";
  }
  put_text(conn->error_log.client_name, sizeof conn->error_log.client_name, client_machine);
  if (!SV_plain_name(name)) {
    std::fputs("ERROR: Unable to open error log file, Error = -66\n", stderr);
    return;
  }
  char path[VLS_ERRLOG_PATH_SIZE];
  put_text(path, sizeof path, conn->home_path);
  VLS_errlog_open_io(&conn->error_log, path, name.c_str(), "a+");
}

// Direct connections only: the database's release must suit this worker.
void check_release(StartUp &start)
{
  Server_Connection *conn = start.conn;
  DB_RELEASE_ROW row{};
  row.vlmsvr_rel_low = lowest_release_unknown;
  VL_ERROR_CODE status = DB_instance_get_release(conn->dbms, &row);
  if (status != 0) {
    VL_ERROR error = DB_instance_get_xerr(conn->dbms);
    VLS_print_vlmerr(start.log(), 0,
                     "DBMS error code: %d\n%s\n%s\nERROR getting VLM server Release. (%d).\n",
                     error.ext_error, error.err_msg1, error.err_msg2, status);
    start.write_status(status);
    SV_exit(2);
  }
  if (row.release.release >= 90000 && row.release.release <= 99999 &&
      row.vlmsvr_rel_low <= SV_RELEASE_NUMBER)
    return;
  if (row.vlmsvr_rel_low == lowest_release_unknown)
    VLS_print_vlmerr(start.log(), 0, "Run vlmsetup* utility to install/upgrade VERSION table.\n");
  else
    VLS_print_vlmerr(start.log(), 0,
                     "Previous VLM Server Release %d.%d.%d is not compatible with the current "
                     "Release %d.%d.%d.\n\n",
                     row.release.major, row.release.minor, row.release.bug, 9, 1, 0);
  start.write_status(-88);
  SV_exit(2);
}

void settle_temp_path(StartUp &start, VL_SERVERINFO &info)
{
  Server_Connection *conn = start.conn;
  char path[VL_SERVERINFO_PATH_SIZE];
  put_text(path, sizeof path, info.tmp_path);
  if (validate_path(path, 1) != 0) {
    VLS_print_vlmerr(start.log(), 0, "WARNING: %s: Setting temp path to %s\n", "VLMTMP", "/tmp");
    const char *fallback = std::getenv("VLMTMP");
    put_text(path, sizeof path, fallback ? fallback : "/tmp");
    if (validate_path(path, 1) != 0) {
      VLS_print_vlmerr(start.log(), 0, "ERROR: %s: Cannot Access %s\n", "VLMTMP", path);
      start.write_status(-59);
      SV_exit(2);
    }
  }
  put_text(conn->temp_path, sizeof conn->temp_path, path);
}

void take_configuration(Server_Connection *conn, const VL_SERVERINFO &info)
{
  VL_STREAM_SPEC limits{};
  limits.min_size = info.Min_net_block_size;
  limits.max_size = info.Max_net_block_size;
  limits.min_objects = info.Min_net_obj_count;
  limits.max_array_size = info.Max_array_size;
  limits.attribute_bytes = info.Attr_buf_size;
  limits.shape_point_bytes = info.ShPts_buf_size;
  conn->stream_spec_limits = limits;
  conn->stream_spec = limits;
  conn->stream_spec.stream_pool_size = info.Stream_pool_size;
  conn->stream_spec.raster_buffer_size = info.Raster_buf_size;
  conn->connect_timeout = info.Child_timeout;
  conn->max_blob_size = info.Max_blob_size;
  conn->blob_memory = info.Max_mem_blob;
  conn->autocommit_interval = info.Auto_commit_freq;
  conn->max_distinct = info.Max_distinct;
  conn->layer_capacity = info.Max_init_feats;
  put_text(conn->logs_parameter, sizeof conn->logs_parameter,
           info.log_path[0] ? info.log_path : "UNUSED");
  conn->max_array_bytes = info.Max_array_bytes;
  conn->state_caching = info.State_caching;
  conn->read_only = info.Instance_read_only;
  conn->default_precision = info.Default_precision;
  conn->tlm_interval = info.Tlm_interval;
  conn->state_auto_locking = info.State_autolocking;
  conn->large_id_block = info.LargeIdBlock;
  conn->small_id_block = info.SmallIdBlock;
  conn->layer_auto_locking = info.Layer_autolocking;
}

// The connection limit and whether the instance takes connections.
void check_admission(StartUp &start, const VL_SERVERINFO &info)
{
  Server_Connection *conn = start.conn;
  uint32_t count = 0;
  VL_ERROR_CODE status = DB_instance_get_process_count(conn->dbms, &count);
  if (status != 0) {
    start.report_dbms(status);
    SV_exit(3);
  }
  int32_t refusal = 0;
  if (count >= static_cast<uint32_t>(info.Max_connections))
    refusal = info.Status == 1 ? -7 : -8;
  else if (info.Status != 1)
    refusal = -8;
  if (refusal != 0) {
    start.write_status(refusal);
    SV_exit(refusal);
  }
}

void settle_user_name(Server_Connection *conn)
{
  DB_instance_get_real_user(conn->dbms, conn->user_name);
  put_text(conn->converted_user_name, sizeof conn->converted_user_name, conn->user_name);
  if (conn->code_page.convert) {
    CODEPAGE_tonative(conn->converted_user_name, SV_NAME_SIZE, &conn->code_page);
    put_text(conn->user_name, sizeof conn->user_name, conn->converted_user_name);
    VLS_ToUpper(conn->user_name, &conn->code_page.native);
    CODEPAGE_tocpg(conn->user_name, SV_NAME_SIZE, &conn->code_page);
  } else {
    VLS_ToUpper(conn->user_name, &conn->code_page.native);
  }
  if (conn->pinfo)
    put_text(conn->pinfo->owner, std::min<size_t>(sizeof conn->pinfo->owner, 37), conn->user_name);
}

void load_messages(Server_Connection *conn, const std::string &language_part)
{
  SV_MessageLanguage language = SV_message_language(language_part, conn->code_page.client.name);
  if (language.language.empty())
    return;
  if (!SV_plain_name(language.language) || !SV_plain_name(language.codeset))
    return;
  auto *catalogue =
      static_cast<VL_MESSAGE_CATALOGUE *>(std::calloc(1, sizeof(VL_MESSAGE_CATALOGUE)));
  if (!catalogue)
    SV_exit(16);
  VL_ERROR_CODE status = read_message(conn->home_path, language.language.c_str(),
                                      language.codeset.c_str(), catalogue, &conn->error_log);
  if (status == 0) {
    conn->messages = catalogue;
    return;
  }
  std::free(catalogue);
  if (status != -1011)
    SV_exit(16);
}

[[noreturn]] void run(VLS_SERVER_THREAD_ARGS *args)
{
  // 1-3: arguments and the record.
  if (!args || args->argc != 9) {
    print_banner();
    std::fprintf(stderr, "Invalid Number of Arguments: %d\n", args ? args->argc : 0);
    SV_exit(1);
  }
  char **argv = args->argv;
  Server_Connection *conn = SV_connection_create();
  if (!conn) {
    std::fprintf(stderr, "Unable to allocate %d bytes for a server handle!\n",
                 static_cast<int>(sizeof(Server_Connection)));
    SV_exit(5);
  }
  conn->own_process = args->channel ? 0 : 1;
  conn->direct_connection =
      argv[6] && std::strcmp(argv[6], VLS_THREADED_WORKER_MARKER) == 0 ? 1 : 0;
  // 4: signals (a direct connection leaves its host's alone).
  SV_signals_init(conn->direct_connection);
  // 5: release.
  conn->server_release.major = 9;
  conn->server_release.minor = 1;
  conn->server_release.bug = 0;
  conn->server_release.release = SV_RELEASE_NUMBER;
  {
    const char *product = "";
    const char *date = "";
    const char *build = DB_dbms_get_rev(&product, &date, nullptr);
    std::snprintf(conn->server_release.desc, sizeof conn->server_release.desc, "%s %s %s", product,
                  build, date);
  }
  // 6: names.
  copy_argument(conn->instance_name, sizeof conn->instance_name, argv[1], "null=instance");
  copy_argument(conn->client_host, sizeof conn->client_host, argv[2], "");
  copy_argument(conn->user_name, sizeof conn->user_name, argv[4], "null=user");
  // 7-8: start-up pipes, locale.
  StartUp start;
  start.conn = conn;
  if (!argv[7] || !argv[8] ||
      LO_open_client(argv[7], argv[8], &start.write_pipe, &start.read_pipe) != 0) {
    std::fputs("Unable to open local communication channels!\n", stderr);
    SV_exit(2);
  }
  if (!conn->direct_connection)
    setlocale(LC_CTYPE, "");
  sleep(0);
  // 9-10: start parameters; the password unscrambled (the client library
  // scrambles it for a direct connection too).
  read_start_parameters(start);
  int32_t unscrambled = 0;
  {
    char plain[LO_STRING_SIZE] = "";
    uint32_t stamp = 0;
    unscrambled = VLS_string_unpack(start.password, SV_RELEASE_NUMBER, plain, &stamp);
    std::memcpy(start.password, plain, sizeof plain);
    explicit_bzero(plain, sizeof plain);
  }
  if (std::strcmp(start.password, "null=password") == 0)
    start.wipe_password();
  // 11: error log.
  open_error_log(conn, start.client_machine);
  // 12: a password that cannot be unscrambled ends start-up.
  if (unscrambled < 0) {
    VLS_print_vlmerr(start.log(), 0, "Error reading password from vlmhub(%d).\n", unscrambled);
    start.write_status(unscrambled);
    SV_exit(2);
  }
  // 13-14: database text, instance.
  SV_DatabaseText database = SV_split_database_text(argv[3]);
  const bool has_password = start.password[0] != '\0';
  VL_ERROR_CODE status = open_instance(conn, conn->user_name, start.password,
                                       database.database.c_str(), start.service);
  start.wipe_password();
  if (status != 0) {
    VLS_print_vlmerr(start.log(), 0,
                     "Velmor Engine Connection Failed (%d).\nCannot Get Access to Instance %s\n",
                     status, conn->instance_name);
    start.report(status, &conn->error);
    SV_exit(3);
  }
  // 15: release (direct connections).
  if (conn->direct_connection)
    check_release(start);
  // 16-19: configuration.
  VL_SERVERINFO info{};
  status = DB_server_config_read(conn->dbms, conn->direct_connection, &info);
  if (status != 0) {
    start.report_dbms(status);
    SV_exit(3);
  }
  conn->server_info = &info;
  conn->error_log.prefix_mode = static_cast<uint32_t>(info.Errlog_mode);
  conn->error_log.prefix_enabled = info.Errlog_mode != 0;
  settle_temp_path(start, info);
  take_configuration(conn, info);
  // 20: the client's clock.
  if (info.Max_time_diff >= 0 && has_password &&
      std::labs(static_cast<long>(time(nullptr)) - start.client_clock) > info.Max_time_diff) {
    start.write_status(-99);
    SV_exit(-99);
  }
  // 21-22: admission, DBMS context.
  check_admission(start, info);
  status = DB_instance_init(&conn->dbms, &info);
  if (status != 0) {
    start.report_dbms(status);
    SV_exit(3);
  }
  // 23: system tables and server packages (direct connections).
  if (conn->direct_connection) {
    status = DB_instance_system_tables_exists(conn->dbms);
    if (status == 1) {
      VLS_print_vlmerr(start.log(), 0,
                       "Error checking the existence of system tables. Run\nvlmsetup* utility "
                       "to install/upgrade system tables.\n");
      status = -1;
    }
    if (status != 0) {
      start.report_dbms(status);
      SV_exit(3);
    }
    status = DB_instance_stored_procedures_exists(conn->dbms);
    if (status == 1)
      status = -1;
    if (status != 0) {
      VLS_print_vlmerr(start.log(), 0,
                       "Error checking the existence of stored procedures (%d). Run\nvlmsetup* "
                       "utility to install/upgrade stored procedures.\n",
                       status);
      start.report_dbms(status);
      SV_exit(3);
    }
  }
  // 24: per-process cache and process row.
  status = init_shared_memory(conn, start.client_os, start.client_machine);
  if (status != 0) {
    VLS_print_vlmerr(start.log(), 0, "Cannot Attach to Shared Memory %d\n", status);
    start.report_dbms(status);
    SV_exit(4);
  }
  // 26-27: user name, release description.
  settle_user_name(conn);
  {
    char dbms[64] = "";
    const char *product = "";
    const char *date = "";
    const char *build = DB_dbms_get_rev(&product, &date, nullptr);
    if (DB_dbms_get_name(dbms) != 0)
      put_text(dbms, sizeof dbms, "unidentified database");
    std::snprintf(conn->server_release.desc, sizeof conn->server_release.desc, "%s %s(%s) %s",
                  product, build, dbms, date);
  }
  std::fflush(stderr);
  // 28: memory kinds.
  if (conn->connection_kind == SV_KIND_SHARED_MEMORY) {
    SHM_IO *io = nullptr;
    if (SHM_server_init(&io, 0, std::atoi(argv[5] ? argv[5] : "0")) != 0) {
      VLS_print_vlmerr(start.log(), 0, "Cannot create shared channel IO.\n");
      SV_exit(6);
    }
  } else if (conn->connection_kind == SV_KIND_MEMORY) {
    conn->channel = CH_create(CH_KIND_MEMORY, 0, nullptr, &conn->error_log);
    if (!conn->channel) {
      VLS_print_vlmerr(start.log(), 0, "Cannot create shared channel IO.\n");
      SV_exit(6);
    }
    CH_CMEM_readjust_chanlsys(conn->channel, args->channel);
  }
  // 29-31: the client.
  status = SV_start_engine(conn, start.write_pipe, start.inherited_socket);
  if (status != 0) {
    if (status != -11)
      VLS_print_vlmerr(start.log(), 0, "VLM SERVER CAN'T CONNECT TO CLIENT (%d).\n", status);
    SV_exit(6);
  }
  LO_close(start.write_pipe);
  LO_close(start.read_pipe);
  if (conn->connection_kind >= SV_KIND_INHERITED_SOCKET &&
      conn->connection_kind <= SV_KIND_TCP_SOCKET) {
    const int descriptor = conn->socket;
    conn->channel =
        CH_create(static_cast<CH_KIND>(conn->wire_encoding), 0, &descriptor, &conn->error_log);
    if (!conn->channel) {
      VLS_print_vlmerr(start.log(), 0, "Cannot create channel IO.\n");
      SV_exit(6);
    }
  }
  // 32-36: streams, registrations, log files, temporary files.
  conn->stream_count = 0;
  conn->next_stream_id = 1;
  status = registry_create(conn, &conn->registry);
  if (status != 0) {
    VLS_print_vlmerr(start.log(), 0, "Can not init shared table registry (%d)\n", status);
    SV_exit(10);
  }
  if (DB_log_init(conn->dbms) != 0) {
    VLS_print_vlmerr(start.log(), 0, "Cannot init log file system.\n");
    SV_exit(7);
  }
  status = DB_trans_def_commit(conn->dbms);
  if (status != 0)
    VLS_print_vlmerr(start.log(), 0, "Error %d in commiting logfile deletes, continuing.\n",
                     status);
  initialize_temporary_files(conn->temp_path, &conn->error.vlm_error);
  // 37: release and limits to the client.
  if (CH_write_release_83(conn->channel, &conn->server_release) != 0) {
    VLS_print_vlmerr(start.log(), 0, "Cannot Write Release Info %d\n", -10);
    SV_exit(8);
  }
  if (CH_write_long(conn->channel, conn->max_blob_size) != 0 ||
      CH_write_long(conn->channel, conn->stream_spec.stream_pool_size) != 0 ||
      CH_flush(conn->channel) != 0) {
    VLS_print_vlmerr(start.log(), 0, "Cannot Write Max Blob Size %d\n", -10);
    SV_exit(8);
  }
  // 38-39: messages, the loop.
  load_messages(conn, database.language);
  std::fflush(stderr);
  SV_request_loop(conn);
  SV_exit(0);
}

} // namespace

extern "C" void *S_vlmworker_main(void *start_record)
{
  run(static_cast<VLS_SERVER_THREAD_ARGS *>(start_record));
}
