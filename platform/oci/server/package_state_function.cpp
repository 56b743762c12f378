// oracompat.package_state(key) and oracompat.set_package_state(key, value):
// the values of package body variables, kept in the memory of the session's
// backend. Unlike a table's rows they outlive a rollback (of the
// transaction, a savepoint or a failed statement), as Oracle's package
// state does, and end with the session.
//
// A key ends in "@" and the object id of a routine of the package (the
// variable's getter, the initialisation procedure): only a user with the
// rights of that routine's owner (the package's code, which runs with its
// owner's rights) reads or writes it; others get ORA-01031.
//
// PostgreSQL reports errors by a long jump, which must not cross C++
// frames: the map is touched in functions that catch everything and leave
// only plain data behind.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#define PGDLLEXPORT __attribute__((visibility("default")))

extern "C" {
#include "postgres.h"

#include "access/htup_details.h"
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "utils/acl.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/palloc.h"
#include "utils/syscache.h"

PG_FUNCTION_INFO_V1(vlmoci_package_state);
PG_FUNCTION_INFO_V1(vlmoci_set_package_state);
}

namespace
{

using State = std::unordered_map<std::string, std::optional<std::string>>;

State &state()
{
  static State kept;
  return kept;
}

// The routine id after the key's last "@"; InvalidOid when there is none.
Oid routine_of(std::string_view key)
{
  const std::size_t at = key.rfind('@');
  if (at == std::string_view::npos || at + 1 == key.size() || key.size() - at > 11)
    return InvalidOid;
  uint64_t id = 0;
  for (std::size_t k = at + 1; k < key.size(); ++k) {
    if (key[k] < '0' || key[k] > '9')
      return InvalidOid;
    id = id * 10 + static_cast<uint64_t>(key[k] - '0');
  }
  return id <= 0xFFFFFFFFu ? static_cast<Oid>(id) : InvalidOid;
}

// A copy of the value kept under `key` (malloc'd; `known` false when none).
struct Found {
  bool known = false;
  bool null = false;
  char *text = nullptr;
  std::size_t length = 0;
  bool failed = false;
};

void look_up(std::string_view key, Found &found) noexcept
{
  try {
    auto at = state().find(std::string(key));
    if (at == state().end())
      return;
    found.known = true;
    if (!at->second) {
      found.null = true;
      return;
    }
    found.length = at->second->size();
    found.text = static_cast<char *>(std::malloc(found.length + 1));
    if (found.text == nullptr) {
      found.failed = true;
      return;
    }
    std::memcpy(found.text, at->second->data(), found.length);
  } catch (const std::exception &) {
    found.failed = true;
  }
}

bool keep(std::string_view key, const char *value, std::size_t length) noexcept
{
  try {
    std::optional<std::string> kept;
    if (value != nullptr)
      kept.emplace(value, length);
    state()[std::string(key)] = std::move(kept);
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

constexpr const char *kOutOfMemory = "ORA-04030: out of process memory";

} // namespace

// Refuses a key whose routine the current user has not the rights of the
// owner of (a routine that is gone: no one).
static void check_owner(const text *key)
{
  const Oid routine = routine_of(std::string_view(VARDATA_ANY(key), VARSIZE_ANY_EXHDR(key)));
  Oid owner = InvalidOid;
  if (routine != InvalidOid) {
    HeapTuple found = SearchSysCache1(PROCOID, ObjectIdGetDatum(routine));
    if (HeapTupleIsValid(found)) {
      owner = reinterpret_cast<Form_pg_proc>(GETSTRUCT(found))->proowner;
      ReleaseSysCache(found);
    }
  }
  if (owner == InvalidOid || !has_privs_of_role(GetUserId(), owner))
    ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                    errmsg("ORA-01031: insufficient privileges")));
}

// The value kept under the key as a one-element array (its element NULL
// for a NULL value), or NULL when none is kept.
extern "C" PGDLLEXPORT Datum vlmoci_package_state(PG_FUNCTION_ARGS)
{
  if (PG_ARGISNULL(0))
    PG_RETURN_NULL();
  const text *key = PG_GETARG_TEXT_PP(0);
  check_owner(key);
  Found found;
  look_up(std::string_view(VARDATA_ANY(key), VARSIZE_ANY_EXHDR(key)), found);
  if (found.failed)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("%s", kOutOfMemory)));
  if (!found.known)
    PG_RETURN_NULL();
  Datum element = 0;
  if (!found.null) {
    text *value = static_cast<text *>(palloc_extended(VARHDRSZ + found.length, MCXT_ALLOC_NO_OOM));
    if (value != nullptr) {
      SET_VARSIZE(value, VARHDRSZ + found.length);
      std::memcpy(VARDATA(value), found.text, found.length);
    }
    std::free(found.text);
    if (value == nullptr)
      ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("%s", kOutOfMemory)));
    element = PointerGetDatum(value);
  }
  bool nulls[1] = {found.null};
  int dims[1] = {1};
  int lower[1] = {1};
  ArrayType *array =
      construct_md_array(&element, nulls, 1, dims, lower, TEXTOID, -1, false, TYPALIGN_INT);
  PG_RETURN_ARRAYTYPE_P(array);
}

// Keeps the value (NULL too) under the key for the rest of the session.
extern "C" PGDLLEXPORT Datum vlmoci_set_package_state(PG_FUNCTION_ARGS)
{
  if (PG_ARGISNULL(0))
    PG_RETURN_VOID();
  const text *key = PG_GETARG_TEXT_PP(0);
  const text *value = PG_ARGISNULL(1) ? nullptr : PG_GETARG_TEXT_PP(1);
  check_owner(key);
  if (!keep(std::string_view(VARDATA_ANY(key), VARSIZE_ANY_EXHDR(key)),
            value ? VARDATA_ANY(value) : nullptr, value ? VARSIZE_ANY_EXHDR(value) : 0))
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("%s", kOutOfMemory)));
  PG_RETURN_VOID();
}
