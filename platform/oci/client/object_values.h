// Binds and defines of objects (SQLT_NTY): the objects of a row as a
// parameter, and a fetched value into the objects of a row.
#pragma once

#include "client/value_in.h"
#include "client/value_out.h"

namespace vlmoci {

OraError read_bound_object(const HostBuffer& buffer, ub4 row, ParameterValue& out);

// A define's row gets a new object when its address is null, and the
// object's own indicator structure when no indicator address is given.
StoreOutcome store_object(const HostBuffer& buffer, ub4 row, const FieldValue& value, OraError& error);

}  // namespace vlmoci
