// The locator's reading of a match rule file: VAR lines give the candidate
// fields, MATCH lines their key fields, interpolation roles and weights.
#include "Src/c_numbers.h"
#include "Src/korageo_library.h"
#include "Src/rule_names.h"

#include "korageo_mkey.h"
#include "le_instance.h"
#include "le_text.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/MField";

constexpr int32_t kMaxTokens = 32;
// Characters of a line the reader takes at once.
constexpr int32_t kLineLength = 511;
// The longest candidate text the matching library keeps.
constexpr int32_t kMaxCandidate = 32767;

struct FileCloser {
  void operator()(FILE *file) const
  {
    std::fclose(file);
  }
};

// Splits at blanks and tabs into at most 31 tokens, the rest of a longer
// line becoming a 32nd; the unused slots point to an empty text.
int32_t split(char *line, char **tokens)
{
  static char empty[] = "";
  int32_t count = 0;
  char *at = line;
  while (count < kMaxTokens) {
    while (*at == ' ' || *at == '\t')
      ++at;
    if (*at == '\0')
      break;
    tokens[count++] = at;
    if (count == kMaxTokens)
      break;
    while (*at != '\0' && *at != ' ' && *at != '\t')
      ++at;
    if (*at == '\0')
      break;
    *at++ = '\0';
  }
  for (int32_t i = count; i < kMaxTokens; ++i)
    tokens[i] = empty;
  return count;
}

// A VAR line: name, start, length, type letter. False for a malformed one.
bool add_var(List *list, char **tokens)
{
  const int32_t start = korageo::read_c_int(tokens[2]);
  const int32_t length = korageo::read_c_int(tokens[3]);
  if (start < 1 || length < 1 || std::strlen(tokens[4]) > 1 || start - 1 > kMaxCandidate - length)
    return false;
  auto *field = static_cast<MField *>(ListAddNew(list, sizeof(MField), 0));
  if (field == nullptr)
    return false;
  std::strncpy(field->Name, tokens[1], sizeof field->Name - 1);
  field->Offset = start - 1;
  field->Length = length;
  if (tokens[4][0] == 's' || tokens[4][0] == 'S')
    field->Flags = MFIELD_STRING;
  std::strcpy(field->MKeyField, "XX");
  return true;
}

} // namespace

extern "C" {

int32_t MFieldList_read_match_rules(List *list, const char *file, const char *search_path,
                                    int32_t *max_score)
{
  if (list == nullptr || file == nullptr)
    return -65;
  if (!korageo::is_bare_file_name(file))
    return korageo::trace_failed_check(LABEL, __LINE__, "is_bare_file_name(file)",
                                       LE_CANNOT_OPEN_MAT_FILE, file);
  std::unique_ptr<FILE, FileCloser> rules(fopen_with_search_path(file, "r", search_path));
  if (rules == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "fopen_with_search_path",
                                       LE_CANNOT_OPEN_MAT_FILE, file);
  int32_t group = 1;
  char line[kLineLength + 1];
  bool stopped = false;
  while (std::fgets(line, sizeof line, rules.get()) != nullptr) {
    line[std::strcspn(line, ";")] = '\0';
    std::size_t end = std::strlen(line);
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n'))
      line[--end] = '\0';
    char *tokens[kMaxTokens];
    const int32_t count = split(line, tokens);
    if (count == 5 && STRICMP(tokens[0], "VAR") == 0) {
      if (!add_var(list, tokens)) {
        stopped = true;
        break;
      }
    } else if (count > 0 && STRICMP(tokens[0], "MATCH") == 0) {
      if (max_score != nullptr)
        UpdateMaxScore(max_score, count, tokens);
      MFieldList_set_interpolate_fields(list, count, tokens, &group);
    }
  }
  if (stopped || std::ferror(rules.get()))
    return korageo::trace_failed_check(LABEL, __LINE__, "MFieldList_read_match_rules",
                                       LE_INVALID_MAT_FILE, file);
  return 0;
}

} // extern "C"
