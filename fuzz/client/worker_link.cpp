// A client connection over a socket for the fuzz targets.
#include "worker_link.h"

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
