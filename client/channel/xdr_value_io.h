/* The turn-code-skip frame shared by the XDR value operations. */
#ifndef VLM_CHANNEL_XDR_VALUE_IO_H
#define VLM_CHANNEL_XDR_VALUE_IO_H

#include "vlm_xdr_transport.h"

#include <rpc/xdr.h>

namespace vlm::xdrio
{

inline bool start_read(XDR *xdrs)
{
  return xdrs && XDR_prepare_read(xdrs) == 0;
}

inline bool start_write(XDR *xdrs)
{
  return xdrs && XDR_prepare_write(xdrs) == 0;
}

/* Ends a read: skips what is left of the record. */
inline int finish_read(XDR *xdrs, bool ok)
{
  if (!ok)
    return -1;
  return XDR_skip_record(xdrs) == 0 ? 0 : -1;
}

template <typename T> int read_record(XDR *xdrs, T *record, bool_t (*filter)(XDR *, T *))
{
  if (!record || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, filter(xdrs, record));
}

template <typename T> int write_record(XDR *xdrs, const T *record, bool_t (*filter)(XDR *, T *))
{
  if (!record || !start_write(xdrs))
    return -1;
  T copy = *record; // encoding never changes the record
  return filter(xdrs, &copy) ? 0 : -1;
}

} // namespace vlm::xdrio

#endif
