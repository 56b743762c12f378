// Locator files: one "name = value" property a line.
#include "locators/locator_file.h"

#include "le_locator.h"
#include "le_text.h"

#include "le_trace.h"

#include <cstdlib>
#include <string>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";
constexpr const char *WHITE_SPACE = " \t\r\n\f\v";

std::string trimmed(const std::string &text)
{
  const size_t first = text.find_first_not_of(WHITE_SPACE);
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

std::string unquoted(const std::string &text)
{
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// Names of the locator's own record, not properties.
bool record_line(const std::string &name)
{
  for (const char *skipped : {"category", "description", "name", "type"})
    if (STRICMP(name.c_str(), skipped) == 0)
      return true;
  return false;
}

} // namespace

namespace le
{

int32_t read_locator_lines(FILE *file, std::vector<std::pair<std::string, std::string>> &pairs,
                           int32_t &bad_line)
{
  std::string line;
  int32_t number = 0;
  for (int c = 0; c != EOF;) {
    line.clear();
    while ((c = fgetc(file)) != EOF && c != '\n')
      line += static_cast<char>(c);
    if (c == EOF && line.empty())
      break;
    ++number;
    if (line.size() > LOCATOR_FILE_LINE_MAX || line.find('\0') != std::string::npos) {
      bad_line = number;
      return LE_LOCATOR_FILE_INVALID_PROPERTY;
    }
    if (!line.empty() && line[0] == ';')
      continue;
    line = trimmed(line);
    if (line.empty())
      continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      bad_line = number;
      return LE_LOCATOR_FILE_INVALID_PROPERTY;
    }
    std::string name = unquoted(trimmed(line.substr(0, equals)));
    std::string value = unquoted(trimmed(line.substr(equals + 1)));
    if (record_line(name))
      continue;
    // A name or value the property would cut is refused, not shortened.
    if (name.empty() || name.size() >= LE_MAX_PROP_NAME || value.size() > LE_MAX_PROP_VALUE) {
      bad_line = number;
      return LE_LOCATOR_FILE_INVALID_PROPERTY;
    }
    pairs.emplace_back(std::move(name), std::move(value));
  }
  return 0;
}

} // namespace le

extern "C" int32_t LE_read_locator_from_file(LE_INSTANCE *instance, const char *file_name,
                                             int32_t *out_count, LE_PROPERTY ***out_properties)
{
  if (out_count == nullptr || out_properties == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "num_properties && properties", -65);
  *out_count = 0;
  *out_properties = nullptr;
  if (file_name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "file_name", -66);
  FILE *file = fopen(file_name, "r");
  if (file == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "fopen(file_name, \"r\")",
                                  LE_CANNOT_OPEN_LOCATOR_FILE, file_name);
  std::vector<std::pair<std::string, std::string>> pairs;
  int32_t bad_line = 0;
  const int32_t status = le::read_locator_lines(file, pairs, bad_line);
  fclose(file);
  if (status != 0)
    return le::trace_failed_check(LABEL, __LINE__, "strchr(line, '=')", status,
                                  std::to_string(bad_line).c_str());
  auto **array =
      static_cast<LE_PROPERTY **>(calloc(pairs.empty() ? 1 : pairs.size(), sizeof(LE_PROPERTY *)));
  if (array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties", -12);
  for (size_t i = 0; i < pairs.size(); ++i) {
    int32_t made = LE_property_create(instance, &array[i]);
    if (made == 0)
      made = LE_property_set_property(array[i], pairs[i].first.c_str());
    if (made == 0)
      made = LE_property_set_value(array[i], pairs[i].second.c_str());
    if (made != 0) {
      LE_free_property(static_cast<int32_t>(pairs.size()), array);
      return made;
    }
  }
  *out_count = static_cast<int32_t>(pairs.size());
  *out_properties = array;
  return 0;
}
