// A statement of the raster tables: prepared on the connection (or a
// stream's), its binds and defines tied to the caller's variables by
// address so that every execution sees their current values, freed with
// the holder.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"

struct DB_STREAM;

class RasterStatement
{
public:
  explicit RasterStatement(DB_INSTANCE *instance);
  ~RasterStatement();
  RasterStatement(const RasterStatement &) = delete;
  RasterStatement &operator=(const RasterStatement &) = delete;

  // Prepares the text, through the stream when one is given (which records
  // a failure there). The prepare's status.
  int32_t prepare(const std::string &sql, int32_t binds, int32_t defines,
                  DB_STREAM *stream = nullptr);
  int32_t bind(const char *name, int32_t *value);
  int32_t bind(const char *name, int64_t *value);
  int32_t bind(const char *name, double *value);
  // A text bound NULL when empty.
  int32_t bind_text(const char *name, char *value);
  // Binary bytes, bound as LONG RAW.
  int32_t bind_bytes(const char *name, void *bytes, int32_t length);
  int32_t define(int32_t position, int32_t *value, int16_t *indicator = nullptr);
  int32_t define(int32_t position, uint32_t *value, int16_t *indicator = nullptr);
  int32_t define(int32_t position, double *value);
  // LONG RAW bytes into a buffer of `size`; a longer value is cut, with
  // 1406 in *return_code after the fetch.
  int32_t define_bytes(int32_t position, void *buffer, int32_t size, uint16_t *return_code);
  int32_t define_text(int32_t position, char *buffer, int32_t size, int16_t *indicator);

  // One execution inside the current transaction, or with commit unless a
  // user transaction is open. The statement layer's status.
  int32_t execute(bool commit = false);
  // Executes and fetches one row: 0, 1403 or a failure.
  int32_t execute_and_fetch();
  int32_t fetch();

  // The Oracle error of the last failure.
  DB_ORA_ERROR error();
  // Records the last failure on the connection: -51.
  int32_t fail();
  // Records it, writes the log line (which takes the Oracle number): -51.
  int32_t fail(const char *format);

  DB_SDA sda;

private:
  DB_INSTANCE *instance_;
};
