// DBMS_PIPE's members written in C (the set-up creates them in schema
// dbms_pipe from this module) and oracompat.pipes(), the pipes of every
// database for a superuser. A session keeps two messages in its memory:
// the one being packed and the one last received; like Oracle's, they
// outlive a rollback.
//
// Items: a number as its decimal text, a character string or row id as
// its bytes, a DATE as its microseconds since 2000 (eight bytes, high
// first), a RAW as its bytes; a NULL (or empty) item has no bytes.
#include <cstring>

#include "server/pipe_area.h"
#include "server/pipe_buffer.h"

#define PGDLLEXPORT __attribute__((visibility("default")))

extern "C" {
#include "postgres.h"

#include "fmgr.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "utils/builtins.h"
#include "utils/datetime.h"
#include "utils/timestamp.h"
#include "utils/tuplestore.h"

PG_FUNCTION_INFO_V1(vlmoci_pipe_pack_number);
PG_FUNCTION_INFO_V1(vlmoci_pipe_pack_varchar);
PG_FUNCTION_INFO_V1(vlmoci_pipe_pack_date);
PG_FUNCTION_INFO_V1(vlmoci_pipe_pack_raw);
PG_FUNCTION_INFO_V1(vlmoci_pipe_pack_rowid);
PG_FUNCTION_INFO_V1(vlmoci_pipe_unpack_number);
PG_FUNCTION_INFO_V1(vlmoci_pipe_unpack_varchar);
PG_FUNCTION_INFO_V1(vlmoci_pipe_unpack_date);
PG_FUNCTION_INFO_V1(vlmoci_pipe_unpack_raw);
PG_FUNCTION_INFO_V1(vlmoci_pipe_unpack_rowid);
PG_FUNCTION_INFO_V1(vlmoci_pipe_next_item_type);
PG_FUNCTION_INFO_V1(vlmoci_pipe_reset_buffer);
PG_FUNCTION_INFO_V1(vlmoci_pipe_send);
PG_FUNCTION_INFO_V1(vlmoci_pipe_receive);
PG_FUNCTION_INFO_V1(vlmoci_pipe_create);
PG_FUNCTION_INFO_V1(vlmoci_pipe_remove);
PG_FUNCTION_INFO_V1(vlmoci_pipe_purge);
PG_FUNCTION_INFO_V1(vlmoci_pipe_list);
}

namespace
{

using namespace vlmoci::pipes;

// DBMS_PIPE.MAXWAIT, seconds; the default size limit of a pipe.
constexpr int64_t kMaxWait = 86400000;
constexpr int64_t kDefaultLimit = 8192;
constexpr int kDateBytes = 8;

Message packing;
Message received;

[[noreturn]] void raise(const char *message)
{
  ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", message)));
  pg_unreachable();
}

// The pipe named by argument `n`: Oracle's names are case-insensitive.
PipeKey pipe_key(FunctionCallInfo fcinfo, int n)
{
  if (PG_ARGISNULL(n))
    raise("ORA-23321: Pipename may not be null");
  const text *name = PG_GETARG_TEXT_PP(n);
  const int length = VARSIZE_ANY_EXHDR(name);
  if (length == 0)
    raise("ORA-23321: Pipename may not be null");
  if (length > kNameLimit)
    raise("ORA-06502: PL/SQL: numeric or value error: pipe name longer than 128 bytes");
  PipeKey key;
  std::memset(&key, 0, sizeof key);
  key.database = MyDatabaseId;
  const char *bytes = VARDATA_ANY(name);
  for (int k = 0; k < length; ++k)
    key.name[k] = bytes[k] >= 'a' && bytes[k] <= 'z' ? static_cast<char>(bytes[k] - 'a' + 'A')
                                                     : bytes[k];
  return key;
}

Caller caller()
{
  return Caller{GetUserId(), superuser()};
}

// Seconds in argument `n` as milliseconds: NULL waits the longest, a
// negative time not at all.
int64_t timeout_ms(FunctionCallInfo fcinfo, int n)
{
  const int64_t seconds = PG_ARGISNULL(n) ? kMaxWait : PG_GETARG_INT32(n);
  return seconds < 0 ? 0 : seconds * 1000;
}

int64_t size_limit(FunctionCallInfo fcinfo, int n)
{
  const int64_t bytes = PG_ARGISNULL(n) ? kDefaultLimit : PG_GETARG_INT32(n);
  return bytes < 0 ? 0 : bytes;
}

void pack(ItemType type, const void *data, int32_t length)
{
  if (!append_item(packing, type, data, length))
    raise("ORA-06558: buffer in dbms_pipe package is full. No more items allowed");
}

void pack_text(FunctionCallInfo fcinfo, ItemType type)
{
  if (PG_ARGISNULL(0)) {
    pack(type, nullptr, 0);
    return;
  }
  const text *item = PG_GETARG_TEXT_PP(0);
  const int length = VARSIZE_ANY_EXHDR(item);
  if (length >= kMessageLimit)
    raise("ORA-06558: buffer in dbms_pipe package is full. No more items allowed");
  pack(type, VARDATA_ANY(item), length);
}

// Takes the next received item, which must be of type `wanted`; false for
// a NULL item.
bool unpack(ItemType wanted, const uint8_t **data, int32_t *length)
{
  const ItemType type = next_item_type(received);
  if (type == kNoItem)
    raise("ORA-06556: the pipe is empty, cannot fulfill the unpack_message request");
  if (type != wanted) {
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION),
                    errmsg("ORA-06559: wrong datatype requested, %d, actual datatype is %d",
                           static_cast<int>(wanted), static_cast<int>(type))));
  }
  take_item(received, data, length);
  return *length > 0;
}

Datum unpack_text(FunctionCallInfo fcinfo, ItemType wanted)
{
  const uint8_t *data = nullptr;
  int32_t length = 0;
  if (!unpack(wanted, &data, &length))
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text_with_len(reinterpret_cast<const char *>(data), length));
}

} // namespace

extern "C" {

PGDLLEXPORT Datum vlmoci_pipe_pack_number(PG_FUNCTION_ARGS)
{
  if (PG_ARGISNULL(0)) {
    pack(kNumber, nullptr, 0);
    PG_RETURN_VOID();
  }
  char *digits = DatumGetCString(DirectFunctionCall1(numeric_out, PG_GETARG_DATUM(0)));
  pack(kNumber, digits, static_cast<int32_t>(std::strlen(digits)));
  pfree(digits);
  PG_RETURN_VOID();
}

PGDLLEXPORT Datum vlmoci_pipe_pack_varchar(PG_FUNCTION_ARGS)
{
  pack_text(fcinfo, kVarchar);
  PG_RETURN_VOID();
}

PGDLLEXPORT Datum vlmoci_pipe_pack_rowid(PG_FUNCTION_ARGS)
{
  pack_text(fcinfo, kRowid);
  PG_RETURN_VOID();
}

// A DATE holds whole seconds: the value is rounded to them.
PGDLLEXPORT Datum vlmoci_pipe_pack_date(PG_FUNCTION_ARGS)
{
  if (PG_ARGISNULL(0)) {
    pack(kDate, nullptr, 0);
    PG_RETURN_VOID();
  }
  Timestamp value = PG_GETARG_TIMESTAMP(0);
  AdjustTimestampForTypmod(&value, 0);
  uint8_t bytes[kDateBytes];
  const auto bits = static_cast<uint64_t>(value);
  for (int k = 0; k < kDateBytes; ++k)
    bytes[k] = static_cast<uint8_t>(bits >> (8 * (kDateBytes - 1 - k)));
  pack(kDate, bytes, kDateBytes);
  PG_RETURN_VOID();
}

PGDLLEXPORT Datum vlmoci_pipe_pack_raw(PG_FUNCTION_ARGS)
{
  pack_text(fcinfo, kRaw);
  PG_RETURN_VOID();
}

PGDLLEXPORT Datum vlmoci_pipe_unpack_number(PG_FUNCTION_ARGS)
{
  const uint8_t *data = nullptr;
  int32_t length = 0;
  if (!unpack(kNumber, &data, &length))
    PG_RETURN_NULL();
  char *digits = pnstrdup(reinterpret_cast<const char *>(data), length);
  PG_RETURN_DATUM(DirectFunctionCall3(numeric_in, CStringGetDatum(digits),
                                      ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1)));
}

PGDLLEXPORT Datum vlmoci_pipe_unpack_varchar(PG_FUNCTION_ARGS)
{
  return unpack_text(fcinfo, kVarchar);
}

PGDLLEXPORT Datum vlmoci_pipe_unpack_rowid(PG_FUNCTION_ARGS)
{
  return unpack_text(fcinfo, kRowid);
}

PGDLLEXPORT Datum vlmoci_pipe_unpack_raw(PG_FUNCTION_ARGS)
{
  const uint8_t *data = nullptr;
  int32_t length = 0;
  if (!unpack(kRaw, &data, &length))
    PG_RETURN_NULL();
  auto *bytes = static_cast<bytea *>(palloc(VARHDRSZ + length));
  SET_VARSIZE(bytes, VARHDRSZ + length);
  std::memcpy(VARDATA(bytes), data, static_cast<size_t>(length));
  PG_RETURN_BYTEA_P(bytes);
}

PGDLLEXPORT Datum vlmoci_pipe_unpack_date(PG_FUNCTION_ARGS)
{
  const uint8_t *data = nullptr;
  int32_t length = 0;
  if (!unpack(kDate, &data, &length))
    PG_RETURN_NULL();
  uint64_t bits = 0;
  for (int32_t k = 0; k < length && k < kDateBytes; ++k)
    bits = (bits << 8) | data[k];
  PG_RETURN_TIMESTAMP(static_cast<Timestamp>(bits));
}

PGDLLEXPORT Datum vlmoci_pipe_next_item_type(PG_FUNCTION_ARGS)
{
  (void)fcinfo;
  PG_RETURN_INT32(next_item_type(received));
}

PGDLLEXPORT Datum vlmoci_pipe_reset_buffer(PG_FUNCTION_ARGS)
{
  (void)fcinfo;
  clear(packing);
  clear(received);
  PG_RETURN_VOID();
}

// SEND_MESSAGE(pipename, timeout, maxpipesize): a message sent leaves the
// packing empty; one not sent stays there.
PGDLLEXPORT Datum vlmoci_pipe_send(PG_FUNCTION_ARGS)
{
  const PipeKey key = pipe_key(fcinfo, 0);
  const Outcome outcome =
      vlmoci::pipes::send(key, caller(), packing, timeout_ms(fcinfo, 1), size_limit(fcinfo, 2));
  if (outcome == kDone)
    clear(packing);
  PG_RETURN_INT32(outcome);
}

// RECEIVE_MESSAGE(pipename, timeout): the message received replaces the
// last one, which goes in any case.
PGDLLEXPORT Datum vlmoci_pipe_receive(PG_FUNCTION_ARGS)
{
  const PipeKey key = pipe_key(fcinfo, 0);
  clear(received);
  PG_RETURN_INT32(vlmoci::pipes::receive(key, caller(), timeout_ms(fcinfo, 1), received));
}

// CREATE_PIPE(pipename, maxpipesize, private): 0.
PGDLLEXPORT Datum vlmoci_pipe_create(PG_FUNCTION_ARGS)
{
  const PipeKey key = pipe_key(fcinfo, 0);
  const bool private_pipe = PG_ARGISNULL(2) || PG_GETARG_BOOL(2);
  vlmoci::pipes::create(key, caller(), size_limit(fcinfo, 1), private_pipe);
  PG_RETURN_INT32(0);
}

// REMOVE_PIPE(pipename): 0, also when there was no such pipe.
PGDLLEXPORT Datum vlmoci_pipe_remove(PG_FUNCTION_ARGS)
{
  const PipeKey key = pipe_key(fcinfo, 0);
  vlmoci::pipes::remove(key, caller());
  PG_RETURN_INT32(0);
}

PGDLLEXPORT Datum vlmoci_pipe_purge(PG_FUNCTION_ARGS)
{
  const PipeKey key = pipe_key(fcinfo, 0);
  vlmoci::pipes::purge(key, caller());
  PG_RETURN_VOID();
}

// oracompat.pipes(): database, name, owner (NULL: public), messages,
// bytes and size limit of every pipe.
PGDLLEXPORT Datum vlmoci_pipe_list(PG_FUNCTION_ARGS)
{
  InitMaterializedSRF(fcinfo, 0);
  auto *result = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
  int32_t count = 0;
  const PipeRow *rows = vlmoci::pipes::list(&count);
  for (int32_t k = 0; k < count; ++k) {
    const PipeRow &row = rows[k];
    Datum values[6] = {ObjectIdGetDatum(row.database), CStringGetTextDatum(row.name),
                       ObjectIdGetDatum(row.owner),    Int32GetDatum(row.messages),
                       Int64GetDatum(row.size),        Int64GetDatum(row.limit)};
    bool nulls[6] = {false, false, row.owner == InvalidOid, false, false, false};
    tuplestore_putvalues(result->setResult, result->setDesc, values, nulls);
  }
  PG_RETURN_VOID();
}

} // extern "C"
