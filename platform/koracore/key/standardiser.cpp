// The standardiser: address text split into tokens, and the house number,
// directions, street type, unit and name taken from them into the key.
#include "key/kora_key.h"

#include <cstring>

namespace kora
{

int32_t read_standardisation_file(KORA_LIB *lib, const char *file, KeyDef &def, KORA_STAN &stan);

namespace
{

struct Token {
  std::string text;
  char kind = 'N'; // H house, P prefix, N name, T type, S suffix, U unit, V unit number
  bool taken = false;
};

std::vector<Token> split_address(const std::string &text)
{
  std::vector<Token> tokens;
  std::string current;
  for (char c : text + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!current.empty())
        tokens.push_back(Token{upper(current)});
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return tokens;
}

bool starts_with_digit(const std::string &text)
{
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// "123-45" gives "12345", "12B" gives "12".
std::string house_number(const std::string &text)
{
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9')
      digits.push_back(c);
    else if (c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
      continue;
    else
      break;
  }
  return digits;
}

std::string lookup(const std::map<std::string, std::string> &table, const std::string &word)
{
  const auto found = table.find(word);
  return found != table.end() ? found->second : std::string();
}

void set_role(KeyDef &def, int16_t role, const std::string &value)
{
  KeyField *field = def.find_role(role);
  if (field != nullptr)
    field->value = value.substr(0, static_cast<std::size_t>(field->length));
}

// Fills the fields of one street (`second` adds kSecondStreet to the roles).
void standardise_street(const KORA_STAN &stan, KeyDef &def, std::vector<Token> &tokens,
                        int16_t second)
{
  if (def.find_role(static_cast<int16_t>(kUnitType + second)) != nullptr) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string unit = lookup(stan.units, tokens[i].text);
      if (unit.empty())
        continue;
      tokens[i].taken = true;
      tokens[i].kind = 'U';
      set_role(def, static_cast<int16_t>(kUnitType + second), unit);
      if (i + 1 < tokens.size()) {
        tokens[i + 1].taken = true;
        tokens[i + 1].kind = 'V';
        set_role(def, static_cast<int16_t>(kUnitNumber + second), tokens[i + 1].text);
      }
      break;
    }
  }
  if (def.find_role(static_cast<int16_t>(kHouse + second)) != nullptr) {
    for (Token &token : tokens) {
      if (token.taken || !starts_with_digit(token.text))
        continue;
      token.taken = true;
      token.kind = 'H';
      set_role(def, static_cast<int16_t>(kHouse + second), house_number(token.text));
      break;
    }
  }
  std::vector<Token *> rest;
  for (Token &token : tokens)
    if (!token.taken)
      rest.push_back(&token);
  std::size_t first = 0;
  if (rest.size() >= 2) {
    const std::string direction = lookup(stan.directions, rest[0]->text);
    if (!direction.empty()) {
      rest[0]->taken = true;
      rest[0]->kind = 'P';
      set_role(def, static_cast<int16_t>(kPredir + second), direction);
      first = 1;
    }
  }
  // The last type word, when a name word stays before it.
  for (std::size_t i = rest.size(); i-- > first + 1;) {
    const std::string type = lookup(stan.types, rest[i]->text);
    if (type.empty())
      continue;
    rest[i]->taken = true;
    rest[i]->kind = 'T';
    set_role(def, static_cast<int16_t>(kType + second), type);
    if (i + 1 < rest.size()) {
      const std::string direction = lookup(stan.directions, rest[i + 1]->text);
      if (!direction.empty()) {
        rest[i + 1]->taken = true;
        rest[i + 1]->kind = 'S';
        set_role(def, static_cast<int16_t>(kSufdir + second), direction);
      }
    }
    break;
  }
  std::string name;
  for (Token *token : rest) {
    if (token->taken)
      continue;
    if (!name.empty())
      name.push_back(' ');
    name += token->text;
  }
  set_role(def, static_cast<int16_t>(kName + second), name);
}

bool has_second_street(const KeyDef &def)
{
  for (const KeyField &field : def.fields)
    if (field.role > kSecondStreet)
      return true;
  return false;
}

// Writes `text` cut to 255 characters and its NUL into a 256-byte buffer.
void put_work_text(char *buffer, const std::string &text)
{
  if (buffer == nullptr)
    return;
  const std::size_t count = text.size() < 255 ? text.size() : 255;
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
}

} // namespace
} // namespace kora

extern "C" {

int32_t KORA_asStanComp(const char *file, KORA_STAN **stan, KORA_MK *mk, int16_t *reserved)
{
  if (file == nullptr || stan == nullptr || mk == nullptr)
    return KORA_ERR_ARGUMENT;
  *stan = nullptr;
  if (reserved != nullptr)
    *reserved = 0;
  const std::string key = kora::key_name_of_file(file);
  if (key.empty() || key.size() > KORA_MAX_NAME)
    return KORA_ERR_ARGUMENT;
  KORA_STAN *made = kora::make<KORA_STAN>(mk->lib, mk, key);
  if (made == nullptr)
    return KORA_ERR_MEMORY;
  kora::KeyDef def;
  def.name = key;
  int32_t status;
  try {
    status = kora::read_standardisation_file(mk->lib, file, def, *made);
    if (status == KORA_OK) {
      kora::KeyDef *existing = mk->find(key.c_str());
      if (existing != nullptr)
        *existing = def;
      else
        mk->keys.push_back(def);
    }
  } catch (const std::bad_alloc &) {
    status = KORA_ERR_MEMORY;
  }
  if (status != KORA_OK) {
    kora::destroy(mk->lib, made);
    return status;
  }
  *stan = made;
  return KORA_OK;
}

int32_t KORA_asSetNewFormats(KORA_STAN *stan)
{
  return stan != nullptr ? KORA_OK : KORA_ERR_ARGUMENT;
}

int32_t KORA_asProcStan(KORA_STAN *stan, const char *text, char *tokens, char *classes,
                        int16_t *flag, const char *original)
{
  (void)flag;
  (void)original;
  if (stan == nullptr || text == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::KeyDef *def = stan->mk->find(stan->key_name.c_str());
  if (def == nullptr)
    return KORA_ERR_UNKNOWN_KEY;
  try {
    // The zones are the caller's: the standardiser fills the street fields.
    for (kora::KeyField &field : def->fields)
      if (field.role % kora::kSecondStreet != kora::kZone % kora::kSecondStreet)
        field.value.clear();
    std::string first(text);
    std::string second;
    const std::size_t ampersand = first.find('&');
    const bool intersection = ampersand != std::string::npos && kora::has_second_street(*def);
    if (intersection) {
      second = first.substr(ampersand + 1);
      first.erase(ampersand);
    }
    std::vector<kora::Token> parts[2] = {kora::split_address(first), kora::split_address(second)};
    kora::standardise_street(*stan, *def, parts[0], 0);
    if (intersection)
      kora::standardise_street(*stan, *def, parts[1], kora::kSecondStreet);
    std::string joined;
    std::string kinds;
    for (const std::vector<kora::Token> &part : parts) {
      for (const kora::Token &token : part) {
        if (!joined.empty())
          joined.push_back(' ');
        joined += token.text;
        kinds.push_back(token.kind);
      }
    }
    kora::put_work_text(tokens, joined);
    kora::put_work_text(classes, kinds);
  } catch (const std::bad_alloc &) {
    return KORA_ERR_MEMORY;
  }
  return KORA_OK;
}

int32_t KORA_asCloseStan(KORA_STAN *stan)
{
  if (stan == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::destroy(stan->lib, stan);
  return KORA_OK;
}

} // extern "C"
