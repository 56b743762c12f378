// oracompat.oracle_name(text): a PostgreSQL name as Oracle shows it, the
// case of its ASCII letters swapped ('states' is STATES, 'LOWER' the quoted
// "lower"); other characters are kept. The dictionary views apply it to
// every row of the catalogue they read, so it is a byte loop here: in
// UTF-8 an ASCII byte is never part of a longer character.
#define PGDLLEXPORT __attribute__((visibility("default")))

extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "utils/palloc.h"

PG_FUNCTION_INFO_V1(vlmoci_oracle_name);
}

extern "C" PGDLLEXPORT Datum vlmoci_oracle_name(PG_FUNCTION_ARGS)
{
  const text *name = PG_GETARG_TEXT_PP(0);
  const char *from = VARDATA_ANY(name);
  const int length = static_cast<int>(VARSIZE_ANY_EXHDR(name));
  text *swapped = static_cast<text *>(palloc(VARHDRSZ + length));
  SET_VARSIZE(swapped, VARHDRSZ + length);
  char *to = VARDATA(swapped);
  for (int k = 0; k < length; ++k) {
    const char c = from[k];
    to[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A')
            : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                   : c;
  }
  PG_RETURN_TEXT_P(swapped);
}
