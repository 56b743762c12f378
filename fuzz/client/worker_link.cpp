// Client connections over a socket for the fuzz targets.
#include "worker_link.h"

#include "vlm_connection_api.h"

#include <sys/socket.h>
#include <unistd.h>

VL_CONNECTION *fuzzlink::client_over(int socket, CH_KIND kind, int32_t vlm30, int32_t release)
{
  VL_CONNECTION *connection = nullptr;
  if (VLS_connection_make(VLS_connection_check_word(42, &connection), 42, &connection) != 0) {
    close(socket);
    return nullptr;
  }
  connection->socket = socket;
  connection->use_xdr = kind == CH_KIND_XDR ? 1 : 0;
  connection->channel = CH_create(kind, vlm30, &socket, nullptr);
  connection->release.release = release;
  CH_set_release(connection->channel, release);
  return connection;
}

fuzzlink::AnsweredClient::AnsweredClient(const Link &link, const uint8_t *data, size_t size,
                                         bool raw, const AnswerWriter &write)
{
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return;
  worker_ = ends[1];
  if (raw) {
    if (::write(worker_, data, size) != static_cast<ssize_t>(size)) {
      close(ends[0]);
      return;
    }
  } else {
    CHANLSYS *worker = CH_create(link.kind, link.vlm30, &worker_, nullptr);
    CH_set_client_or_server(worker, 0);
    if (link.worker_release != 0)
      CH_set_release(worker, link.worker_release);
    Fields fields(data, size);
    write(worker, fields);
    CH_destroy(worker);
  }
  shutdown(worker_, SHUT_WR);
  connection_ = client_over(ends[0], link.kind, link.vlm30, link.release);
}

fuzzlink::AnsweredClient::~AnsweredClient()
{
  if (connection_ != nullptr)
    VL_connection_free(connection_); // closes the client's end
  if (worker_ >= 0)
    close(worker_);
}

int fuzzlink::answer_numbered_request(const uint8_t *data, size_t size, int32_t release,
                                      int requests, RequestAnswerWriter write, RequestRunner run)
{
  if (size < 1 || size > 8192)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const bool raw = (data[0] & 2) != 0;
  const int request = ((data[0] >> 2) & 7) % requests;
  const AnsweredClient client({kind, 0, release, release}, data + 1, size - 1, raw,
                              [request, write](CHANLSYS *worker, Fields &fields) {
                                write(worker, request, fields);
                                CH_flush(worker);
                              });
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr)
    run(connection, request);
  return 0;
}
