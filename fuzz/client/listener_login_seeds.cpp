// Seeds of fuzz_vlmclient_listener_login: answers of a listener to a login,
// as fields for the target to frame and as the listener frames them.
#include "common/seed_corpus.h"

#include "vlm_listener.h"

#include <arpa/inet.h>
#include <cstring>
#include <rpc/xdr.h>
#include <string>

namespace
{

// Byte 0 clear: the release (4 bytes, host order), the status byte, then
// the message up to a zero.
vlm_fuzz::Bytes fields(int32_t release, uint8_t status, const std::string &message)
{
  vlm_fuzz::Bytes bytes{0};
  const auto *r = reinterpret_cast<const uint8_t *>(&release);
  bytes.insert(bytes.end(), r, r + 4);
  bytes.push_back(status);
  bytes.insert(bytes.end(), message.begin(), message.end());
  bytes.push_back(0);
  return bytes;
}

// Byte 0 set: what the listener sends, framed with its length.
vlm_fuzz::Bytes framed(int32_t release, int32_t status, const char *message)
{
  open_res answer{};
  answer.release = release;
  answer.status = status;
  answer.xdr = 1;
  answer.mode = VLS_HUB_MODE_TCP;
  answer.port = 5151;
  std::strncpy(answer.message1, message, sizeof answer.message1 - 1);
  char body[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool ok = xdr_open_res(&xdrs, &answer) != 0;
  const uint32_t size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  if (!ok)
    return {};
  const uint32_t mark = htonl(size);
  vlm_fuzz::Bytes bytes{1};
  const auto *m = reinterpret_cast<const uint8_t *>(&mark);
  bytes.insert(bytes.end(), m, m + 4);
  bytes.insert(bytes.end(), body, body + size);
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_listener_login)
{
  seeds.add("fields-accepted", fields(91003, 0, ""));
  seeds.add("fields-charset", fields(91003, 0, "NLS_LANG^2 UTF8"));
  seeds.add("fields-codepage", fields(89000, 0, "DB2CODEPAGE^1208 UTF8"));
  seeds.add("fields-refused", fields(91003, 93, "no more connections"));
  seeds.add("framed-accepted", framed(91003, 0, ""));
  seeds.add("framed-charset", framed(91003, 0, "NLS_LANG^2 UTF8"));
  seeds.add("framed-refused", framed(91003, -93, "no more connections"));
}
