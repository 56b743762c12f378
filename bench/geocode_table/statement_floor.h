// The statements a worker's table locate sends the database, sent bare
// through libpq in the same round trips: per address the candidate query
// in a statement savepoint, the input read a hundred rows a fetch and the
// results inserted a hundred rows a statement, all in one transaction. What
// no work above the database can go below.
#pragma once

#include <cstdint>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace bench
{

struct FloorAddress {
  int32_t id;
  std::string street; // the name the candidate SELECT binds
};

// The candidate query's round trip: a cursor (the previous one closed, the
// prepared DECLARE with the street name bound, the first FETCH), or the
// prepared SELECT run whole.
enum class FloorForm { cursor, prepared };

// Prepares the statements on `pg` once; `select` is the candidate SELECT
// with the street name as $1.
void prepare_statement_floor(PGconn *pg, const std::string &select);

// One pass over the addresses; its seconds. Fails the bench on any error
// or an address without candidates; *rows counts the candidate rows read.
double statement_floor_pass(PGconn *pg, FloorForm form, const std::vector<FloorAddress> &addresses,
                            int64_t *rows);

} // namespace bench
