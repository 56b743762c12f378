// Lock type codes and the two characters a lock row stores for them:
// autolock ('Y' automatic, 'N' otherwise) and lock_type.
#pragma once

#include <stdint.h>

struct DbLockChars {
  char autolock;
  char lock_type;
  bool whole_layer; // layer types 0 and 1: the envelope is NULL
};

// The characters of a code; false for a code the kind does not define.
bool db_layer_lock_chars(int32_t code, DbLockChars *chars);
bool db_state_lock_chars(int32_t code, DbLockChars *chars);
bool db_table_lock_chars(int32_t code, DbLockChars *chars);
bool db_object_lock_chars(int32_t code, DbLockChars *chars);

// The code of a row's characters (the first character of each text).
int32_t db_layer_lock_code(const char *autolock, const char *lock_type, bool has_envelope);
int16_t db_state_lock_code(const char *autolock, const char *lock_type);
int16_t db_table_lock_code(const char *lock_type);
int16_t db_object_lock_code(const char *autolock, const char *lock_type);

// The autolock character of a delete's automatic flag.
inline char db_autolock_char(int32_t automatic)
{
  return automatic ? 'Y' : 'N';
}
