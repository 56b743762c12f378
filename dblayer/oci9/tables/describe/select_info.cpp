#include "tables/describe/select_info.h"

#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/describe/describe_cache.h"

int32_t db_describe_cache_get_select_info(DB_STREAM *stream, const VL_QUERYINFO *query,
                                          int32_t scan_flags)
{
  stream->describe_entry = nullptr;
  DB_INSTANCE *instance = stream->instance;
  if (!query || !query->construct || query->construct->num_tables < 1)
    return -1;
  try {
    std::vector<int32_t> ids;
    for (int32_t t = 0; t < query->construct->num_tables; ++t) {
      // The table as the registry keys it: with its owner, the stream's
      // user when the query names none.
      char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
      db_parse_table_name(instance, query->construct->tables[t], stream->default_owner, nullptr,
                          owner, table);
      const std::string qualified = std::string(owner) + "." + table;
      VL_REGINFO registration{};
      const int32_t status =
          db_registration_get_by_name(instance, qualified.c_str(), &registration);
      if (status == -220 || (status == 0 && registration.reg_id <= 0))
        return -1;
      if (status != 0)
        return status;
      ids.push_back(registration.reg_id);
    }
    return db_describe_cache_scan(instance->describe_cache, ids.data(), query, scan_flags,
                                  &stream->describe_entry);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
