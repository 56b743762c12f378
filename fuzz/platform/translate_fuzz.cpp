// Feeds arbitrary texts to the Oracle SQL and PL/SQL translator, as a
// client's statement and as a text PL/SQL runs with EXECUTE IMMEDIATE (what
// the server function translates): each must come back as a translation or
// an Oracle error, never a crash or a read past the text. An INSERT of one
// VALUES row is also rendered as an INSERT of several rows. The text is also
// read as a savepoint command, whose name must be a short one without quotes,
// as DDL whose table lock check, when there is one, is one DO statement,
// and as a date format (the format ALTER SESSION sets writes fetched DATEs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/oracle_date_format.h"
#include "client/user_savepoints.h"
#include "plsql/dynamic_sql.h"
#include "sql/ddl_lock_check.h"
#include "sql/translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  vlmoci::sql::TranslationResult result = vlmoci::sql::translate(text);
  if (!result.ok() && result.error.message.rfind("ORA-", 0) != 0)
    __builtin_trap();
  const vlmoci::sql::Translation &t = result.translation;
  for (const auto *insert : {&t, t.lone_dml.get()}) {
    if (!insert || !insert->values_row)
      continue;
    const auto params = static_cast<uint32_t>(insert->params.size());
    for (uint32_t parameter : insert->values_row->params) {
      if (parameter >= params)
        __builtin_trap();
    }
    if (vlmoci::sql::values_rows_text(*insert->values_row, 3, params)
            .rfind(insert->values_row->head, 0) != 0)
      __builtin_trap();
  }
  const vlmoci::SavepointCommand command = vlmoci::read_savepoint_command(text);
  if (command.kind != vlmoci::SavepointCommand::Kind::None && command.error.ok() &&
      (command.name.empty() || command.name.size() > 30 ||
       command.name.find('"') != std::string::npos))
    __builtin_trap();
  const std::string check = vlmoci::sql::ddl_lock_check(text);
  if (!check.empty() && check.rfind("DO $", 0) != 0)
    __builtin_trap();
  for (const vlmoci::DateTime &date : {vlmoci::DateTime{2004, 2, 9, 14, 5, 6},
                                       vlmoci::DateTime{-4712, 1, 1, 0, 0, 0}}) {
    (void)vlmoci::oracle_date_text(date, text);
    if (!t.session_date_format.empty())
      (void)vlmoci::oracle_date_text(date, t.session_date_format);
  }
  std::string dynamic;
  vlmoci::sql::TranslationError error = vlmoci::plsql::dynamic_statement(text, dynamic);
  if (error.code != 0 && error.message.rfind("ORA-", 0) != 0)
    __builtin_trap();
  return 0;
}
