#include "runtime/locks/lock_codes.h"

namespace
{

// Rows of the code tables, indexed by code.
constexpr DbLockChars kLayer[] = {
    {'N', 'S', true}, {'N', 'E', true}, {'N', 'S', false}, {'N', 'E', false}, {'Y', 'E', false}};
constexpr DbLockChars kState[] = {{'N', '-', false}, {'N', 'X', false}, {'N', 'S', false},
                                  {'N', 'E', false}, {'Y', 'S', false}, {'Y', 'E', false},
                                  {'Y', 'M', false}};
constexpr DbLockChars kObject[] = {{'N', 'S', false}, {'N', 'E', false}, {'Y', 'E', false}};

template <int32_t N> bool lookup(const DbLockChars (&table)[N], int32_t code, DbLockChars *chars)
{
  if (code < 0 || code >= N)
    return false;
  *chars = table[code];
  return true;
}

char first(const char *text)
{
  return text ? text[0] : '\0';
}

} // namespace

bool db_layer_lock_chars(int32_t code, DbLockChars *chars)
{
  return lookup(kLayer, code, chars);
}

bool db_state_lock_chars(int32_t code, DbLockChars *chars)
{
  return lookup(kState, code, chars);
}

bool db_table_lock_chars(int32_t code, DbLockChars *chars)
{
  if (code != 1 && code != 2)
    return false;
  *chars = {'N', code == 2 ? 'E' : 'S', false};
  return true;
}

bool db_object_lock_chars(int32_t code, DbLockChars *chars)
{
  return lookup(kObject, code, chars);
}

int32_t db_layer_lock_code(const char *autolock, const char *lock_type, bool has_envelope)
{
  if (first(autolock) != 'N')
    return 4;
  if (first(lock_type) == 'E')
    return has_envelope ? 3 : 1;
  return has_envelope ? 2 : 0;
}

int16_t db_state_lock_code(const char *autolock, const char *lock_type)
{
  const bool automatic = first(autolock) == 'Y';
  switch (first(lock_type)) {
  case 'X':
    return 1;
  case '-':
    return 0;
  case 'E':
    return automatic ? 5 : 3;
  case 'S':
    return automatic ? 4 : 2;
  default:
    return 6;
  }
}

int16_t db_table_lock_code(const char *lock_type)
{
  return first(lock_type) == 'E' ? 2 : 1;
}

int16_t db_object_lock_code(const char *autolock, const char *lock_type)
{
  if (first(lock_type) != 'E')
    return 0;
  return first(autolock) == 'Y' ? 2 : 1;
}
