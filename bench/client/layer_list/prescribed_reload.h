// The statements and round trips a reload of the layer list is made of,
// as the worker sends them (taken from the server log of a run), sent bare
// through libpq: the least a reload can cost whatever the worker and the
// client do with the rows.
#pragma once

#include <cstdint>
#include <libpq-fe.h>

namespace bench
{

// Sends the reload's statements on `pg`, the two scans fetching `batch`
// rows a round trip, and reads every value; fails the bench unless the
// layer scan brings at least `expected` rows.
void prescribed_reload(PGconn *pg, int32_t batch, int32_t expected);

} // namespace bench
