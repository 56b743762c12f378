// Feeds arbitrary texts to the Oracle SQL and PL/SQL translator, as a
// client's statement and as a text PL/SQL runs with EXECUTE IMMEDIATE (what
// the server function translates): each must come back as a translation or
// an Oracle error, never a crash or a read past the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plsql/dynamic_sql.h"
#include "sql/translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  vlmoci::sql::TranslationResult result = vlmoci::sql::translate(text);
  if (!result.ok() && result.error.message.rfind("ORA-", 0) != 0)
    __builtin_trap();
  std::string dynamic;
  vlmoci::sql::TranslationError error = vlmoci::plsql::dynamic_statement(text, dynamic);
  if (error.code != 0 && error.message.rfind("ORA-", 0) != 0)
    __builtin_trap();
  return 0;
}
