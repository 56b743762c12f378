// The DBMS's rules for qualified names, kept in the connection: asked of
// the worker once (request 180), or, for a worker of major release 3 or
// below, which does not answer it, taken from the client's own table by
// the DBMS the worker reports.
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_dbms_names.h"
#include "vlm_request.h"
#include "vlm_table_api.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE unknown_dbms = -1;
// The separators' field: 16 characters with its NUL.
constexpr size_t longest_separators = 15;

struct DefaultRules {
  int32_t flags;
  const char *separators; // database, owner, column
};

constexpr DefaultRules oracle{0x35, " .."};
constexpr DefaultRules colon_database{0x3f, ":.."};
constexpr DefaultRules dot_database{0x3f, "..."};
constexpr DefaultRules table_only{0x21, "  ."};

const DefaultRules *rules_of(int32_t dbms_id)
{
  switch (dbms_id) {
  case 1:
    return &oracle;
  case 2:
  case 7:
    return &colon_database;
  case 3:
  case 4:
  case 5:
  case 8:
    return &dot_database;
  case 6:
  case 9:
  case 10:
    return &table_only;
  default:
    return nullptr;
  }
}

void keep(VL_CONNECTION *connection, int32_t flags, const char *separators, size_t length)
{
  connection->qualify_flags = flags;
  std::memset(connection->qualify_chars, 0, sizeof connection->qualify_chars);
  std::memcpy(connection->qualify_chars, separators,
              length < sizeof connection->qualify_chars ? length
                                                        : sizeof connection->qualify_chars - 1);
}

// Request 180 inside the caller's request: the status, the rule word and
// the separators, which the worker sends whatever its status.
VL_ERROR_CODE ask_worker(VL_CONNECTION *connection)
{
  if (const VL_ERROR_CODE status = VLS_srvr_command(connection->channel, DbmsQualifyRules);
      status != 0)
    return status;
  int32_t status = 0;
  int32_t flags = 0;
  char separators[CH_STRING_BUFFER_SIZE] = {};
  if (CH_read_long(connection->channel, &status) != 0 ||
      CH_read_long(connection->channel, &flags) != 0 ||
      CH_read_string(connection->channel, separators) != 0)
    return network_error;
  const size_t length = strnlen(separators, sizeof separators);
  if (length > longest_separators)
    return network_error;
  keep(connection, flags, separators, length);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_default_qualify_rules(VL_CONNECTION *connection)
{
  int32_t dbms_id = -1;
  if (const VL_ERROR_CODE status = VLS_get_dbms_id(connection, &dbms_id); status != 0)
    return status;
  const DefaultRules *rules = rules_of(dbms_id);
  if (rules == nullptr) {
    std::fputs("Warning: VLM does not support this DBMS. \n", stderr);
    return unknown_dbms;
  }
  keep(connection, rules->flags, rules->separators, std::strlen(rules->separators));
  return 0;
}

extern "C" VL_ERROR_CODE VLS_load_qualify_rules(VL_CONNECTION *connection)
{
  if (connection->release.major <= 3)
    return VLS_default_qualify_rules(connection);
  return ask_worker(connection);
}
