// Feeds arbitrary bytes to the listener's readers of what a client sends:
// the body of a connection request, of the second request form and of the
// user record (decoded as the listener decodes a request body, then
// written again), and the values a client writes into a start-up pipe.
// Byte 0 picks the reader; the rest is the input.
#include <cstddef>
#include <cstdint>
#include <rpc/xdr.h>
#include <vector>

#include "client/peer.h"

#include "vlm_listener.h"
#include "vlm_startup_pipe.h"

namespace
{

template <typename Record> void decode(const uint8_t *data, size_t size, bool_t (*filter)(XDR *, Record *))
{
  std::vector<char> body(data, data + size); // exactly the bytes received
  Record record{};
  XDR xdrs;
  xdrmem_create(&xdrs, body.data(), static_cast<u_int>(body.size()), XDR_DECODE);
  const bool decoded = filter(&xdrs, &record) != 0;
  xdr_destroy(&xdrs);
  if (decoded) {
    std::vector<char> again(VLS_LISTENER_REQUEST_SIZE);
    xdrmem_create(&xdrs, again.data(), static_cast<u_int>(again.size()), XDR_ENCODE);
    filter(&xdrs, &record);
    xdr_destroy(&xdrs);
  }
  xdr_free(reinterpret_cast<xdrproc_t>(filter), reinterpret_cast<char *>(&record));
}

void read_startup_values(const uint8_t *data, size_t size)
{
  vlm_fuzz::PeerBytes peer(data, size);
  if (!peer.ready())
    return;
  std::vector<char> text(LO_STRING_SIZE);
  int32_t number = 0;
  int16_t small = 0;
  while (LO_read_long(peer.reader(), &number) == 0 && LO_read_short(peer.reader(), &small) == 0 &&
         LO_read_string(peer.reader(), text.data()) == 0) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  switch (data[0] % 4) {
  case 0:
    decode<req4io>(data + 1, size - 1, xdr_req4io);
    break;
  case 1:
    decode<reqasvio>(data + 1, size - 1, xdr_reqasvio);
    break;
  case 2:
    decode<client_user_info>(data + 1, size - 1, xdr_client_user_info);
    break;
  default:
    read_startup_values(data + 1, size - 1);
    break;
  }
  return 0;
}
