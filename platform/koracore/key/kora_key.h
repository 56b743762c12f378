// Match keys and standardisers: the records behind KORA_MK and KORA_STAN.
#ifndef KORA_KEY_H
#define KORA_KEY_H

#include "context/kora_context.h"

#include <map>
#include <string>
#include <vector>

namespace kora
{

// Roles of key fields; the second street of an intersection adds
// kSecondStreet.
enum Role : int16_t {
  kHouse = 1,
  kPredir,
  kName,
  kType,
  kSufdir,
  kUnitType,
  kUnitNumber,
  kZone,
  kSecondStreet = 8,
};

// The role of a role word of a FIELD line ("NAME", "NAME2"), 0 for none.
int16_t role_of_word(const std::string &word);

struct KeyField {
  std::string name;
  int16_t length = 0;
  int16_t role = 0;
  std::string value;
};

struct KeyDef {
  std::string name;
  std::vector<KeyField> fields;

  KeyField *find(const char *field);
  const KeyField *find(const char *field) const;
  KeyField *find_role(int16_t role);
};

// The key name of a standardisation file: its base name up to the first ".".
std::string key_name_of_file(const char *file);

} // namespace kora

struct KORA_MK {
  explicit KORA_MK(KORA_LIB *owner) : lib(owner) {}
  KORA_LIB *lib;
  std::vector<kora::KeyDef> keys;

  kora::KeyDef *find(const char *key);
};

struct KORA_STAN {
  KORA_STAN(KORA_MK *keys, std::string key) : lib(keys->lib), mk(keys), key_name(std::move(key)) {}
  KORA_LIB *lib;
  KORA_MK *mk; // outlives the standardiser
  std::string key_name;
  // Words and their standard forms, upper case.
  std::map<std::string, std::string> directions;
  std::map<std::string, std::string> types;
  std::map<std::string, std::string> units;
};

#endif
