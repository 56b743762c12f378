// Sinks that take every value and keep none. A writer run over one tells,
// before a request sends a byte, whether it would take its value whole: a
// value it refuses half-way would leave the peer waiting for the rest.
#ifndef VLM_WIRE_DISCARD_SINK_H
#define VLM_WIRE_DISCARD_SINK_H

#include <rpc/xdr.h>

namespace vlm::discard
{

// The native form's sink: writes succeed, reads fail.
struct Native {
};
inline int write(Native *, const void *, int count)
{
  return count;
}
inline int read(Native *, void *, int)
{
  return -1;
}

// Makes `xdrs` an encoding stream over the sink.
void open_xdr(XDR *xdrs);

} // namespace vlm::discard

#endif
