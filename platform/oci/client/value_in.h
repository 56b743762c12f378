// Bound values into PostgreSQL parameters.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "client/host_buffer.h"
#include "client/ora_error.h"

namespace vlmoci {

struct ParameterValue {
  bool null = false;
  bool binary = false;  // raw bytes for a bytea parameter
  std::string data;
};

// The value of one row of a bind. Oracle's empty string (and empty RAW) is NULL.
OraError read_bound_value(const HostBuffer& buffer, ub4 row, ParameterValue& out);

// The PostgreSQL type a bind is sent as: numeric for numbers, timestamp
// for dates, bytea for RAW values; characters are left for the server to
// infer (0), as Oracle converts them where they are used.
Oid parameter_type(ub2 external_type);

}  // namespace vlmoci
