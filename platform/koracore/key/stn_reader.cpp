// Standardisation files: FIELD lines define the key, DIR, TYPE and UNIT
// lines the words the standardiser knows.
#include "key/kora_key.h"

namespace kora
{
namespace
{

int32_t read_field(const std::vector<std::string> &tokens, KeyDef &def)
{
  int32_t length = 0;
  const int16_t role = role_of_word(tokens[3]);
  if (tokens[1].size() > KORA_MAX_NAME || !parse_count(tokens[2], &length) || length < 1 ||
      length > KORA_MAX_VALUE || role == 0)
    return KORA_ERR_SYNTAX;
  if (def.find(tokens[1].c_str()) != nullptr || def.find_role(role) != nullptr)
    return KORA_ERR_SYNTAX;
  KeyField field;
  field.name = upper(tokens[1]);
  field.length = static_cast<int16_t>(length);
  field.role = role;
  def.fields.push_back(field);
  return KORA_OK;
}

} // namespace

// Reads `file` into the key definition and the word tables of `stan`.
int32_t read_standardisation_file(KORA_LIB *lib, const char *file, KeyDef &def, KORA_STAN &stan)
{
  std::vector<std::string> lines;
  int32_t status = read_rule_lines(lib, file, lines);
  if (status != KORA_OK)
    return status;
  for (const std::string &line : lines) {
    const std::vector<std::string> tokens = split_tokens(line);
    if (tokens.empty())
      continue;
    const std::string keyword = upper(tokens[0]);
    if (keyword == "FIELD" && tokens.size() == 4) {
      status = read_field(tokens, def);
      if (status != KORA_OK)
        return status;
      continue;
    }
    std::map<std::string, std::string> *table = nullptr;
    if (keyword == "DIR")
      table = &stan.directions;
    else if (keyword == "TYPE")
      table = &stan.types;
    else if (keyword == "UNIT")
      table = &stan.units;
    if (table == nullptr || tokens.size() != 3 || tokens[2].size() > KORA_MAX_VALUE)
      return KORA_ERR_SYNTAX;
    (*table)[upper(tokens[1])] = upper(tokens[2]);
  }
  return def.fields.empty() ? KORA_ERR_SYNTAX : KORA_OK;
}

} // namespace kora
