// Feeds a worker's answers to the client's connection information and
// service requests, and a worker's answer to the start values of a direct
// connection. Byte 0 (service_answers.h): bit 0 XDR, bit 1 raw, bit 2 the
// start answer. Raw, the rest is what the worker sends, bytes as they
// come; otherwise the rest gives the answers' fields, written with the
// channel's (or the FIFO's) writers in the order the requests are made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "client/service_answers.h"
#include "client/worker_link.h"
#include "connection/direct/direct_start.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_stream_api.h"

namespace
{

// The answer as what a worker wrote on its FIFO and then closed.
void start_answer(uint8_t form, const uint8_t *data, size_t size)
{
  int fifo[2];
  if (pipe(fifo) != 0)
    return;
  if ((form & vlm_fuzz::kServiceRaw) != 0) {
    if (write(fifo[1], data, size) != static_cast<ssize_t>(size))
      size = 0;
  } else {
    fuzzlink::Fields fields(data, size);
    vlm_fuzz::write_start_answer(fifo[1], fields);
  }
  close(fifo[1]);
  char user[VL_NAME_SIZE] = "u";
  VL_ERROR error{};
  VLS_read_direct_answer(fifo[0], 0, user, sizeof user, &error);
  close(fifo[0]);
}

void ask(VL_CONNECTION *connection)
{
  VL_connection_get_server_time(connection);
  char name[VL_NAME_SIZE];
  VL_connection_get_sql_info(connection, 0, name);
  VL_connection_get_sql_info(connection, 1, name); // from the cache
  int32_t dbms_id = 0;
  int32_t properties = 0;
  VL_connection_get_dbms_info(connection, &dbms_id, &properties);
  int32_t count = 0;
  char **words = nullptr;
  if (VL_connection_get_keyword_info(connection, &count, &words) == 0)
    VL_connection_free_keyword_info(count, words);
  VL_connection_get_user_name(connection, name);
  VL_connection_get_vlmdba_name(connection, name);
  const int32_t id = VLS_accepted_application_id();
  VL_connection_set_application_ids(connection, &id, 1);
  VL_DBTUNE_ERROR error{};
  VL_connection_import_dbtune(connection, "dbtune.in", &error);
  VL_connection_export_dbtune(connection, "dbtune.out");
  VL_connection_disable_tlm_check(connection);
  VL_connection_enable_tlm_check(connection);
  VL_connection_test_server(connection, 0);
  VLS_convert_binary_layer(connection, "roads", "shape", 1);
  VLS_convert_binary_table(connection, "roads", 2);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) == 0)
    VL_stream_set_invalidshape_mode(stream, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 8192)
    return 0;
  const uint8_t form = data[0];
  if ((form & vlm_fuzz::kServiceStartAnswer) != 0) {
    start_answer(form, data + 1, size - 1);
    return 0;
  }
  const CH_KIND kind = (form & vlm_fuzz::kServiceXdr) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const fuzzlink::AnsweredClient client({kind, 0, vlm_fuzz::kServiceRelease, 0}, data + 1, size - 1,
                                        (form & vlm_fuzz::kServiceRaw) != 0,
                                        vlm_fuzz::write_service_answers);
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr) {
    std::strncpy(connection->release.desc, vlm_fuzz::kServiceDbms,
                 sizeof connection->release.desc - 1);
    ask(connection);
  }
  return 0;
}
