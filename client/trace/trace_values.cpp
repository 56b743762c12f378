// API trace formatters of plain values and handles.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_trace.h"
#include "vlm_trace_values.h"

namespace
{

using namespace vlm::trace;

// The one-line value form: label, type word, name and the value text. The
// value is read only for a value line: an address line or a NULL line
// leaves what it points at alone (an output's storage may be too short or
// not yet written).
template <typename Read>
void value_line(const char *type, const char *name, const void *value, int32_t flags,
                const char *format, Read read)
{
  if (!short_form(type, name, value, flags))
    return;
  put("%-23s %s %s ", direction_label(flags), type, text_of(name));
  put(format, read());
  put("\n");
}

void header_only(const char *type, const char *name, const void *value, int32_t flags)
{
  if (short_form(type, name, value, flags))
    header(type, name, flags);
}

} // namespace

extern "C" {

void VLS_apitrace_null(const char *name, const char *type, int32_t flags)
{
  short_form(text_of(type), name, nullptr, flags);
}

void VLS_apitrace_opaque(const char *name, const char *type, const void *value, int32_t flags)
{
  int32_t shown = flags;
  if ((flags & input_value) != 0)
    shown = input_address;
  else if ((flags & output_value) != 0)
    shown = output_address;
  if (value == nullptr)
    short_form(text_of(type), name, nullptr, shown);
  else
    address_line(text_of(type), name, value, shown);
}

void VLS_apitrace_bool(const char *name, const int32_t *value, int32_t flags)
{
  value_line("BOOL", name, value, flags, "%s", [&] { return boolean_word(*value); });
}

void VLS_apitrace_short(const char *name, const int16_t *value, int32_t flags)
{
  value_line("SHORT", name, value, flags, "%d", [&] { return *value; });
}

void VLS_apitrace_long(const char *name, const int32_t *value, int32_t flags)
{
  value_line("LONG", name, value, flags, "%d", [&] { return *value; });
}

void VLS_apitrace_log(const char *name, const int32_t *value, int32_t flags)
{
  value_line("VL_LOG", name, value, flags, "%d", [&] { return *value; });
}

void VLS_apitrace_ulong(const char *name, const uint32_t *value, int32_t flags)
{
  value_line("ULONG", name, value, flags, "%u", [&] { return *value; });
}

void VLS_apitrace_int64(const char *name, const int64_t *value, int32_t flags)
{
  value_line("VL_INT64", name, value, flags, "%lld",
             [&] { return static_cast<long long>(*value); });
}

void VLS_apitrace_float(const char *name, const float *value, int32_t flags)
{
  value_line("FLOAT", name, value, flags, "%.5f", [&] { return static_cast<double>(*value); });
}

void VLS_apitrace_lfloat(const char *name, const double *value, int32_t flags)
{
  value_line("LFLOAT", name, value, flags, "%.5f", [&] { return *value; });
}

void VLS_apitrace_string(const char *name, const char *value, int32_t flags)
{
  value_line("STRING", name, value, flags, "'%s'", [&] { return text_of(value); });
}

void VLS_apitrace_password(const char *name, const char *value, int32_t flags)
{
  value_line("STRING", name, value, flags, "%s", [&] { return "'********'"; });
}

void VLS_apitrace_uuid(const char *name, const char *value, int32_t flags)
{
  value_line("UUID", name, value, flags, "'%s'", [&] { return text_of(value); });
}

void VLS_apitrace_build_mode(const char *name, const int32_t *value, int32_t flags)
{
  value_line("VL_BUILD_MODE", name, value, flags, "%s", [&] { return build_mode_name(*value); });
}

void VLS_apitrace_rotation_type(const char *name, const int32_t *value, int32_t flags)
{
  value_line("VL_ROTATION_TYPE", name, value, flags, "%s",
             [&] { return rotation_type_name(*value); });
}

void VLS_apitrace_cad(const char *name, const struct VL_CAD *value, int32_t flags)
{
  header_only("VL_CAD", name, value, flags);
}

void VLS_apitrace_file(const char *name, const FILE *value, int32_t flags)
{
  header_only("FILE", name, value, flags);
}

void VLS_apitrace_func(const char *name, const void *value, int32_t flags)
{
  header_only("FUNCTION", name, value, flags);
}

void VLS_apitrace_void(const char *name, const void *value, int32_t flags)
{
  header_only("VOID", name, value, flags);
}

void VLS_apitrace_nstring(const char *name, const uint16_t *value, int32_t flags)
{
  short_form("STRING", name, value, flags);
}

void VLS_apitrace_nclob_info(const char *name, const void *value, int32_t flags)
{
  short_form("VL_NCLOB_INFO", name, value, flags);
}

} // extern "C"
