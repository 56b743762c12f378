// Feeds arbitrary bytes to the DBMS layer's readers of outside text and
// bytes: the parsers and the identifier checks of user-given table, column,
// version and log-file names, the check of a lock scan's condition, the IN
// lists of a where clause, VARNUM and DATE bytes from the database, and the
// session trace's switch statements in a client's SQL text. Byte 0 picks the
// reader (its value modulo 4); the rest is its input. Outputs are heap blocks of
// exactly their documented sizes, so a reader that writes past them is
// caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/trace/session_trace.h"
#include "core/value_conversions.h"
#include "logfiles/catalog.h"
#include "runtime/locks/lock_filter.h"
#include "vlm_dbms.h"

namespace
{

struct Free {
  void operator()(void *block) const
  {
    std::free(block);
  }
};
using Block = std::unique_ptr<char, Free>;

Block block(size_t size)
{
  return Block(static_cast<char *>(std::malloc(size)));
}

void check_terminated(const char *text, size_t size)
{
  if (std::memchr(text, '\0', size) == nullptr)
    abort();
}

void names(DB_INSTANCE *instance, const std::string &text)
{
  Block owner = block(DB_OWNER_NAME_SIZE), table = block(DB_TABLE_NAME_SIZE),
        column = block(DB_COLUMN_NAME_SIZE), aggregate = block(DB_TABLE_NAME_SIZE),
        version = block(DB_VERSION_NAME_SIZE);
  db_parse_column_with_aggregate(instance, text.c_str(), "DEFAULT_OWNER", owner.get(), table.get(),
                                 column.get(), aggregate.get());
  check_terminated(owner.get(), DB_OWNER_NAME_SIZE);
  check_terminated(table.get(), DB_TABLE_NAME_SIZE);
  check_terminated(column.get(), DB_COLUMN_NAME_SIZE);
  check_terminated(aggregate.get(), DB_TABLE_NAME_SIZE);
  db_parse_table_name(instance, text.c_str(), nullptr, nullptr, owner.get(), table.get());
  // The check of both parts before they go into another owner's grant
  // procedure.
  db_is_plain_identifier(owner.get(), DB_OWNER_NAME_SIZE);
  db_is_plain_identifier(table.get(), DB_TABLE_NAME_SIZE);
  // Log-file names with their other separators.
  Block database = block(DB_OWNER_NAME_SIZE);
  db_log_split_name(instance, text.c_str(), nullptr, database.get(), owner.get(), table.get());
  check_terminated(owner.get(), DB_OWNER_NAME_SIZE);
  check_terminated(table.get(), DB_TABLE_NAME_SIZE);
  DB_version_parse_name(instance, text.c_str(), owner.get(), version.get());
  check_terminated(version.get(), DB_VERSION_NAME_SIZE);
  const size_t room = text.size() * 2 + 1;
  Block quoted = block(room);
  std::memcpy(quoted.get(), text.c_str(), text.size() + 1);
  db_sql_embed_quotes(quoted.get(), static_cast<int32_t>(room));
  // The identifier check reads the name as single-byte and as Shift-JIS
  // text.
  static CODEPAGE sjis = [] {
    CODEPAGE codepage{};
    codepage.native.number = CODEPAGE_SJIS;
    codepage.native.width = 2;
    codepage.client = codepage.native;
    return codepage;
  }();
  DB_INSTANCE multibyte{};
  multibyte.init.codepage = &sjis;
  DB_check_identifier(instance, text.c_str());
  DB_check_identifier(&multibyte, text.c_str());
  db_is_plain_object_name(text.c_str());
  db_lock_filter_is_plain(text.c_str());
}

void in_list(const std::string &text)
{
  const size_t split = text.find('\n');
  const std::string column = split == std::string::npos ? "ID" : text.substr(0, split);
  const std::string where = split == std::string::npos ? text : text.substr(split + 1);
  int32_t count = 0;
  int32_t *values = nullptr;
  char **names = nullptr;
  char *rewritten = nullptr;
  db_gen_bind_string(where.c_str(), column.c_str(), &count, &values, &names, &rewritten);
  if ((rewritten == nullptr) != (count == 0))
    abort();
  db_free_integer_bind_array(values, names, count);
  std::free(rewritten);
}

void numbers(const uint8_t *data, size_t size)
{
  uint8_t varnum[DB_VARNUM_SIZE] = {};
  std::memcpy(varnum, data, size < sizeof varnum ? size : sizeof varnum);
  int64_t value = 0;
  if (db_varnumber_to_int64(varnum, &value) == 1) {
    uint8_t again[DB_VARNUM_SIZE];
    int64_t back = 0;
    db_int64_to_varnumber(value, again);
    if (db_varnumber_to_int64(again, &back) != 1 || back != value)
      abort();
  }
  uint8_t date[DB_DATE_SIZE] = {};
  std::memcpy(date, data, size < sizeof date ? size : sizeof date);
  struct tm time;
  db_dbms_to_vlm_date(date, &time);
}

// The switch that starts a run, with its tag; the one that ends a run
// writes a row to the database and is left out.
void trace_switch(DB_INSTANCE *instance, const std::string &text)
{
  if (text.find("VLMSESSIONTRACE OFF") != std::string::npos &&
      text.find("VLMSESSIONTRACE ON") == std::string::npos) {
    return;
  }
  SessionTrace trace;
  trace.level = 1;
  instance->session_trace = &trace;
  const char *sql = text.c_str();
  db_session_trace_parse_sql(instance, &sql);
  instance->session_trace = nullptr;
  if (trace.user_tag.size() > DB_TRACE_TAG_MAX)
    abort();
  const size_t cut = db_trace_cut_length(text.data(), text.size(), DB_TRACE_TEXT_MAX);
  if (cut > DB_TRACE_TEXT_MAX || cut > text.size())
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  static DB_INSTANCE *instance = [] {
    auto *made = new DB_INSTANCE{};
    std::strcpy(made->user_name, "SCOTT");
    return made;
  }();
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  const std::string cut = text.substr(0, text.find('\0'));
  switch (data[0] % 4) {
  case 0:
    names(instance, cut);
    break;
  case 1:
    in_list(cut);
    break;
  case 3:
    trace_switch(instance, cut);
    break;
  default:
    numbers(data + 1, size - 1);
    break;
  }
  return 0;
}
