// Log-file names and who may act on an owner's log files.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"

int32_t db_log_split_name(DB_INSTANCE *instance, const char *logfile, const char *default_owner,
                          char *database, char *owner, char *name)
{
  if (!logfile)
    return -66;
  if (!default_owner || !default_owner[0])
    default_owner = instance->user_name;
  // The first of these separators the name holds stands for the dot at its
  // last occurrence.
  std::string copy(logfile);
  for (const char separator : {'\\', '|', ',', ':', ';', '!', ' '}) {
    if (const std::size_t at = copy.rfind(separator); at != std::string::npos) {
      copy[at] = '.';
      break;
    }
  }
  db_parse_table_name(instance, copy.c_str(), default_owner, database, owner, name);
  return 0;
}

int32_t db_log_check_owner(DB_INSTANCE *instance, const char *owner)
{
  if (std::strcmp(owner, instance->user_name) == 0 ||
      std::strcmp(instance->user_name, DB_SYSTEM_OWNER) == 0) {
    return 0;
  }
  return -44;
}
