// API trace formatters of log files, locators, states, versions and
// metadata.
#include "trace/trace_lines.h"
#include "vlm_compressed_feature.h"
#include "vlm_system.h"
#include "vlm_trace_admin.h"

#include <ctime>

namespace
{

using namespace vlm::trace;

constexpr int field = 24;
constexpr int nested = 28;

struct tm broken_down(uint32_t seconds)
{
  struct tm local {
  };
  VLS_localtime(static_cast<time_t>(seconds), &local);
  return local;
}

// Second, hour, day, month (0-11) and year less 1900; zeros for no time.
void time_group(uint32_t seconds, bool zero_is_none)
{
  struct tm t {
  };
  if (!(zero_is_none && seconds == 0))
    t = broken_down(seconds);
  line(nested, "sec:          %d", t.tm_sec);
  line(nested, "hour:         %d", t.tm_hour);
  line(nested, "day:          %d", t.tm_mday);
  line(nested, "month:        %d", t.tm_mon);
  line(nested, "year:         %d", t.tm_year);
}

// The second value of a varLONG lineage block (its byte count, then the
// state ids); 0 without a block or without ids.
int32_t parent_of(const VL_STATEINFO &state)
{
  if (state.lineage == nullptr)
    return 0;
  int32_t bytes = 0;
  const unsigned char *ids = VLS_decode_varLONG(state.lineage, &bytes);
  if (bytes <= 0 || state.lineage_length <= 0)
    return 0;
  int32_t first = 0;
  VLS_decode_varLONG(ids, &first);
  return first;
}

} // namespace

extern "C" {

void VLS_apitrace_logfile(const char *name, const VL_LOGINFO *l, int32_t flags)
{
  if (!record_form("VL_LOGFILE", name, l, flags))
    return;
  line(field, "logfile_name:         %.*s", width(l->logfile_name), l->logfile_name);
  line(field, "table_name:           %.*s", width(l->table_name), l->table_name);
  line(field, "spatial_column:       %.*s", width(l->spatial_column), l->spatial_column);
  line(field, "registration_id:      %d", l->registration_id);
  line(field, "logfile_id:           %d", l->logfile_id);
  line(field, "flags:                %d", l->flags);
  line(field, "session_tag:          %d", static_cast<int32_t>(l->session_tag));
}

void VLS_apitrace_locatorinfo(const char *name, const VL_LOCATORINFO *l, int32_t flags)
{
  if (!record_form("VL_LOCATORINFO", name, l, flags))
    return;
  line(field, "locator_id:             %d", l->locator_id);
  line(field, "name:           %.*s", width(l->name), l->name);
  line(field, "owner:          %.*s", width(l->owner), l->owner);
  line(field, "type:           %d", l->type);
  line(field, "category:       %.*s", width(l->category), l->category);
  if (l->description[0] != '\0')
    line(field, "description:             %.*s", width(l->description), l->description);
  line(field, "num_properties:              %d", l->num_properties);
  for (int32_t i = 0; i < l->num_properties; ++i) {
    line(field, "properties:                 %s",
         l->property_names != nullptr ? text_of(l->property_names[i]) : "");
    line(field, "values:                 %s",
         l->property_values != nullptr ? text_of(l->property_values[i]) : "");
  }
}

void VLS_apitrace_stateinfo(const char *name, const VL_STATEINFO *s, int32_t flags)
{
  if (!record_form("VL_STATEINFO", name, s, flags))
    return;
  line(field, "closing_time:   ");
  time_group(s->closing_time, true);
  line(field, "creation_time:    ");
  time_group(s->creation_time, false);
  line(field, "id:               %d", s->id);
  line(field, "owner:            %.*s", width(s->owner), s->owner);
  line(field, "parent_id:        %d", parent_of(*s));
}

void VLS_apitrace_version_info(const char *name, const VL_VERSIONINFO *v, int32_t flags)
{
  if (!record_form("VL_VERSIONINFO", name, v, flags))
    return;
  line(field, "name:           %.*s", width(v->name), v->name);
  line(field, "owner:          %.*s", width(v->owner), v->owner);
  line(field, "version_id:     %d", v->version_id);
  line(field, "description:    %.*s", width(v->description), v->description);
  line(field, "state_id:       %d", v->state_id);
  line(field, "parent name:    %.*s", width(v->parent_name), v->parent_name);
  line(field, "parent owner:   %.*s", width(v->parent_owner), v->parent_owner);
  line(field, "parent_version_id:%d", v->parent_version_id);
  line(field, "creation_time:    ");
  time_group(v->creation_time, false);
}

void VLS_apitrace_metadatainfo(const char *name, const VL_METADATAINFO *m, int32_t flags)
{
  if (!record_form("VL_METADATAINFO", name, m, flags))
    return;
  line(field, "record_id:             %d", m->record_id);
  line(field, "object_name:           %.*s", width(m->object_name), m->object_name);
  line(field, "object_owner:          %.*s", width(m->object_owner), m->object_owner);
  line(field, "object_type:           %d", m->object_type);
  line(field, "class_name:             %.*s", width(m->class_name), m->class_name);
  line(field, "property:              %.*s", width(m->property), m->property);
  line(field, "value:                 %.*s", width(m->value), m->value);
  line(field, "description:           %.*s", width(m->description), m->description);
  const struct tm date = broken_down(m->date_modified);
  line(field, "date:    ");
  line(field, "sec:                   %d", date.tm_sec);
  line(field, "hour:                  %d", date.tm_hour);
  line(field, "day:                   %d", date.tm_mday);
}

} // extern "C"
