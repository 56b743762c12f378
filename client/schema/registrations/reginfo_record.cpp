// The registration record: its life, its fields and its flags.
#include "records/text_fields.h"
#include "vlm_registration_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

constexpr VL_ERROR_CODE no_rowids_kept = -169;
constexpr VL_ERROR_CODE not_multiversion = -178;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE invalid_application = -501;
constexpr int32_t user_application = 1;
constexpr int32_t restricted_application = 1001;

// The record checks every accessor makes first.
VL_ERROR_CODE usable(const VL_REGINFO *registration)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_registration_info_ok(registration);
}

template <typename Value> VL_ERROR_CODE get(const VL_REGINFO *registration, Value *out, Value value)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (out == nullptr)
    return invalid_pointer;
  *out = value;
  return 0;
}

template <size_t N>
VL_ERROR_CODE get_text(const VL_REGINFO *registration, char *out, const char (&field)[N])
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (out == nullptr)
    return invalid_pointer;
  text_fields::copy_out(out, field);
  return 0;
}

bool blank(const char *text)
{
  return text[std::strspn(text, " ")] == '\0';
}

// Stores `text` of at most N - 1 characters; `clear_blank` empties the
// field for an empty or blank text, else such a text is refused.
template <size_t N>
VL_ERROR_CODE set_text(VL_REGINFO *registration, char (&field)[N], const char *text,
                       bool clear_blank, bool refuse_blank)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (text == nullptr)
    return invalid_pointer;
  if (std::strlen(text) > N - 1 || (refuse_blank && blank(text)))
    return invalid_value;
  std::memset(field, 0, N);
  if (!(clear_blank && blank(text)))
    std::memcpy(field, text, std::strlen(text));
  return 0;
}

VL_ERROR_CODE set_flag(VL_REGINFO *registration, int32_t bit, int32_t on)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  registration->flags = on != 0 ? (registration->flags | bit) : (registration->flags & ~bit);
  return 0;
}

int32_t flag(const VL_REGINFO *registration, int32_t bit)
{
  return VLS_registration_info_ok(registration) == 0 ? (registration->flags & bit) : 0;
}

bool system_rowids(const VL_REGINFO *registration)
{
  return (registration->flags & VL_REG_SYSTEM_ROWID) != 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_registration_info_ok(const VL_REGINFO *registration)
{
  return registration != nullptr && std::memcmp(registration->tag, "ReG", 4) == 0 ? 0 : -189;
}

extern "C" VL_ERROR_CODE VLS_initialize_reginfo(VL_REGINFO *registration)
{
  registration->minimum_id = 1;
  std::memcpy(registration->tag, "ReG", 4);
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_create_API(VL_REGINFO **registration)
{
  if (registration == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  auto *record = static_cast<VL_REGINFO *>(std::calloc(1, sizeof(VL_REGINFO)));
  if (record == nullptr)
    return -12;
  VLS_initialize_reginfo(record);
  *registration = record;
  return 0;
}

extern "C" void VL_reginfo_free_API(VL_REGINFO *registration)
{
  // Only a live record: a freed one, or one never made, is not ours to free.
  if (VLS_registration_info_ok(registration) != 0)
    return;
  std::memcpy(registration->tag, "gEr", 4);
  std::free(registration);
}

extern "C" VL_ERROR_CODE VL_reginfo_duplicate_API(const VL_REGINFO *src_reginfo,
                                                  VL_REGINFO *tgt_reginfo)
{
  if (const VL_ERROR_CODE status = usable(src_reginfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_registration_info_ok(tgt_reginfo); status != 0)
    return status;
  std::memmove(tgt_reginfo, src_reginfo, sizeof(VL_REGINFO));
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_get_access_API(const VL_REGINFO *registration,
                                                   int32_t *privileges)
{
  return get(registration, privileges, registration ? registration->privileges : 0);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_id_API(const VL_REGINFO *registration, int32_t *reg_id)
{
  return get(registration, reg_id, registration ? registration->reg_id : 0);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_creation_keyword_API(const VL_REGINFO *registration,
                                                             char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return get_text(registration, config_keyword, registration->config_keyword);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_description_API(const VL_REGINFO *registration,
                                                        char *description)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return get_text(registration, description, registration->description);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_mv_view_name_API(const VL_REGINFO *registration,
                                                         char *mv_view_name)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return get_text(registration, mv_view_name, registration->imv_view_name);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_minimum_id_API(const VL_REGINFO *registration,
                                                       uint32_t *minimum_id)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return get(registration, minimum_id, system_rowids(registration) ? registration->minimum_id : 0u);
}

extern "C" VL_ERROR_CODE VL_reginfo_get_reg_date_API(const VL_REGINFO *registration,
                                                     struct tm *reg_date)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (reg_date == nullptr)
    return invalid_pointer;
  const time_t when = static_cast<time_t>(registration->registration_date);
  localtime_r(&when, reg_date);
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_get_rowid_allocation_API(const VL_REGINFO *registration,
                                                             int32_t *method)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (method == nullptr)
    return invalid_pointer;
  if (!system_rowids(registration))
    return no_rowids_kept;
  *method = (registration->flags & VL_REG_SINGLE_ROWID) != 0 ? 1 : 2;
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_get_rowid_column_API(const VL_REGINFO *registration,
                                                         char *rowid_column, int32_t *type)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (rowid_column == nullptr || type == nullptr)
    return invalid_pointer;
  if ((registration->flags & VL_REG_HAS_ROWID) == 0) {
    *type = VL_REG_ROWID_NONE;
    rowid_column[0] = '\0';
    return 0;
  }
  *type = system_rowids(registration) ? VL_REG_ROWID_SYSTEM : VL_REG_ROWID_USER;
  text_fields::copy_out(rowid_column, registration->rowid_column);
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_get_table_name_API(const VL_REGINFO *registration,
                                                       char *table_name)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (table_name == nullptr)
    return invalid_pointer;
  char database[33], owner[33], table[161];
  text_fields::copy_out(database, registration->database);
  text_fields::copy_out(owner, registration->owner);
  text_fields::copy_out(table, registration->table_name);
  // 32 + 1 + 32 + 1 + 160 characters at most, within the 227 of the buffer.
  if (database[0] != '\0')
    std::snprintf(table_name, 227, database[0] == ' ' ? "%s:%s.%s" : "%s.%s.%s", database, owner,
                  table);
  else if (owner[0] != ' ')
    std::snprintf(table_name, 227, "%s.%s", owner, table);
  else
    std::snprintf(table_name, 227, "%s", table);
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_get_application_id(const VL_REGINFO *registration,
                                                       int32_t *app_id, int32_t *flag1,
                                                       int32_t *flag2)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (app_id == nullptr || flag1 == nullptr || flag2 == nullptr)
    return invalid_pointer;
  *flag1 = (registration->flags & VL_REG_APPLICATION_1) != 0 ? 1 : 0;
  *flag2 = (registration->flags & VL_REG_APPLICATION_2) != 0 ? 1 : 0;
  *app_id = *flag1 == 0 && *flag2 == 0 ? user_application : restricted_application;
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_set_application_id(VL_REGINFO *registration, int32_t app_id,
                                                       int32_t flag1, int32_t flag2)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (app_id != user_application && app_id != restricted_application)
    return invalid_application;
  registration->flags &= ~(VL_REG_APPLICATION_1 | VL_REG_APPLICATION_2);
  if (app_id == restricted_application) {
    if (flag1 != 0)
      registration->flags |= VL_REG_APPLICATION_1;
    if (flag2 != 0)
      registration->flags |= VL_REG_APPLICATION_2;
  }
  return 0;
}

#define REGINFO_FLAG_TEST(NAME, BIT)                                                               \
  extern "C" int32_t VL_reginfo_##NAME##_API(const VL_REGINFO *registration)                       \
  {                                                                                                \
    return flag(registration, BIT);                                                                \
  }
REGINFO_FLAG_TEST(has_layer, VL_REG_LAYER)
REGINFO_FLAG_TEST(is_hidden, VL_REG_HIDDEN)
REGINFO_FLAG_TEST(is_multiversion, VL_REG_MULTIVERSION)
REGINFO_FLAG_TEST(allow_rowlocks, VL_REG_ROW_LOCKS)
REGINFO_FLAG_TEST(is_view, VL_REG_VIEW)
REGINFO_FLAG_TEST(has_locator, VL_REG_LOCATOR)
REGINFO_FLAG_TEST(has_xml, VL_REG_XML)
REGINFO_FLAG_TEST(has_raster, VL_REG_RASTER)
REGINFO_FLAG_TEST(allows_interioredits, VL_REG_INTERIOR_EDITS)

#define REGINFO_FLAG_SET(NAME, BIT)                                                                \
  extern "C" VL_ERROR_CODE VL_reginfo_set_##NAME##_API(VL_REGINFO *registration, int32_t on)       \
  {                                                                                                \
    return set_flag(registration, BIT, on);                                                        \
  }
REGINFO_FLAG_SET(hidden, VL_REG_HIDDEN)
REGINFO_FLAG_SET(multiversion, VL_REG_MULTIVERSION)
REGINFO_FLAG_SET(rowlocks, VL_REG_ROW_LOCKS)
REGINFO_FLAG_SET(view, VL_REG_VIEW)
REGINFO_FLAG_SET(locator, VL_REG_LOCATOR)

extern "C" VL_ERROR_CODE VL_reginfo_set_interioredits_API(VL_REGINFO *registration,
                                                          int32_t interioredits_ok)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if ((registration->flags & VL_REG_MULTIVERSION) == 0)
    return not_multiversion;
  return set_flag(registration, VL_REG_INTERIOR_EDITS, interioredits_ok);
}

extern "C" VL_ERROR_CODE VL_reginfo_set_creation_keyword_API(VL_REGINFO *registration,
                                                             const char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return set_text(registration, registration->config_keyword, config_keyword, true, false);
}

extern "C" VL_ERROR_CODE VL_reginfo_set_description_API(VL_REGINFO *registration,
                                                        const char *description)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return set_text(registration, registration->description, description, false, false);
}

extern "C" VL_ERROR_CODE VL_reginfo_set_table_name_API(VL_REGINFO *registration,
                                                       const char *table_name)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  return set_text(registration, registration->table_name, table_name, false, true);
}

extern "C" VL_ERROR_CODE VL_reginfo_set_minimum_id_API(VL_REGINFO *registration,
                                                       uint32_t minimum_id)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (minimum_id == 0)
    return invalid_value;
  registration->minimum_id = minimum_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_reginfo_set_rowid_allocation_API(VL_REGINFO *registration,
                                                             int32_t method)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (method != 1 && method != 2)
    return invalid_value;
  if (!system_rowids(registration))
    return no_rowids_kept;
  return set_flag(registration, VL_REG_SINGLE_ROWID, method == 1);
}

extern "C" VL_ERROR_CODE VL_reginfo_set_rowid_column_API(VL_REGINFO *registration,
                                                         const char *rowid_column, int32_t type)
{
  if (const VL_ERROR_CODE status = usable(registration); status != 0)
    return status;
  if (type < VL_REG_ROWID_SYSTEM || type > VL_REG_ROWID_NONE)
    return invalid_value;
  if (type == VL_REG_ROWID_NONE) {
    registration->flags &= ~(VL_REG_HAS_ROWID | VL_REG_SYSTEM_ROWID);
    std::memset(registration->rowid_column, 0, sizeof registration->rowid_column);
    return 0;
  }
  if (const VL_ERROR_CODE status =
          set_text(registration, registration->rowid_column, rowid_column, false, true);
      status != 0)
    return status;
  registration->flags |= VL_REG_HAS_ROWID;
  if (type == VL_REG_ROWID_SYSTEM)
    registration->flags |= VL_REG_SYSTEM_ROWID;
  else
    registration->flags &= ~VL_REG_SYSTEM_ROWID;
  return 0;
}
