// The XDR record-marking stream of the XDR transport. Records go out as
// the system's record streams send them (RFC 5531 record marking: a
// fragment is a big-endian word, the last-fragment bit and the length,
// then the bytes), fragment for fragment and flush for flush; a value
// larger than the send area goes out in one gathered write of all its
// whole fragments instead of one write per fragment, and a long value
// comes in with reads of its length instead of one read per receive
// area.
#ifndef VLM_TRANSPORT_XDR_RECORD_STREAM_H
#define VLM_TRANSPORT_XDR_RECORD_STREAM_H

#include <rpc/xdr.h>

namespace xdrrecord
{

// Makes `xdrs` a record stream over the descriptor in `*cell`, which
// must outlive it; send and receive areas of the given sizes (below 100:
// 4000; rounded up to a multiple of 4). False when memory runs out.
bool create(XDR *xdrs, int *cell, u_int send_size, u_int receive_size);
// Ends the record being written: sent at once with `send_now`, when a
// fragment of it already went out, or when the area cannot take another
// fragment header; else kept in the area behind its header.
bool end_record(XDR *xdrs, bool send_now);
// Skips the rest of the record being read.
bool skip_record(XDR *xdrs);

} // namespace xdrrecord

#endif
