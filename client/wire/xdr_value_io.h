/* The turn-code-skip frame shared by the XDR value operations. */
#ifndef VLM_WIRE_XDR_VALUE_IO_H
#define VLM_WIRE_XDR_VALUE_IO_H

#include "vlm_xdr_transport.h"

#include <rpc/xdr.h>

#include <cstdint>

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

/* A long count, then the records through their filter. The reader takes
 * the caller's room in *count and refuses a count above it or above
 * `maximum`; the writer refuses a count above `maximum`. */
template <typename T>
int read_list(XDR *xdrs, int32_t *count, T *array, bool_t (*filter)(XDR *, T *), int32_t maximum)
{
  if (!count || *count < 0 || (*count > 0 && !array) || !start_read(xdrs))
    return -1;
  const int32_t room = *count < maximum ? *count : maximum;
  int32_t received = 0;
  if (!xdr_int32_t(xdrs, &received) || received < 0 || received > room)
    return -1;
  for (int32_t i = 0; i < received; ++i)
    if (!filter(xdrs, &array[i]))
      return -1;
  *count = received;
  return finish_read(xdrs, true);
}

template <typename T>
int write_list(XDR *xdrs, int32_t count, const T *array, bool_t (*filter)(XDR *, T *),
               int32_t maximum)
{
  if (count < 0 || count > maximum || (count > 0 && !array) || !start_write(xdrs) ||
      !xdr_int32_t(xdrs, &count))
    return -1;
  for (int32_t i = 0; i < count; ++i) {
    T copy = array[i]; // encoding never changes the records
    if (!filter(xdrs, &copy))
      return -1;
  }
  return 0;
}

} // namespace vlm::xdrio

#endif
