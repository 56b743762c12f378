// Owning pointer of a libpq result.
#pragma once

#include <libpq-fe.h>

#include <memory>

namespace vlmoci {

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace vlmoci
