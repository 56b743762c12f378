// Blocks and value arrays whose length or count the client announces: a
// negative one is refused with -66 (nothing read); one above MAXBLOBSIZE
// (blocks) or what MAXARRAYBYTES allows (arrays), or one that cannot be
// allocated, is read and dropped in pieces and refused with -12, so that
// the next request starts in step.
#ifndef WORKER_MAIN_HANDLERS_REQUEST_BLOCKS_H
#define WORKER_MAIN_HANDLERS_REQUEST_BLOCKS_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "main/handlers/request.h"

namespace sv
{

// A block of the client's bytes (malloc'd). Its storage is never made
// ready ahead of them: on a socket it grows as they arrive, an XDR record
// is read into room whose pages are taken only as its bytes come.
struct RequestBlock {
  std::unique_ptr<uint8_t, decltype(&std::free)> bytes{nullptr, &std::free};
  int32_t length = 0;
};

void read_block(const Server_Connection *conn, Request &request, RequestBlock &block,
                int32_t length);
void read_lfloats(const Server_Connection *conn, Request &request, std::vector<double> &values,
                  int32_t count);

} // namespace sv

#endif
