// The library context that every database is opened for.
#ifndef QRAN_STATUS_LIBRARY_CONTEXT_H
#define QRAN_STATUS_LIBRARY_CONTEXT_H

#include "status/qran_status.h"

#include <optional>
#include <string>

struct QRANLib {
  // The status of the operations that work on the context itself.
  CControlledObject status;
  // The six weights of the candidate scoring; none gives its built-in ones.
  const int32_t *score_weights = nullptr;
  // The path given to QRANLibSetSearchPath; opening a container does not
  // consult it.
  std::optional<std::string> search_path;
};

#endif
