// Seeds of fuzz_vlmclient_listener_requests: request bodies as the client
// encodes them, and start-up pipe values as the client writes them.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include "vlm_listener.h"
#include "vlm_startup_pipe.h"

#include <rpc/xdr.h>
#include <vector>

namespace
{

template <typename Record>
vlm_fuzz::Bytes encoded(Record record, bool_t (*filter)(XDR *, Record *))
{
  std::vector<char> body(VLS_LISTENER_REQUEST_SIZE);
  XDR xdrs;
  xdrmem_create(&xdrs, body.data(), static_cast<u_int>(body.size()), XDR_ENCODE);
  const bool ok = filter(&xdrs, &record) != 0;
  const u_int used = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  return ok ? vlm_fuzz::Bytes(body.begin(), body.begin() + used) : vlm_fuzz::Bytes{};
}

char *text(const char *value)
{
  return const_cast<char *>(value);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_listener_requests)
{
  const client_user_info user{text("SCOTT"), text("c2NyYW1ibGVk")};
  const req4io login{5, text("Linux"), text("gis01"), text("velmor"), 0, user, 91003};
  req4io admin = login;
  admin.kind = -1;
  admin.user_info = {nullptr, nullptr};
  const reqasvio second{7,        text("t1"), text("t2"), text(""), text("t4"), text("short"),
                        1,        2,          3,          user,     4};
  seeds.add("login", {0}, encoded(login, xdr_req4io));
  seeds.add("administrative", {0}, encoded(admin, xdr_req4io));
  seeds.add("second-form", {1}, encoded(second, xdr_reqasvio));
  seeds.add("user", {2}, encoded(user, xdr_client_user_info));
  seeds.add("startup-values", {3}, vlm_fuzz::sent_bytes([](int *descriptor) {
              LO_write_long(*descriptor, 91003);
              LO_write_short(*descriptor, 2);
              LO_write_string(*descriptor, "/opt/vlm/bin/worker");
              LO_write_long(*descriptor, -1);
              LO_write_short(*descriptor, 0);
              LO_write_string(*descriptor, "");
            }));
}
