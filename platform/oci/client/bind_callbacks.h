// Data-at-execute binds served by callbacks (OCIBindDynamic): the input
// callback hands the value of an iteration in pieces, the output callback
// names where each value a RETURNING clause gives back goes.
#pragma once

#include <libpq-fe.h>

#include "client/handles.h"

namespace vlmoci {

// Collects the pieces of iteration `iteration` from the input callback
// into the bind (`pieces`, `null`).
OraError collect_callback_pieces(OCIBind& bind, ub4 iteration);

// Hands column `column` of every row of `result` (the rows iteration
// `iteration` returned) to the output callback, row by row.
OraError return_through_callback(OCIBind& bind, ub4 iteration, const PGresult* result, int column);

}  // namespace vlmoci
