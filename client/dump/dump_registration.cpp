// Dump of table registrations.
#include "dump/dump_lines.h"
#include "vlm_reginfo.h"

#include <string>

namespace
{

using vlm::dump::Lines;

constexpr int32_t rowid_kind_mask = 3;

std::string dependent_objects(const VL_REGINFO &registration)
{
  const bool layer = (registration.flags & VL_REG_LAYER) != 0;
  const bool multiversion = (registration.flags & VL_REG_MULTIVERSION) != 0;
  if (!layer && !multiversion)
    return "None";
  std::string text = layer ? "Layer" : "";
  if (multiversion) {
    if (layer)
      text += ", ";
    if (registration.flags & VL_REG_INTERIOR_EDITS)
      text += "Interior Editable ";
    text += "Multiversion Table";
    if (registration.imv_view_name[0] != '\0')
      text += ", IMV View";
  }
  return text;
}

void list_registration(const Lines &out, const VL_REGINFO &registration)
{
  out.quoted("DataBaseName:", registration.database);
  out.quoted("Owner:", registration.owner);
  out.quoted("TableName:", registration.table_name);
  out.number("Registration ID:", registration.reg_id);
  out.quoted("RowIdColumn:", registration.rowid_column);
  const int32_t rowid_kind = registration.flags & rowid_kind_mask;
  if (rowid_kind == VL_REG_ROWID_SYSTEM || rowid_kind == VL_REG_ROWID_USER) {
    out.text("RowIdType:",
             rowid_kind == VL_REG_ROWID_SYSTEM ? "VLM Maintained " : "User Maintained ");
    out.text("Row Lock:", (registration.flags & VL_REG_ROW_LOCKS) ? "Enable " : "Not Enable ");
    out.number("Minimum_ID:", registration.minimum_id);
  }
  out.text("Dependent_Obj:", dependent_objects(registration).c_str());
  if ((registration.flags & VL_REG_MULTIVERSION) && registration.imv_view_name[0] != '\0')
    out.quoted("IMVViewName:", registration.imv_view_name);
  out.time("RegistrationDate:", registration.registration_date);
  char privileges[VLS_DECODE_SIZE];
  out.text("Privileges:", VLS_decode_privileges(registration.privileges, privileges));
  out.quoted("ConfigKeyword:", registration.config_keyword);
  out.text("Description:", registration.description);
}

} // namespace

extern "C" void VL_list_registration_list(FILE *stream, const VL_REGINFO *registrations,
                                          int32_t count, const char *prefix)
{
  vlm::dump::list_separated(Lines(stream, prefix, 18), registrations, count, list_registration);
}
