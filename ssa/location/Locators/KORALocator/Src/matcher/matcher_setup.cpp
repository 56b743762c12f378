// Setting a matcher up and closing it, and the description of its
// candidate fields.
#include "Src/korageo_library.h"

#include "korageo_matcher.h"
#include "le_instance.h"
#include "le_shape.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/Matcher";

void copy_file_name(char *target, const char *name)
{
  std::strncpy(target, name != nullptr ? name : "", 31);
  target[31] = '\0';
}

int32_t set_up(Matcher *m, const char *match_rule_file, const char *stan_file,
               const char *search_path)
{
  m->Key = static_cast<MKey *>(std::calloc(1, sizeof(MKey)));
  if (m->Key == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "self->MKey", -12);
  LE_get_master_lock();
  int32_t status = MKey_init(m->KoraLib, m->Key, stan_file);
  if (status == 0)
    status = Stan_init(m->KoraLib, &m->StanHandle, m->Key, stan_file);
  LE_release_master_lock();
  if (status != 0)
    return status;
  if (KORA_mtInit(&m->mt, m->Key->mk) != KORA_OK)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mtInit", -12);
  if (KORA_mtLoad(m->mt, match_rule_file, m->Key->Name, 0, &m->rules) != KORA_OK)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mtLoad", LE_MT_LOAD_FAILED,
                                       match_rule_file);
  m->MFields = NewMFieldList();
  if (m->MFields == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "self->MFields", -12);
  status = MFieldList_read_match_rules(m->MFields, match_rule_file, search_path, &m->MaxCandScore);
  if (status != 0)
    return status;
  status = LE_coordref_create(m->LeInstance, &m->Coordref);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "LE_coordref_create", status);
  int32_t shape_type = 0;
  int32_t has_z = 0;
  int32_t has_measure = 0;
  status =
      m->ACG->vtbl->get_shape_parameters(m->ACG, &shape_type, m->Coordref, &has_z, &has_measure);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "get_shape_parameters", status);
  int32_t fields = 0;
  if (MKey_get_num_vars(m->Key, &fields) != 0)
    return korageo::trace_failed_check(LABEL, __LINE__, "MKey_get_num_vars", -1);
  std::size_t size = 1;
  for (int32_t i = 0; i < fields; ++i) {
    char name[KORA_MAX_NAME + 1];
    int32_t length = 0;
    if (MKey_get_var_info(m->Key, i, name, &length) == 0)
      size += static_cast<std::size_t>(length) + 3;
  }
  m->StanAddrBuf = static_cast<char *>(std::calloc(size, 1));
  if (m->StanAddrBuf == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "self->StanAddrBuf", -12);
  int16_t length = 0;
  status = m->ACG->vtbl->return_candidate_len(m->ACG, m->IsIntersection, &length);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "return_candidate_len", status);
  m->Candidates = NewCandidateList();
  if (m->Candidates == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "self->Candidates", -1);
  status = Candidate_create(&m->TieCand, length);
  if (status != 0)
    return korageo::trace_failed_check(LABEL, __LINE__, "self->TieCand", status);
  return 0;
}

} // namespace

extern "C" {

int32_t Matcher_init(Matcher *matcher, LE_INSTANCE *instance, KORA_LIB *library,
                     const char *match_rule_file, const char *stan_file, const char *search_path,
                     IACG *generator, int32_t intersection)
{
  if (matcher == nullptr || generator == nullptr || match_rule_file == nullptr ||
      stan_file == nullptr)
    return -65;
  matcher->KoraLib = library;
  matcher->LeInstance = instance;
  matcher->IsIntersection = intersection;
  copy_file_name(matcher->FilenameMAT, match_rule_file);
  copy_file_name(matcher->FilenameSTN, stan_file);
  matcher->ACG = generator;
  // Rule-file numbers are read under a locale object of their own: the
  // process's numeric locale is not switched.
  const int32_t status = set_up(matcher, match_rule_file, stan_file, search_path);
  if (status != 0)
    Matcher_close(matcher);
  return status;
}

int32_t Matcher_close(Matcher *matcher)
{
  if (matcher == nullptr)
    return -65;
  Stan_close(&matcher->StanHandle);
  Matcher_reset_match_case(matcher);
  if (matcher->rules != nullptr)
    KORA_mtFreeRules(&matcher->rules);
  if (matcher->mt != nullptr)
    KORA_mtClose(matcher->mt);
  matcher->mt = nullptr;
  if (matcher->Key != nullptr) {
    MKey_close(matcher->Key, 1);
    std::free(matcher->Key);
    matcher->Key = nullptr;
  }
  ListDelete(matcher->MFields);
  matcher->MFields = nullptr;
  ListDelete(matcher->Candidates);
  matcher->Candidates = nullptr;
  if (matcher->Coordref != nullptr)
    LE_coordref_free(matcher->Coordref);
  matcher->Coordref = nullptr;
  Candidate_free(matcher->TieCand);
  matcher->TieCand = nullptr;
  std::free(matcher->StanAddrBuf);
  matcher->StanAddrBuf = nullptr;
  return 0;
}

int32_t Matcher_reset_match_case(Matcher *matcher)
{
  if (matcher == nullptr)
    return -65;
  if (matcher->result != nullptr)
    KORA_mtEndMatch(matcher->mt, &matcher->result);
  if (matcher->list != nullptr)
    KORA_mtFreeCands(matcher->mt, &matcher->list);
  return 0;
}

int32_t Matcher_get_num_cand_fields(Matcher *matcher, int32_t *count)
{
  if (matcher == nullptr || matcher->MFields == nullptr || count == nullptr)
    return -1;
  *count = ListGetCount(matcher->MFields);
  return 0;
}

int32_t Matcher_describe_cand_field(Matcher *matcher, int32_t index, VL_COLUMN_DEF *column)
{
  if (matcher == nullptr || matcher->MFields == nullptr || column == nullptr)
    return -65;
  const auto *field = static_cast<const MField *>(ListGet(matcher->MFields, index));
  if (field == nullptr)
    return -1;
  std::memset(column, 0, sizeof *column);
  std::memcpy(column->column_name, field->Name,
              strnlen(field->Name, sizeof column->column_name - 1));
  column->vlm_type = 5;
  column->size = field->Length;
  column->nulls_allowed = 1;
  column->row_id_type = 3;
  return 0;
}

int32_t Matcher_get_field_value(Matcher *matcher, int32_t candidate, int32_t field, char *buffer)
{
  if (matcher == nullptr || matcher->Candidates == nullptr || matcher->MFields == nullptr ||
      buffer == nullptr)
    return -65;
  const auto *holder = static_cast<const Candidate *>(ListGet(matcher->Candidates, candidate));
  const auto *definition = static_cast<const MField *>(ListGet(matcher->MFields, field));
  if (holder == nullptr || definition == nullptr)
    return -1;
  // Only what the candidate's text holds is read.
  const std::size_t text = strnlen(holder->CandBuf, static_cast<std::size_t>(holder->CandSize));
  const auto offset = static_cast<std::size_t>(definition->Offset);
  std::size_t count = 0;
  if (offset < text) {
    count = text - offset;
    if (count > static_cast<std::size_t>(definition->Length))
      count = static_cast<std::size_t>(definition->Length);
    std::memcpy(buffer, holder->CandBuf + offset, count);
  }
  buffer[count] = '\0';
  Trim(buffer);
  return 0;
}

} // extern "C"
