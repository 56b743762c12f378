// Look-ups of the XML column cache: the requested columns of the requested
// tables, with the tables whose entries are missing or older than the last
// XML change read again from the catalogue first.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbxml.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kRegistrationXml = 0x2000;

struct XmlTable {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
};

// A requested column: "*" or a name, perhaps of one table (and owner).
struct RequestedColumn {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  bool any;
};

bool of_table(const XmlColumnCacheEntry &entry, const XmlTable &table)
{
  return entry.column[0] != '\0' && std::strcmp(entry.owner, table.owner) == 0 &&
         std::strcmp(entry.table, table.table) == 0;
}

bool requested(const RequestedColumn &wanted, const XmlColumnCacheEntry &entry)
{
  if (wanted.table[0] != '\0' &&
      (std::strcmp(wanted.table, entry.table) != 0 ||
       (wanted.owner[0] != '\0' && std::strcmp(wanted.owner, entry.owner) != 0))) {
    return false;
  }
  return wanted.any || std::strcmp(wanted.column, entry.column) == 0;
}

std::vector<RequestedColumn> parse_columns(DB_INSTANCE *instance, int32_t count,
                                           const char *const *names)
{
  std::vector<RequestedColumn> columns(static_cast<size_t>(count > 0 ? count : 0));
  for (size_t i = 0; i < columns.size(); ++i) {
    RequestedColumn &c = columns[i];
    db_parse_column_name(instance, names[i], nullptr, nullptr, c.owner, c.table, c.column);
    c.any = std::strcmp(c.column, "*") == 0;
  }
  return columns;
}

// One fetched catalogue row.
struct FetchedRow {
  XmlColumnRow row;
  int16_t index_null, minimum_null, keyword_null, flags_null;
};

int32_t define_row(DB_SDA *statement, FetchedRow *f)
{
  XmlColumnRow &r = f->row;
  int32_t position = 1;
  auto text = [&](char *buffer, int32_t size, int16_t *indicator) {
    return db_sda_define_by_pos(statement, position++, buffer, size, SQLT_STR, indicator, nullptr,
                                nullptr);
  };
  auto integer = [&](int32_t *value, int16_t *indicator) {
    return db_sda_define_by_pos(statement, position++, value, sizeof *value, SQLT_INT, indicator,
                                nullptr, nullptr);
  };
  int32_t status = text(r.owner, sizeof r.owner, nullptr);
  if (status == 0)
    status = text(r.table, sizeof r.table, nullptr);
  if (status == 0)
    status = text(r.column, sizeof r.column, nullptr);
  if (status == 0)
    status = integer(&r.column_id, nullptr);
  if (status == 0)
    status = integer(&r.index_id, &f->index_null);
  if (status == 0)
    status = integer(&r.registration_id, nullptr);
  if (status == 0)
    status = integer(&r.minimum_id, &f->minimum_null);
  if (status == 0)
    status = text(r.config_keyword, sizeof r.config_keyword, &f->keyword_null);
  if (status == 0)
    status = integer(&r.flags, &f->flags_null);
  return status;
}

// Reads the XML columns of the tables into the cache; *seen receives the
// entries of the rows read. A failure is recorded on the stream when one
// is given, else on the connection.
int32_t S_xml_cache_load(DB_INSTANCE *instance, DB_STREAM *stream, std::vector<XmlTable> &tables,
                         std::vector<XmlColumnCacheEntry *> *seen)
{
  char registry[DB_QUALIFIED_NAME_SIZE], columns[DB_QUALIFIED_NAME_SIZE];
  db_make_registration_table_name(registry);
  db_make_xmlcolumns_table_name(instance, columns);
  std::string sql = std::string("SELECT r.owner, r.table_name,  x.column_name, x.column_id, "
                                "x.index_id, x.registration_id,  x.minimum_id, "
                                "x.config_keyword,x.xflags FROM ") +
                    registry + " r, " + columns +
                    " x WHERE r.registration_id = x.registration_id AND ((";
  for (size_t i = 0; i < tables.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sql += (i > 0 ? " OR (" : "") + std::string("r.table_name = :table") + n +
           " AND r.owner = :owner" + n + ")";
  }
  sql += ")";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = static_cast<int32_t>(2 * tables.size());
  statement.defines_requested = 9;
  if (int32_t status = db_sda_prepare_stmt(&statement, sql.c_str()); status != 0) {
    if (stream)
      db_copy_dberrno_to_stream(instance, stream);
    db_sda_free(&statement);
    return status;
  }
  FetchedRow fetched{};
  int32_t status = 0;
  for (size_t i = 0; i < tables.size() && status == 0; ++i) {
    const std::string n = std::to_string(i + 1);
    status = db_sda_bind_by_name(&statement, (":table" + n).c_str(), tables[i].table,
                                 static_cast<int32_t>(std::strlen(tables[i].table)), SQLT_CHR,
                                 nullptr, nullptr);
    if (status == 0)
      status = db_sda_bind_by_name(&statement, (":owner" + n).c_str(), tables[i].owner,
                                   static_cast<int32_t>(std::strlen(tables[i].owner)), SQLT_CHR,
                                   nullptr, nullptr);
  }
  if (status == 0)
    status = define_row(&statement, &fetched);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  while (status == 0) {
    XmlColumnRow &row = fetched.row;
    if (fetched.index_null == -1)
      row.index_id = 0;
    if (fetched.minimum_null == -1)
      row.minimum_id = 0;
    if (fetched.keyword_null == -1)
      row.config_keyword[0] = '\0';
    if (fetched.flags_null == -1)
      row.flags = 0;
    XmlColumnCacheEntry *entry = nullptr;
    if ((status = S_xml_cache_put(instance, row, &entry)) != 0)
      break;
    try {
      seen->push_back(entry);
    } catch (const std::bad_alloc &) {
      status = -12;
      break;
    }
    fetched = FetchedRow{};
    status = db_sda_fetch(&statement, 1);
  }
  if (status == 1403) {
    status = 0;
  } else if (status > 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&statement);
    if (stream)
      db_stream_err(stream, error);
    else
      dberr(instance, error);
    status = -51;
  } else if (status != 0 && stream) {
    db_copy_dberrno_to_stream(instance, stream);
  }
  db_sda_free(&statement);
  return status;
}

// Reads again the tables that have no entry or an entry older than the
// last XML change; an entry of such a table that the catalogue no longer
// holds is emptied.
int32_t refresh(DB_INSTANCE *instance, DB_STREAM *stream, const std::vector<XmlTable> &tables)
{
  const int32_t now = db_xml_get_TLM(instance);
  std::vector<XmlTable> stale;
  for (const XmlTable &table : tables) {
    bool cached = false, fresh = true;
    for (XmlColumnCacheEntry *e = instance->xml_column_cache; e; e = e->next) {
      if (of_table(*e, table)) {
        cached = true;
        fresh = fresh && e->stamp == now;
      }
    }
    if (!cached || !fresh)
      stale.push_back(table);
  }
  if (stale.empty())
    return 0;
  std::vector<XmlColumnCacheEntry *> seen;
  if (int32_t status = S_xml_cache_load(instance, stream, stale, &seen); status != 0)
    return status;
  for (XmlColumnCacheEntry *e = instance->xml_column_cache; e; e = e->next) {
    if (std::none_of(stale.begin(), stale.end(),
                     [&](const XmlTable &table) { return of_table(*e, table); })) {
      continue;
    }
    if (std::find(seen.begin(), seen.end(), e) != seen.end()) {
      e->stamp = now;
    } else { // the column has gone
      DB_xmlindex_free_tags(&e->index);
      const int32_t stamp = e->stamp;
      XmlColumnCacheEntry *next = e->next;
      *e = XmlColumnCacheEntry{};
      e->stamp = stamp;
      e->next = next;
    }
  }
  return 0;
}

// The requested columns' entries of the tables (each registered with XML
// columns), refreshed first.
int32_t collect(DB_INSTANCE *instance, DB_STREAM *stream,
                const std::vector<RequestedColumn> &columns, const std::vector<XmlTable> &tables,
                int32_t *count, XmlColumnCacheEntry ***entries)
{
  if (tables.empty() || columns.empty())
    return 0;
  if (int32_t status = refresh(instance, stream, tables); status != 0)
    return status;
  std::vector<XmlColumnCacheEntry *> found;
  try {
    for (XmlColumnCacheEntry *e = instance->xml_column_cache; e; e = e->next) {
      const bool wanted = std::any_of(tables.begin(), tables.end(),
                                      [&](const XmlTable &table) { return of_table(*e, table); }) &&
                          std::any_of(columns.begin(), columns.end(),
                                      [&](const RequestedColumn &c) { return requested(c, *e); });
      if (wanted)
        found.push_back(e);
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (found.empty())
    return 0;
  auto *out = static_cast<XmlColumnCacheEntry **>(
      std::malloc(sizeof(XmlColumnCacheEntry *) * found.size()));
  if (!out)
    return -12;
  std::copy(found.begin(), found.end(), out);
  *entries = out;
  *count = static_cast<int32_t>(found.size());
  return 0;
}

} // namespace

int32_t db_construct_xml_cache(DB_INSTANCE *instance, DB_STREAM *stream, int32_t column_count,
                               const char *const *columns, int32_t table_count,
                               const char *const *tables, int32_t *count,
                               XmlColumnCacheEntry ***entries)
{
  *count = 0;
  *entries = nullptr;
  try {
    std::vector<XmlTable> xml_tables;
    for (int32_t i = 0; i < table_count; ++i) {
      VL_REGINFO registration{};
      const int32_t status = db_registration_get_by_name(instance, tables[i], &registration);
      if (status == -220)
        continue;
      if (status != 0)
        return status;
      if (!(registration.flags & kRegistrationXml))
        continue;
      XmlTable table{};
      db_parse_table_name(instance, tables[i], instance->user_name, nullptr, table.owner,
                          table.table);
      if (std::none_of(xml_tables.begin(), xml_tables.end(), [&](const XmlTable &t) {
            return std::strcmp(t.owner, table.owner) == 0 && std::strcmp(t.table, table.table) == 0;
          })) {
        xml_tables.push_back(table);
      }
    }
    return collect(instance, stream, parse_columns(instance, column_count, columns), xml_tables,
                   count, entries);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_find_xml_column(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t count,
                           VL_COLUMN_DEF *columns)
{
  int32_t found = 0;
  XmlColumnCacheEntry **entries = nullptr;
  try {
    std::vector<const char *> names;
    for (int32_t i = 0; i < count; ++i)
      names.push_back(columns[i].column_name);
    XmlTable table{};
    db_parse_table_name(instance, registration->table_name, registration->owner, nullptr,
                        table.owner, table.table);
    if (int32_t status = collect(instance, nullptr, parse_columns(instance, count, names.data()),
                                 {table}, &found, &entries);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  for (int32_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &column = columns[i];
    for (int32_t e = 0; e < found; ++e) {
      if (column.vlm_type == VL_INT32_TYPE &&
          std::strcmp(column.column_name, entries[e]->column) == 0) {
        column.vlm_type = VL_XML_TYPE;
        column.size = 0;
        column.decimal_digits = 0;
      }
    }
  }
  std::free(entries);
  return 0;
}
