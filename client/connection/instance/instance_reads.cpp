// The status, the configuration and the server configuration of an
// instance, from its listener or, for a direct-connect instance, from this
// host.
#include "connection/instance/hub_exchange.h"
#include "connection/instance/instance_target.h"
#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_serverinfo_api.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_values.h"

#include <cstring>
#include <initializer_list>

using namespace instance_admin;

namespace
{

enum class ConfigForm { current, release_83, release_801, release_30 };

int read_config_form(XDR *stream, ConfigForm form, VL_INSTANCE_CONFIG *configuration)
{
  switch (form) {
  case ConfigForm::current:
    return XDR_read_vl_instance_config(stream, configuration);
  case ConfigForm::release_83:
    return XDR_read_vl_instance_config_83(stream, configuration);
  case ConfigForm::release_801:
    return XDR_read_vl_instance_config_801(stream, configuration);
  case ConfigForm::release_30:
    break;
  }
  return XDR_read_vl_instance_config_30(stream, configuration);
}

// A direct-connect instance has no listener to ask: its folders and DBMS,
// every limit unset.
void fill_direct_config(const Target &target, VL_INSTANCE_CONFIG *c)
{
  for (int32_t *field : {&c->max_connections,
                         &c->max_locks,
                         &c->reserved1,
                         &c->reserved2,
                         &c->child_timeout,
                         &c->min_net_block_size,
                         &c->max_net_block_size,
                         &c->min_net_obj_count,
                         &c->max_blob_size,
                         &c->max_mem_blob,
                         &c->auto_commit_freq,
                         &c->max_init_feats,
                         &c->max_distinct,
                         &c->max_streams,
                         &c->reserved4,
                         &c->max_layers,
                         &c->max_registrations,
                         &c->reserved5,
                         &c->shape_point_buf_size,
                         &c->attribute_buf_size,
                         &c->blob_buf_size,
                         &c->reserved6,
                         &c->max_array_size,
                         &c->max_array_bytes,
                         &c->max_time_diff,
                         &c->reserved7,
                         &c->client_count,
                         &c->state_caching,
                         &c->instance_read_only})
    *field = -1;
  c->reserved3 = 0;
  c->max_mem_dissolve = 0;
  copy_text(c->home_path, sizeof c->home_path, home_folder());
  copy_text(c->tmp_path, sizeof c->tmp_path, temporary_folder());
  c->dbms_id = dbms_id_of(target.dbms_name);
}

// One attempt of the configuration read in `form`.
VL_ERROR_CODE read_config(const char *server, const char *instance, ConfigForm form,
                          VL_INSTANCE_CONFIG *configuration)
{
  if (server == nullptr || configuration == nullptr)
    return invalid_pointer;
  Target target;
  if (const VL_ERROR_CODE status = resolve(instance, false, &target); status != 0)
    return status;
  if (target.direct != 0) {
    fill_direct_config(target, configuration);
    return 0;
  }
  HubExchange exchange;
  if (const VL_ERROR_CODE status =
          exchange.open_with_handshake(server, target.service, VLS_HUB_CONFIGURATION);
      status != 0)
    return status;
  return read_config_form(exchange.stream(), form, configuration) == 0 ? VL_ERROR_CODE{0}
                                                                       : other_form;
}

} // namespace

extern "C" VL_ERROR_CODE VL_instance_status_API(const char *server, const char *instance,
                                                VL_INSTANCE_STATUS *status)
{
  if (status == nullptr)
    return invalid_pointer;
  Target target;
  if (const VL_ERROR_CODE parsed = resolve(instance, true, &target); parsed != 0)
    return parsed;
  if (target.direct != 0) {
    VL_RELEASE release{};
    const VL_ERROR_CODE found = S_get_release(target.dbms_name, &release);
    if (found == 0) {
      status->system_mode = VL_INSTANCE_ACCEPTING;
      status->connections = 1;
      status->release.major = release.major;
      status->release.minor = release.minor;
      status->release.bug = release.bug;
      status->release.release = release.release;
      std::memcpy(status->release.desc, release.desc, sizeof release.desc);
      status->release.desc[sizeof status->release.desc - 1] = '\0';
    }
    return found;
  }
  if (server == nullptr)
    return invalid_pointer;
  HubExchange exchange;
  if (const VL_ERROR_CODE opened =
          exchange.open_with_handshake(server, target.service, VLS_HUB_STATUS);
      opened != 0)
    return opened;
  return XDR_read_vl_instance_status_83(exchange.stream(), status) == 0 ? VL_ERROR_CODE{0}
                                                                        : other_form;
}

extern "C" VL_ERROR_CODE VL_instance_configuration_API(const char *server, const char *instance,
                                                       VL_INSTANCE_CONFIG *configuration)
{
  if (configuration == nullptr)
    return invalid_pointer;
  VL_ERROR_CODE status = other_form;
  for (const ConfigForm form : {ConfigForm::current, ConfigForm::release_83,
                                ConfigForm::release_801, ConfigForm::release_30}) {
    // Cleared before every attempt: a form that failed half-way leaves
    // nothing in the fields the next form lacks.
    std::memset(configuration, 0, sizeof *configuration);
    status = read_config(server, instance, form, configuration);
    if (status != other_form)
      break;
  }
  return status;
}

extern "C" VL_ERROR_CODE VL_instance_serverconfig_get_info_API(const char *server,
                                                               const char *instance,
                                                               VL_SERVERINFO *svr_config)
{
  if (server == nullptr || svr_config == nullptr)
    return invalid_pointer;
  Target target;
  if (const VL_ERROR_CODE status = resolve(instance, false, &target); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_initialize_serverinfo(svr_config); status != 0)
    return status;
  if (target.direct != 0) {
    copy_text(svr_config->home_path, sizeof svr_config->home_path, home_folder());
    copy_text(svr_config->tmp_path, sizeof svr_config->tmp_path, temporary_folder());
    svr_config->dbms_id = dbms_id_of(target.dbms_name);
    return 0;
  }
  HubExchange exchange;
  if (const VL_ERROR_CODE status =
          exchange.open_with_handshake(server, target.service, VLS_HUB_SERVER_CONFIG);
      status != 0)
    return status;
  if (const int written = XDR_write_long(exchange.stream(), VLS_LISTENER_CLIENT_RELEASE);
      written != 0)
    return written;
  return XDR_read_serverConfig(exchange.stream(), VLS_LISTENER_CLIENT_RELEASE, svr_config) == 0
             ? VL_ERROR_CODE{0}
             : other_form;
}
