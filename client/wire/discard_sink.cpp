// The XDR sink: every put succeeds, every get fails.
#include "wire/discard_sink.h"

#include <type_traits>

namespace
{

bool_t get_long(XDR *, long *)
{
  return FALSE;
}

bool_t put_long(XDR *, const long *)
{
  return TRUE;
}

bool_t get_bytes(XDR *, char *, u_int)
{
  return FALSE;
}

bool_t put_bytes(XDR *, const char *, u_int)
{
  return TRUE;
}

u_int get_position(XDR *)
{
  return 0;
}

bool_t set_position(XDR *, u_int)
{
  return FALSE;
}

int32_t *inline_place(XDR *, u_int)
{
  return nullptr;
}

void destroy(XDR *) {}

using Operations = std::remove_const_t<std::remove_pointer_t<decltype(XDR::x_ops)>>;

const Operations kOperations = {get_long,     put_long,     get_bytes, put_bytes, get_position,
                                set_position, inline_place, destroy,   nullptr};

} // namespace

void vlm::discard::open_xdr(XDR *xdrs)
{
  *xdrs = XDR{};
  xdrs->x_op = XDR_ENCODE;
  xdrs->x_ops = &kOperations;
}
