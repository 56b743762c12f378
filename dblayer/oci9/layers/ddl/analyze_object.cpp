#include <string>

#include "core/ora_errors.h"
#include "layers/ddl/analyze_object.h"
#include "layers/ddl/ddl_statement.h"

namespace
{

constexpr int32_t kMissingTable = 942;
constexpr int32_t kMissingIndex = 1418;
constexpr int32_t kNoPrivilege = 1031;

} // namespace

int32_t db_table_analyze_schema_object(DB_INSTANCE *instance, int32_t kind,
                                       const char *default_owner, const char *name, int16_t mode)
{
  if (!name || !db_is_ddl_object_name(name))
    return -66;
  std::string object = name;
  if (object.find('.') == std::string::npos) {
    if (!default_owner || !db_is_ddl_identifier(default_owner))
      return -66;
    object = std::string(default_owner) + "." + object;
  }
  const std::string sql = std::string(kind ? "ANALYZE TABLE " : "ANALYZE INDEX ") + object +
                          (mode == DB_STATS_COMPUTE ? " COMPUTE STATISTICS" : " ESTIMATE STATISTICS");
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_DEFAULT, &error);
  if (status != 1)
    return status;
  switch (error.code < 0 ? -error.code : error.code) {
  case kMissingTable:
    return -37;
  case kMissingIndex:
    return -64;
  case kNoPrivilege:
    return -25;
  default:
    db_ddl_record_error(instance, error, object.c_str());
    return -51;
  }
}
