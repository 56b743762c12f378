// Session statistics the statement layer counts while a session trace
// record exists (the record is made when tracing is switched on).
#pragma once

#include <stdint.h>

#include <string>

struct SessionTrace {
  int32_t level = 0; // 0, 1 or 2; counting needs a level above 0
  int32_t selects = 0;
  int32_t updates = 0;
  int32_t inserts = 0;
  int32_t deletes = 0;
  int32_t parse = 0;
  int32_t execute = 0;
  int32_t fetch = 0;
  int32_t rows_fetched = 0;
  int32_t commits = 0;
  int32_t cursors_allocated = 0;
  int32_t cursors_free = 0;
  int32_t describes = 0; // type describes
  int32_t last_statement_type = 0;
  std::string statement; // the statement prepared last, at level 2
};

// The trace level asked for by the text of VLMSERVERTRACE: text that is not
// a number, and negative numbers, give 1; numbers above 2 give 2.
int32_t db_session_trace_level(const char *setting);
