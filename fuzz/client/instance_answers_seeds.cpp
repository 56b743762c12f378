// Seeds of fuzz_vlmclient_instance_answers: a listener's answers written
// with the XDR writers on a socket pair and taken from its far end.
#include "common/seed_corpus.h"
#include "instance_answers.h"

#include "vlm_objectlock_api.h"
#include "vlm_serverinfo_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

using namespace instance_answers;

namespace
{

// The selector, then the bytes `write` sends (the handshake's name first
// when `asked` is set).
vlm_fuzz::Bytes answer(uint8_t selector, const char *asked, const std::function<bool(XDR *)> &write)
{
  vlm_fuzz::Bytes bytes{selector};
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return bytes;
  int descriptor = ends[0];
  XDR *stream = XDR_create(&descriptor, XDR_ADMIN_RECEIVE_SIZE, XDR_ADMIN_SEND_SIZE);
  const bool written = stream != nullptr &&
                       (asked == nullptr || XDR_write_string(stream, asked) == 0) &&
                       write(stream) && XDR_flush(stream) == 0;
  XDR_destroy(stream, 0);
  shutdown(ends[0], SHUT_WR);
  uint8_t chunk[4096];
  ssize_t got = 0;
  while (written && (got = read(ends[1], chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  close(ends[0]);
  close(ends[1]);
  return bytes;
}

template <typename T> std::function<bool(XDR *)> records(int (*write)(XDR *, const T *), T record)
{
  return [write, record](XDR *stream) {
    return XDR_write_long(stream, 2) == 0 && write(stream, &record) == 0 &&
           write(stream, &record) == 0;
  };
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_instance_answers)
{
  VL_INSTANCE_STATUS status{};
  status.release = {9, 1, 3, "hub", 91003, 0};
  status.connections = 3;
  status.system_mode = 1;
  seeds.add("status", answer(instance_answers::status, "NLS_LANG", [&](XDR *stream) {
              return XDR_write_vl_instance_status_83(stream, &status) == 0;
            }));
  seeds.add("not-running",
            answer(instance_answers::status, "!Hub not running!", [](XDR *) { return true; }));
  VL_INSTANCE_CONFIG config{};
  config.max_connections = 48;
  std::strcpy(config.tmp_path, "/tmp");
  config.default_precision = 64;
  seeds.add("config-current", answer(configuration, "NLS_LANG", [&](XDR *stream) {
              return XDR_write_vl_instance_config(stream, &config) == 0;
            }));
  seeds.add("config-83", answer(configuration + count, "NLS_LANG", [&](XDR *stream) {
              return XDR_write_vl_instance_config_83(stream, &config) == 0;
            }));
  seeds.add("config-801", answer(configuration + 2 * count, "DB2CODEPAGE", [&](XDR *stream) {
              return XDR_write_vl_instance_config_801(stream, &config) == 0;
            }));
  seeds.add("config-30", answer(configuration + 3 * count, "NLS_LANG", [&](XDR *stream) {
              return XDR_prepare_write(stream) == 0 && xdr_VL_INSTANCE_CONFIG_30(stream, &config);
            }));
  VL_SERVERINFO info{};
  VLS_initialize_serverinfo(&info);
  std::strcpy(info.tmp_path, "/tmp");
  seeds.add("server-config", answer(server_config, "NLS_LANG", [&](XDR *stream) {
              return XDR_write_serverConfig(stream, 89003, &info) == 0;
            }));
  VL_INSTANCE_USER user{};
  user.svrpid = 77;
  std::strcpy(user.username, "editor");
  seeds.add("users", answer(users, "NLS_LANG", records(XDR_write_vl_instance_user, user)));
  seeds.add("statistics", answer(statistics, nullptr,
                                 records(XDR_write_vl_instance_stats,
                                         VL_INSTANCE_STATS{1, 2, 3, 4, 5, 6, 7, 8, 9})));
  seeds.add("layer-locks", answer(layer_locks, nullptr,
                                  records(XDR_write_vl_instance_lock, VL_INSTANCE_LOCK{1, 2, 3})));
  seeds.add("state-locks",
            answer(state_locks, nullptr,
                   records(XDR_write_vl_instance_state_lock, VL_INSTANCE_STATE_LOCK{1, 2, 3})));
  seeds.add("table-locks",
            answer(table_locks, nullptr,
                   records(XDR_write_vl_instance_table_lock, VL_INSTANCE_TABLE_LOCK{1, 2, 1})));
  seeds.add("version-locks",
            answer(version_locks, nullptr,
                   records(XDR_write_vl_instance_version_lock, VL_INSTANCE_VERSION_LOCK{1, 2, 0})));
  seeds.add("negative-count", answer(statistics, nullptr,
                                     [](XDR *stream) { return XDR_write_long(stream, -37) == 0; }));
  seeds.add("variables", answer(variables, "NLS_LANG", [](XDR *stream) {
              return XDR_write_long(stream, 2) == 0 &&
                     XDR_write_dynamic_string(stream, "TEMP=/tmp") == 0 &&
                     XDR_write_dynamic_string(stream, "MAXSTREAMS=8") == 0;
            }));
  VL_OBJECTLOCKINFO locks[2];
  for (VL_OBJECTLOCKINFO &lock : locks) {
    std::memset(&lock, 0, sizeof lock);
    VLS_initialize_objectlockinfo(&lock);
    lock.object_id = 5;
    std::strcpy(lock.owner, "gis");
  }
  seeds.add("object-locks", answer(object_locks, nullptr, [&](XDR *stream) {
              return XDR_write_long(stream, 2) == 0 &&
                     XDR_write_object_lock_list(stream, 2, locks) == 0;
            }));
}
