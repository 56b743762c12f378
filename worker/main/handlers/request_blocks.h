// Blocks and value arrays whose length or count the client announces: a
// negative one is refused with -66 (nothing read); one above MAXBLOBSIZE
// (blocks) or what MAXARRAYBYTES allows (arrays), or one that cannot be
// allocated, is read and dropped in pieces and refused with -12, so that
// the next request starts in step.
#ifndef WORKER_MAIN_HANDLERS_REQUEST_BLOCKS_H
#define WORKER_MAIN_HANDLERS_REQUEST_BLOCKS_H

#include <cstdint>
#include <vector>

#include "main/handlers/request.h"

namespace sv
{

void read_block(const Server_Connection *conn, Request &request, std::vector<uint8_t> &block,
                int32_t length);
void read_lfloats(const Server_Connection *conn, Request &request, std::vector<double> &values,
                  int32_t count);

} // namespace sv

#endif
