#include "tables/rasters/raster_statement.h"

#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "runtime/transaction.h"
#include "vlm_errlog.h"

RasterStatement::RasterStatement(DB_INSTANCE *instance) : instance_(instance)
{
  db_sda_init(instance, &sda);
}

RasterStatement::~RasterStatement()
{
  db_sda_free(&sda);
}

int32_t RasterStatement::prepare(const std::string &sql, int32_t binds, int32_t defines,
                                 DB_STREAM *stream)
{
  db_sda_free(&sda);
  db_sda_init(instance_, &sda);
  sda.binds_requested = binds;
  sda.defines_requested = defines;
  return stream ? db_stream_prepare_stmt(stream, &sda, sql.c_str())
                : db_sda_prepare_stmt(&sda, sql.c_str());
}

int32_t RasterStatement::bind(const char *name, int32_t *value)
{
  return db_sda_bind_by_name(&sda, name, value, sizeof *value, SQLT_INT, nullptr, nullptr);
}

int32_t RasterStatement::bind(const char *name, int64_t *value)
{
  return db_sda_bind_by_name(&sda, name, value, sizeof *value, SQLT_INT, nullptr, nullptr);
}

int32_t RasterStatement::bind(const char *name, double *value)
{
  return db_sda_bind_by_name(&sda, name, value, sizeof *value, SQLT_FLT, nullptr, nullptr);
}

int32_t RasterStatement::bind_text(const char *name, char *value)
{
  static int16_t null_indicator = -1;
  const auto length = static_cast<int32_t>(std::strlen(value));
  return db_sda_bind_by_name(&sda, name, value, length > 0 ? length : 1, SQLT_CHR,
                             length > 0 ? nullptr : &null_indicator, nullptr);
}

int32_t RasterStatement::bind_bytes(const char *name, void *bytes, int32_t length)
{
  return db_sda_bind_by_name(&sda, name, bytes, length, SQLT_LBI, nullptr, nullptr);
}

int32_t RasterStatement::define(int32_t position, int32_t *value, int16_t *indicator)
{
  return db_sda_define_by_pos(&sda, position, value, sizeof *value, SQLT_INT, indicator, nullptr,
                              nullptr);
}

int32_t RasterStatement::define(int32_t position, uint32_t *value, int16_t *indicator)
{
  return db_sda_define_by_pos(&sda, position, value, sizeof *value, SQLT_UIN, indicator, nullptr,
                              nullptr);
}

int32_t RasterStatement::define(int32_t position, double *value)
{
  return db_sda_define_by_pos(&sda, position, value, sizeof *value, SQLT_FLT, nullptr, nullptr,
                              nullptr);
}

int32_t RasterStatement::define_bytes(int32_t position, void *buffer, int32_t size,
                                      uint16_t *return_code)
{
  return db_sda_define_by_pos(&sda, position, buffer, size, SQLT_LBI, nullptr, nullptr,
                              return_code);
}

int32_t RasterStatement::define_text(int32_t position, char *buffer, int32_t size,
                                     int16_t *indicator)
{
  return db_sda_define_by_pos(&sda, position, buffer, size, SQLT_STR, indicator, nullptr, nullptr);
}

int32_t RasterStatement::execute(bool commit)
{
  const bool commits = commit && !db_is_user_trans(instance_);
  return db_sda_execute_stmt(&sda, 1, commits ? DB_EXEC_COMMIT : DB_EXEC_DEFAULT);
}

int32_t RasterStatement::execute_and_fetch()
{
  return db_sda_execute_and_fetch(&sda, 1);
}

int32_t RasterStatement::fetch()
{
  return db_sda_fetch(&sda, 1);
}

DB_ORA_ERROR RasterStatement::error()
{
  return db_sda_oci_error(&sda);
}

int32_t RasterStatement::fail()
{
  dberr(instance_, error());
  return -51;
}

int32_t RasterStatement::fail(const char *format)
{
  const DB_ORA_ERROR oracle = error();
  VLS_print_vlmerr(instance_->log, 0, format, oracle.code);
  dberr(instance_, oracle);
  return -51;
}
