#include "core/stream_parameters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "vlm_row.h"

namespace
{

struct ParameterBind {
  uint16_t oracle_type;
  int32_t size;
  void *value;
  bool national;
};

int32_t bind_failure(DB_STREAM *stream, DB_SDA *statement, bool attribute)
{
  DB_ORA_ERROR error = db_sda_oci_error(statement);
  if (attribute)
    VLS_print_debug(stderr, "db_stream_set_parameter_values OCI Bind attribute Error (%d).\n",
                    error.code);
  else
    VLS_print_vlmerr(stream->instance->log, 0,
                     "db_stream_set_parameter_values OCI Bind Error (%d).\n", error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  return -51;
}

} // namespace

int32_t db_bind_parameter_check(const char *text)
{
  int32_t count = 0;
  for (const char *marker = std::strstr(text, " ?"); marker; marker = std::strstr(marker + 2, " ?"))
    ++count;
  return count;
}

void DB_stream_set_parameter_info(DB_STREAM *stream, int32_t count, VL_INPUT_DESC *descriptions,
                                  void **values)
{
  stream->parameter_count = count;
  stream->parameter_descs = descriptions;
  stream->parameter_values = values;
  for (int32_t i = 0; i < count; ++i) {
    switch (descriptions[i].vlm_type) {
    case VL_INT16_TYPE:
      descriptions[i].size = 2;
      break;
    case VL_INT32_TYPE:
    case VL_FLOAT32_TYPE:
      descriptions[i].size = 4;
      break;
    case VL_FLOAT64_TYPE:
    case VL_INT64_TYPE:
      descriptions[i].size = 8;
      break;
    case VL_DATE_TYPE:
      descriptions[i].size = 7;
      break;
    default:
      break;
    }
  }
}

int32_t db_stream_set_parameter_values(DB_STREAM *stream, DB_SDA *statement)
{
  db_stream_free_parameter_buffers(stream);
  const int32_t count = stream->parameter_count;
  if (count <= 0)
    return 0;
  stream->parameter_varnums =
      static_cast<uint8_t *>(std::calloc(static_cast<size_t>(count), DB_VARNUM_SIZE));
  stream->parameter_dates =
      static_cast<uint8_t *>(std::calloc(static_cast<size_t>(count), DB_DATE_SIZE));
  if (!stream->parameter_varnums || !stream->parameter_dates) {
    db_stream_free_parameter_buffers(stream);
    return -12;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = stream->parameter_descs[i].vlm_type;
    void *value = stream->parameter_values[i];
    ParameterBind bind{};
    switch (type) {
    case VL_INT16_TYPE:
      bind = {SQLT_INT, 2, value, false};
      break;
    case VL_INT32_TYPE:
      bind = {SQLT_INT, 4, value, false};
      break;
    case VL_FLOAT32_TYPE:
      bind = {SQLT_FLT, 4, value, false};
      break;
    case VL_FLOAT64_TYPE:
      bind = {SQLT_FLT, 8, value, false};
      break;
    case VL_STRING_TYPE:
      bind = {SQLT_CHR, static_cast<int32_t>(std::strlen(static_cast<const char *>(value))), value,
              false};
      break;
    case VL_DATE_TYPE: {
      uint8_t *date = stream->parameter_dates + static_cast<size_t>(i) * DB_DATE_SIZE;
      db_vlm_date_to_dbms(*static_cast<const struct tm *>(value), date);
      bind = {SQLT_DAT, DB_DATE_SIZE, date, false};
      break;
    }
    case VL_INT64_TYPE: {
      uint8_t *varnum = stream->parameter_varnums + static_cast<size_t>(i) * DB_VARNUM_SIZE;
      int64_t number;
      std::memcpy(&number, value, sizeof number);
      db_int64_to_varnumber(number, varnum);
      bind = {SQLT_VNU, DB_VARNUM_SIZE, varnum, false};
      break;
    }
    case VL_UUID_TYPE:
      bind = {SQLT_CHR, 38, value, false};
      break;
    case VL_NSTRING_TYPE: {
      const auto *units = static_cast<const uint16_t *>(value);
      int32_t length = 0;
      while (units[length] != 0)
        ++length;
      bind = {SQLT_CHR, 2 * length, value, true};
      break;
    }
    default:
      VLS_print_vlmerr(stream->instance->log, 0,
                       "db_stream_set_parameter_values::Invalid column data type (%d)\n", type);
      return -114;
    }
    char name[16];
    std::snprintf(name, sizeof name, ":i%d", i + 1);
    if (db_sda_bind_by_name(statement, name, bind.value, bind.size, bind.oracle_type, nullptr,
                            nullptr) != 0) {
      return bind_failure(stream, statement, false);
    }
    if (bind.national && db_sda_set_bind_unicode_attrs(stream->instance, statement, bind.size, 0,
                                                       name, 0, SQLCS_NCHAR) != 0) {
      return bind_failure(stream, statement, true);
    }
  }
  return 0;
}

void db_stream_free_parameter_buffers(DB_STREAM *stream)
{
  std::free(stream->parameter_varnums);
  std::free(stream->parameter_dates);
  stream->parameter_varnums = nullptr;
  stream->parameter_dates = nullptr;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_PARAMETERS, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_free_parameter_buffers(stream);
                        }});

} // namespace
