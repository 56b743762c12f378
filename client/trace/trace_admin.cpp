// API trace formatters of releases, errors, server and instance records and
// locks.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_connection_info.h"
#include "vlm_trace_admin.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 24;
constexpr int nested = 28;

const char *on_off(int32_t value)
{
  return value != 0 ? "ON" : "OFF";
}

const char *precision_word(int32_t precision)
{
  return precision == 32 ? "32-bit" : "64-bit";
}

} // namespace

extern "C" {

void VLS_apitrace_release(const char *name, const VL_RELEASE *r, int32_t flags)
{
  if (!record_form("VL_RELEASE", name, r, flags))
    return;
  line(field, "major:      %d", r->major);
  line(field, "minor:      %d", r->minor);
  line(field, "bug:        %d", r->bug);
  line(field, "desc:       %.*s", width(r->desc), r->desc);
  line(field, "release:    %d", r->release);
}

void VLS_apitrace_error(const char *name, const VL_ERROR *e, int32_t flags)
{
  if (!record_form("VL_ERROR", name, e, flags))
    return;
  line(field, "vlm_error:    %d", e->vlm_error);
  line(field, "ext_error:    %d", e->ext_error);
  line(field, "err_msg1:     %.*s", width(e->err_msg1), e->err_msg1);
  line(field, "err_msg2:     %.*s", width(e->err_msg2), e->err_msg2);
}

void VLS_apitrace_svrinfo(const char *name, const VL_SERVERINFO *s, int32_t flags)
{
  if (!record_form("VL_SERVERINFO", name, s, flags))
    return;
  constexpr int at = 11;
  line(at, "Max_connections :          %d", s->Max_connections);
  line(at, "Child_timeout :          %d", s->Child_timeout);
  line(at, "Min_net_block_size :          %d", s->Min_net_block_size);
  line(at, "Max_net_block_size :          %d", s->Max_net_block_size);
  line(at, "Min_net_obj_count :          %d", s->Min_net_obj_count);
  line(at, "Max_blob_size :          %d", s->Max_blob_size);
  line(at, "Max_mem_blob :          %d", s->Max_mem_blob);
  line(at, "Auto_commit_freq :          %d", s->Auto_commit_freq);
  line(at, "Max_init_feats :          %d", s->Max_init_feats);
  line(at, "Max_distinct :          %d", s->Max_distinct);
  line(at, "Stream_pool_size :          %d", s->Stream_pool_size);
  line(at, "ShPts_buf_size :          %d", s->ShPts_buf_size);
  line(at, "Attr_buf_size :          %d", s->Attr_buf_size);
  line(at, "Raster_buf_size :          %d", s->Raster_buf_size);
  line(at, "Max_array_size :          %d", s->Max_array_size);
  line(at, "Max_array_bytes :          %d", s->Max_array_bytes);
  line(at, "Max_time_diff :          %d", s->Max_time_diff);
  line(at, "Status :          %d", s->Status);
  line(at, "State_caching:    %s", boolean_word(s->State_caching));
  line(at, "State_autolocking:%s", boolean_word(s->State_autolocking));
  line(at, "TCP_keepalive:    %s", boolean_word(s->TCP_keepalive));
  line(at, "Instance_read_only:    %s", boolean_word(s->Instance_read_only));
  line(at, "Default_precision:     %s", precision_word(s->Default_precision));
  line(at, "Tlm_interval:     %d", s->Tlm_interval);
  line(at, "log_path :          %.*s", width(s->log_path), s->log_path);
  line(at, "tmp_path :          %.*s", width(s->tmp_path), s->tmp_path);
  line(at, "home_path :          %.*s", width(s->home_path), s->home_path);
  line(at, "Logfile_pool_size: %d", s->Logfile_pool_size);
  line(at, "Min_standalone_logs: %d", s->Min_standalone_logs);
  line(at, "Max_standalone_logs: %d", s->Max_standalone_logs);
  line(at, "Allow_session_logfile:    %s", boolean_word(s->Allow_session_logfile));
  line(at, "Hold_log_pool_tables:    %s", boolean_word(s->Hold_log_pool_tables));
  line(at, "State_autolocking:    %s", boolean_word(s->State_autolocking));
  line(at, "client_count: %d", s->client_count);
  line(at, "dbms_id: %d", s->dbms_id);
  line(at, "dbms_properties: %d", s->dbms_properties);
  line(at, "LargeIdBlock: %d", s->LargeIdBlock);
  line(at, "SmallIdBlock: %d", s->SmallIdBlock);
  line(at, "Procstats: %d", s->Procstats);
  line(at, "Precision10:    %s", boolean_word(s->Precision10));
  line(at, "Detect8XNullShape:    %s", boolean_word(s->Detect8XNullShape));
  line(at, "DisableAutoReg:    %s", boolean_word(s->DisableAutoReg));
  line(at, "DisableDC:    %s", boolean_word(s->DisableDC));
  line(at, "Layer_autolocking:%s", boolean_word(s->Layer_autolocking));
}

void VLS_apitrace_instance_config(const char *name, const VL_INSTANCE_CONFIG *c, int32_t flags)
{
  if (!record_form("VL_INSTANCE_CONFIG", name, c, flags))
    return;
  line(field, "max_connections:         %d", c->max_connections);
  line(field, "max_locks:               %d", c->max_locks);
  line(field, "child_timeout:           %d", c->child_timeout);
  line(field, "min_net_block_size:      %d", c->min_net_block_size);
  line(field, "max_net_block_size:      %d", c->max_net_block_size);
  line(field, "min_net_obj_count:       %d", c->min_net_obj_count);
  line(field, "max_mem_dissolve:        %d", c->max_mem_dissolve);
  line(field, "max_blob_size:           %d", c->max_blob_size);
  line(field, "max_mem_blob:            %d", c->max_mem_blob);
  line(field, "auto_commit_freq:        %d", c->auto_commit_freq);
  line(field, "max_init_feats:          %d", c->max_init_feats);
  line(field, "max_distinct:            %d", c->max_distinct);
  line(field, "max_streams:             %d", c->max_streams);
  line(field, "max_layers:              %d", c->max_layers);
  line(field, "max_registrations:       %d", c->max_registrations);
  line(field, "shape_point_buf_size:    %d", c->shape_point_buf_size);
  line(field, "attribute_buf_size:      %d", c->attribute_buf_size);
  line(field, "blob_buf_size:           %d", c->blob_buf_size);
  line(field, "max_array_size:          %d", c->max_array_size);
  line(field, "max_array_bytes:         %d", c->max_array_bytes);
  line(field, "max_time_diff:           %d", c->max_time_diff);
  line(field, "home_path:               %.*s", width(c->home_path), c->home_path);
  line(field, "log_path:                %.*s", width(c->log_path), c->log_path);
  line(field, "tmp_path:                %.*s", width(c->tmp_path), c->tmp_path);
  line(field, "dbms_id:                 %d", c->dbms_id);
  line(field, "client_count:            %d", c->client_count);
  line(field, "state_caching:           %s", on_off(c->state_caching));
  line(field, "tcp_keepalive:           %s", on_off(c->tcp_keepalive));
  line(field, "instance_read_only:      %s", c->instance_read_only != 0 ? "YES" : "NO");
  line(field, "default_precision :      %s", precision_word(c->default_precision));
  line(field, "state_autolocking:       %s", on_off(c->state_autolocking));
}

void VLS_apitrace_instance_stats(const char *name, const VL_INSTANCE_STATS *s, int32_t flags)
{
  if (!record_form("VL_INSTANCE_STATS", name, s, flags))
    return;
  line(field, "pid:           %d", s->pid);
  line(field, "rcount:        %d", s->rcount);
  line(field, "wcount:        %d", s->wcount);
  line(field, "opcount:       %d", s->opcount);
  line(field, "numlocks:      %d", s->numlocks);
  line(field, "fb_partial:    %d", s->fb_partial);
  line(field, "fb_count:      %d", s->fb_count);
  line(field, "fb_kbytes:     %d", s->fb_kbytes);
}

void VLS_apitrace_instance_status(const char *name, const VL_INSTANCE_STATUS *s, int32_t flags)
{
  if (!record_form("VL_INSTANCE_STATUS", name, s, flags))
    return;
  line(field, "connections:    %d", s->connections);
  line(field, "system_mode:    %s", instance_system_mode_name(s->system_mode));
}

void VLS_apitrace_instance_user(const char *name, const VL_INSTANCE_USER *u, int32_t flags)
{
  if (!record_form("VL_INSTANCE_USER", name, u, flags))
    return;
  line(field, "svrpid:        %d", u->svrpid);
  line(field, "cstime:        %d", u->cstime);
  line(field, "xdr_needed:    %s", boolean_word(u->xdr_needed));
  line(field, "sysname:       %.*s", width(u->sysname), u->sysname);
  line(field, "nodename:      %.*s", width(u->nodename), u->nodename);
  line(field, "username:      %.*s", width(u->username), u->username);
}

void VLS_apitrace_instance_lock(const char *name, const VL_INSTANCE_LOCK *l, int32_t flags)
{
  if (!record_form("VL_INSTANCE_LOCK", name, l, flags))
    return;
  line(field, "pid:          %d", l->pid);
  line(field, "layer_id:     %d", l->layer_id);
  line(field, "lock_type:    %s", instance_layer_lock_name(l->lock_type));
}

void VLS_apitrace_instance_state_lock(const char *name, const VL_INSTANCE_STATE_LOCK *l,
                                      int32_t flags)
{
  if (!record_form("VL_INSTANCE_STATE_LOCK", name, l, flags))
    return;
  line(field, "pid:          %d", l->pid);
  line(field, "state_id:    %d", l->state_id);
  line(field, "lock_type:    %s", state_lock_name(l->lock_type));
}

void VLS_apitrace_instance_table_lock(const char *name, const VL_INSTANCE_TABLE_LOCK *l,
                                      int32_t flags)
{
  if (!record_form("VL_INSTANCE_TABLE_LOCK", name, l, flags))
    return;
  line(field, "pid:          %d", l->pid);
  line(field, "registration_id:    %d", l->registration_id);
  line(field, "lock_type:    %s", table_lock_name(l->lock_type));
}

void VLS_apitrace_instance_version_lock(const char *name, const VL_INSTANCE_VERSION_LOCK *l,
                                        int32_t flags)
{
  if (!record_form("VL_INSTANCE_VERSION_LOCK", name, l, flags))
    return;
  line(field, "pid:          %d", l->pid);
  line(field, "version_id:    %d", l->version_id);
  line(field, "lock_type:    %s", version_lock_name(l->lock_type));
}

void VLS_apitrace_layer_locks(const char *name, const VL_LAYER_LOCKS *l, int32_t flags)
{
  if (!record_form("VL_LAYER_LOCKS", name, l, flags))
    return;
  line(field, "username:     %.*s", width(l->username), l->username);
  line(field, "lock_type:    %s", layer_lock_name(l->lock_type));
  line(field, "bounds:       ");
  line(nested, "minx:     %.5f", l->bounds.minx);
  line(nested, "miny:     %.5f", l->bounds.miny);
  line(nested, "maxx:     %.5f", l->bounds.maxx);
  line(nested, "maxy:     %.5f", l->bounds.maxy);
}

void VLS_apitrace_table_locks(const char *name, const VL_TABLE_LOCK *l, int32_t flags)
{
  if (!record_form("VL_TABLE_LOCK", name, l, flags))
    return;
  line(field, "username:     %.*s", width(l->username), l->username);
  line(field, "lock_type:    %s", table_lock_name(l->lock_type));
}

void VLS_apitrace_version_locks(const char *name, const VL_VERSION_LOCK *l, int32_t flags)
{
  if (!record_form("VL_VERSION_LOCK", name, l, flags))
    return;
  line(field, "username:     %.*s", width(l->username), l->username);
  line(field, "lock_type:    %s", version_lock_name(static_cast<int16_t>(l->lock_type)));
}

void VLS_apitrace_objectlockinfo(const char *name, const VL_OBJECTLOCKINFO *l, int32_t flags)
{
  if (!record_form("VL_OBJECTLOCKINFO", name, l, flags))
    return;
  const char *application = "Other";
  if (l->application == 1)
    application = "User";
  else if (l->application == 999)
    application = "Velmor Internal";
  else if (l->application == VLS_accepted_application_id())
    application = "Terrabase";
  line(field, "pid:          %d", l->pid);
  line(field, "owner:       %.*s", width(l->owner), l->owner);
  line(field, "object_id:   %d", l->object_id);
  line(field, "object_type: %d", l->object_type);
  line(field, "application: %s", application);
  line(field, "lock_type:    %s", object_lock_name(l->lock_type));
}

} // extern "C"
