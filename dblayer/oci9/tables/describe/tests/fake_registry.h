// Registered columns served to an instance through the worker's
// callbacks, as the describe cache reads them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "vlm_row.h"

namespace vlmdb::test
{

struct FakeRegistry {
  // Upper-case "OWNER.TABLE" to its columns; tables absent here get the
  // default columns: ID (the system's row id), NAME and SHAPE.
  std::map<std::string, std::vector<VL_COLUMNINFO>> tables;
  // Upper-case "OWNER.TABLE" to its registration id; a table absent here
  // is not registered.
  std::map<std::string, int32_t> ids;
  // Upper-case "OWNER.TABLE" to a whole registration record, answered
  // before the ids.
  std::map<std::string, VL_REGINFO> registrations;
  int32_t reads = 0;
  // The owner of a table named alone, as the worker's look-ups take the
  // connection's user; empty: names are looked up as given.
  std::string default_owner;

  static VL_COLUMNINFO column(const std::string &table, const char *name, int32_t type,
                              int32_t size, int32_t flags)
  {
    VL_COLUMNINFO c{};
    const size_t dot = table.find('.');
    std::snprintf(c.owner, sizeof c.owner, "%s", table.substr(0, dot).c_str());
    std::snprintf(c.table_name, sizeof c.table_name, "%s", table.substr(dot + 1).c_str());
    std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
    c.vlm_type = type;
    c.size = size;
    c.column_flags = flags;
    return c;
  }
  std::vector<VL_COLUMNINFO> columns_of(const std::string &table) const
  {
    if (auto found = tables.find(table); found != tables.end())
      return found->second;
    return {column(table, "ID", VL_INT32_TYPE, 4, DB_COLUMN_ROW_ID | DB_COLUMN_SYSTEM_ROW_ID),
            column(table, "NAME", VL_STRING_TYPE, 20, DB_COLUMN_NULLS),
            column(table, "SHAPE", VL_SHAPE_TYPE, 4, DB_COLUMN_NULLS)};
  }

  void install(DB_INSTANCE *instance)
  {
    instance->init.server_context = this;
    instance->init.registered_column_get_list = &get_list;
    instance->init.registered_column_free_list = &free_list;
    instance->init.registration_find_by_name = &find_by_name;
  }

private:
  std::string key(const char *table) const
  {
    const std::string name = std::strchr(table, '.') || default_owner.empty()
                                 ? std::string(table)
                                 : default_owner + "." + table;
    return upper(name.c_str());
  }
  static std::string upper(const char *text)
  {
    std::string s(text);
    for (char &c : s)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  static int32_t get_list(void *context, const char *table, void **list, int16_t *count)
  {
    auto *self = static_cast<FakeRegistry *>(context);
    ++self->reads;
    const std::vector<VL_COLUMNINFO> columns = self->columns_of(self->key(table));
    auto *copy =
        static_cast<VL_COLUMNINFO *>(std::calloc(columns.size() + 1, sizeof(VL_COLUMNINFO)));
    std::memcpy(copy, columns.data(), columns.size() * sizeof(VL_COLUMNINFO));
    *list = copy;
    *count = static_cast<int16_t>(columns.size());
    return 0;
  }
  static void free_list(int16_t, void *list)
  {
    std::free(list);
  }
  // Tables without an id count as registered (id 0) for the extra fetch
  // columns; the describe cache asks ids only of the tables it keys.
  static int32_t find_by_name(void *context, const char *table, VL_REGINFO *registration)
  {
    auto *self = static_cast<FakeRegistry *>(context);
    *registration = VL_REGINFO{};
    if (const auto whole = self->registrations.find(self->key(table));
        whole != self->registrations.end()) {
      *registration = whole->second;
      return 0;
    }
    if (self->ids.empty())
      return 0;
    const auto found = self->ids.find(self->key(table));
    if (found == self->ids.end())
      return -220;
    registration->reg_id = found->second;
    return 0;
  }
};

} // namespace vlmdb::test
