// Feeds a listener's answers to the administrative commands to the client's
// readers: the handshake, the status, the configuration in each form, the
// server configuration, the user, statistics and lock lists, variables and
// object locks (instance_answers.h), followed by the frees.
#include "instance_answers.h"

#include "connection/instance/hub_exchange.h"
#include "connection/instance/listener_answers.h"
#include "vlm_instance_api.h"
#include "vlm_objectlock_api.h"
#include "vlm_serverinfo_api.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"

#include <cstddef>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>

using namespace instance_answers;

namespace
{

template <typename T>
void list(XDR *stream, int (*read_one)(XDR *, T *), void (*free_list)(T *, int32_t))
{
  T *records = nullptr;
  int32_t count = 0;
  instance_admin::read_record_list(stream, read_one, &records, &count);
  free_list(records, count);
}

void read_answer(XDR *stream, uint8_t selector)
{
  using namespace instance_admin;
  const uint8_t pick = selector % count;
  const bool handshake = pick == status || pick == configuration || pick == server_config ||
                         pick == users || pick == variables;
  if (handshake && hub_handshake(stream) != 0)
    return;
  switch (pick) {
  case status: {
    VL_INSTANCE_STATUS record{};
    XDR_read_vl_instance_status_83(stream, &record);
    break;
  }
  case configuration: {
    VL_INSTANCE_CONFIG config{};
    const int form = selector / count % 4;
    if (form == 0)
      XDR_read_vl_instance_config(stream, &config);
    else if (form == 1)
      XDR_read_vl_instance_config_83(stream, &config);
    else if (form == 2)
      XDR_read_vl_instance_config_801(stream, &config);
    else
      XDR_read_vl_instance_config_30(stream, &config);
    break;
  }
  case server_config: {
    VL_SERVERINFO info{};
    VLS_initialize_serverinfo(&info);
    XDR_read_serverConfig(stream, 89003, &info);
    break;
  }
  case users:
    list(stream, XDR_read_vl_instance_user, VL_instance_free_users);
    break;
  case statistics:
    list(stream, XDR_read_vl_instance_stats, VL_instance_free_statistics);
    break;
  case layer_locks:
    list(stream, XDR_read_vl_instance_lock, VL_instance_free_locks);
    break;
  case state_locks:
    list(stream, XDR_read_vl_instance_state_lock, VL_instance_free_state_locks);
    break;
  case table_locks:
    list(stream, XDR_read_vl_instance_table_lock, VL_instance_free_table_locks);
    break;
  case version_locks:
    list(stream, XDR_read_vl_instance_version_lock, VL_instance_free_version_locks);
    break;
  case variables: {
    char **strings = nullptr;
    int32_t number = 0;
    read_variables(stream, &strings, &number);
    VL_instance_free_variables(strings, number);
    break;
  }
  default: {
    VL_OBJECTLOCKINFO **locks = nullptr;
    int32_t number = 0;
    read_object_locks(stream, &locks, &number);
    VL_objectlock_free_list(number, locks);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536)
    return 0;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return 0;
  // The answer goes first; the client's handshake answer is written to a
  // peer that never reads it, well within the socket's buffer.
  const auto length = static_cast<ssize_t>(size - 1);
  if (write(ends[1], data + 1, size - 1) == length) {
    shutdown(ends[1], SHUT_WR);
    int descriptor = ends[0];
    if (XDR *stream = XDR_create(&descriptor, XDR_ADMIN_SEND_SIZE, XDR_ADMIN_RECEIVE_SIZE)) {
      read_answer(stream, data[0]);
      XDR_destroy(stream, 0);
    }
  }
  close(ends[0]);
  close(ends[1]);
  return 0;
}
