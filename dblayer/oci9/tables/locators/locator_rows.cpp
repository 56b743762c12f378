#include "tables/locators/locator_rows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/ddl/dictionary_rows.h"
#include "vlm_errlog.h"
#include "vlm_record_checks.h"

namespace
{

constexpr int32_t kPropertyObject = 2;
constexpr int32_t kTableObject = 1;

// A locator being read, with the properties gathered for it.
struct Gathered {
  VL_LOCATORINFO record;
  std::vector<std::pair<std::string, std::string>> properties;
};

void copy_text(char *field, std::size_t size, const std::string &text)
{
  std::snprintf(field, size, "%s", text.c_str());
}

// The gathered properties as the record's two string arrays.
int32_t attach(Gathered &locator)
{
  const int32_t count = static_cast<int32_t>(locator.properties.size());
  VL_LOCATORINFO &record = locator.record;
  record.num_properties = count;
  if (count == 0)
    return 0;
  if (VLS_allocate_string_array(&record.property_names, count, VL_LOCATOR_PROPERTY_NAME_SIZE) != 0 ||
      VLS_allocate_string_array(&record.property_values, count, VL_LOCATOR_PROPERTY_VALUE_SIZE) !=
          0) {
    db_locator_free_properties(&record);
    return -12;
  }
  for (int32_t i = 0; i < count; ++i) {
    copy_text(record.property_names[i], VL_LOCATOR_PROPERTY_NAME_SIZE,
              locator.properties[static_cast<std::size_t>(i)].first);
    copy_text(record.property_values[i], VL_LOCATOR_PROPERTY_VALUE_SIZE,
              locator.properties[static_cast<std::size_t>(i)].second);
  }
  return 0;
}

} // namespace

void db_locator_free_properties(VL_LOCATORINFO *locator)
{
  std::free(locator->property_names);
  std::free(locator->property_values);
  locator->property_names = nullptr;
  locator->property_values = nullptr;
  locator->num_properties = 0;
}

int32_t db_locator_rows(DB_INSTANCE *instance, const std::string &condition,
                        const std::vector<std::pair<const char *, std::string>> &binds,
                        std::vector<VL_LOCATORINFO> *locators)
{
  try {
    char locators_table[DB_QUALIFIED_NAME_SIZE], metadata_table[DB_QUALIFIED_NAME_SIZE];
    db_make_vlmlocators_table_name(locators_table);
    db_make_vlmmetadata_table_name(metadata_table);
    std::string sql = std::string("SELECT l.locator_id, l.name, l.owner, l.category, l.type, "
                                  "l.description, m.property, m.prop_value FROM ") +
                      locators_table + " l, " + metadata_table +
                      " m WHERE l.name = m.object_name(+) AND l.owner = m.object_owner(+) AND "
                      "m.object_type(+) = " +
                      std::to_string(kPropertyObject);
    if (!condition.empty())
      sql += " AND (" + condition + ")";
    sql += " ORDER BY l.locator_id, m.record_id";
    std::vector<Gathered> read;
    const int32_t status = db_dictionary_rows(
        instance, sql.c_str(), binds,
        {11, 32, 32, 32, 11, 64, VL_LOCATOR_PROPERTY_NAME_SIZE - 1,
         VL_LOCATOR_PROPERTY_VALUE_SIZE - 1},
        [&](const DB_DICTIONARY_ROW &row) {
          const int32_t id = std::atoi(row.values[0].c_str());
          if (read.empty() || read.back().record.locator_id != id) {
            Gathered next{};
            VL_LOCATORINFO &r = next.record;
            std::memcpy(r.tag, "LoC", 4);
            r.locator_id = id;
            copy_text(r.name, sizeof r.name, row.values[1]);
            copy_text(r.owner, sizeof r.owner, row.values[2]);
            copy_text(r.category, sizeof r.category, row.values[3]);
            r.type = std::atoi(row.values[4].c_str());
            copy_text(r.description, sizeof r.description, row.values[5]);
            read.push_back(std::move(next));
          }
          if (!row.null[6])
            read.back().properties.emplace_back(row.values[6], row.values[7]);
          return 0;
        });
    if (status != 0) {
      VLS_print_vlmerr(instance->log, 0, "DB_locator_get_info_list Execute/Fetch error (%d).\n",
                       status);
      return status;
    }
    const std::size_t first = locators->size();
    for (Gathered &locator : read) {
      int32_t attached = attach(locator);
      if (attached == 0) {
        try {
          locators->push_back(locator.record);
        } catch (const std::bad_alloc &) {
          db_locator_free_properties(&locator.record);
          attached = -12;
        }
      }
      if (attached != 0) {
        for (std::size_t i = first; i < locators->size(); ++i)
          db_locator_free_properties(&(*locators)[i]);
        locators->resize(first);
        return attached;
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_table_has_any_locator(DB_INSTANCE *instance, const char *table, const char *owner,
                                 int32_t locator_id, int32_t *flag)
{
  try {
    *flag = 0;
    char metadata_table[DB_QUALIFIED_NAME_SIZE];
    db_make_vlmmetadata_table_name(metadata_table);
    const std::string sql = std::string("SELECT record_id FROM ") + metadata_table +
                            " WHERE object_name = :table_name AND object_owner = :owner AND "
                            "object_type = " +
                            std::to_string(kTableObject) +
                            " AND class_name = 'VLM internal' AND property = 'Locator ID' AND "
                            "prop_value != :locator_id";
    bool found = false;
    const int32_t status = db_dictionary_rows(
        instance, sql.c_str(),
        {{":table_name", table}, {":owner", owner}, {":locator_id", std::to_string(locator_id)}},
        {11}, [&](const DB_DICTIONARY_ROW &) {
          found = true;
          return 1;
        });
    if (status != 0 && !found) {
      VLS_print_vlmerr(instance->log, 0, "db_table_has_any_locator() Fetch Error(%d)\n", status);
      return -51;
    }
    *flag = found ? 0 : 1;
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
