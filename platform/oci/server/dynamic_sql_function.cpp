// oracompat.dynamic_sql(text): the translator inside the server, for the
// texts PL/SQL builds at run time and runs with EXECUTE IMMEDIATE (see
// plsql/dynamic_sql.h). vlmoci-setup creates the function from this module.
//
// PostgreSQL reports errors by a long jump, which must not cross C++
// frames: the translation runs first and leaves only plain data behind.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "plsql/dynamic_sql.h"

// The module's other symbols stay hidden; the server finds these.
#define PGDLLEXPORT __attribute__((visibility("default")))

extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "utils/palloc.h"

PG_MODULE_MAGIC;
PG_FUNCTION_INFO_V1(vlmoci_dynamic_sql);
}

namespace
{

// A translation or the Oracle error text; `text` is malloc'd.
struct Answer {
  char *text = nullptr;
  std::size_t length = 0;
  char error[512] = "";
};

constexpr std::string_view kOutOfMemory = "ORA-04030: out of process memory";

// PostgreSQL's headers take over the printf family: plain copies only.
void set_error(Answer &answer, std::string_view message)
{
  const std::size_t length = std::min(message.size(), sizeof answer.error - 1);
  std::memcpy(answer.error, message.data(), length);
  answer.error[length] = '\0';
}

void translate_into(const char *sql, std::size_t length, Answer &answer) noexcept
{
  try {
    std::string out;
    vlmoci::sql::TranslationError e =
        vlmoci::plsql::dynamic_statement(std::string_view(sql, length), out);
    if (e.code != 0) {
      set_error(answer, e.message);
      return;
    }
    answer.text = static_cast<char *>(std::malloc(out.size() + 1));
    if (answer.text == nullptr) {
      set_error(answer, kOutOfMemory);
      return;
    }
    std::memcpy(answer.text, out.data(), out.size());
    answer.length = out.size();
  } catch (const std::exception &) {
    std::free(answer.text);
    answer.text = nullptr;
    set_error(answer, kOutOfMemory);
  }
}

} // namespace

extern "C" PGDLLEXPORT Datum vlmoci_dynamic_sql(PG_FUNCTION_ARGS)
{
  if (PG_ARGISNULL(0)) {
    ereport(ERROR,
            (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", vlmoci::plsql::kNullDynamicStatement)));
  }
  const text *sql = PG_GETARG_TEXT_PP(0);
  Answer answer;
  translate_into(VARDATA_ANY(sql), VARSIZE_ANY_EXHDR(sql), answer);
  if (answer.text == nullptr)
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", answer.error)));
  auto *result = static_cast<text *>(palloc_extended(VARHDRSZ + answer.length, MCXT_ALLOC_NO_OOM));
  if (result != nullptr) {
    SET_VARSIZE(result, VARHDRSZ + answer.length);
    std::memcpy(VARDATA(result), answer.text, answer.length);
  }
  std::free(answer.text);
  if (result == nullptr)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("%s", kOutOfMemory.data())));
  PG_RETURN_TEXT_P(result);
}
