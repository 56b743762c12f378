// The rows of a storage keyword look-up, taken in the order they are
// fetched: the keyword's own row wins over the "DEFAULTS" row that stands
// in for it, whichever comes first.
#ifndef VLM_SCHEMA_TABLES_VIEWS_CONFIG_ROWS_H
#define VLM_SCHEMA_TABLES_VIEWS_CONFIG_ROWS_H

#include "vlm_error.h"

#include <cstddef>

class ConfigRows
{
public:
  // `fallback`: the "DEFAULTS" row may stand in for the keyword's own.
  explicit ConfigRows(bool fallback) : fallback_(fallback) {}
  ~ConfigRows();
  ConfigRows(const ConfigRows &) = delete;
  ConfigRows &operator=(const ConfigRows &) = delete;

  // Takes a row: 1 when the look-up ends with it, 0 to go on (an empty
  // string is skipped), -13 when its string cannot be held (nothing is
  // kept then).
  VL_ERROR_CODE take(const char *keyword, const char *config);
  // The string kept so far, or NULL.
  const char *kept() const
  {
    return stored_;
  }
  // Hands the kept string (freed with free) to the caller.
  char *release();

private:
  bool fallback_;
  char *stored_ = nullptr;
  size_t room_ = 0;
};

#endif
