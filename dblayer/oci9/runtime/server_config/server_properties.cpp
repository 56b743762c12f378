#include "runtime/server_config/server_properties.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "vlm_configuration.h"
#include "vlm_env.h"

namespace
{

using K = PropertyKind;
using S = VL_SERVERINFO;

constexpr std::array<ServerProperty, 41> kProperties = {{
    {"CONNECTIONS", K::Number, &S::Max_connections, 64},
    {"TIMEOUT", K::Number, &S::Child_timeout, 10},
    {"MINBUFSIZE", K::Number, &S::Min_net_block_size, 16384},
    {"MAXBUFSIZE", K::Number, &S::Max_net_block_size, 32768},
    {"MINBUFOBJECTS", K::Number, &S::Min_net_obj_count, 200},
    {"MAXBUFCOUNT", K::Number, &S::Min_net_obj_count, 200},
    {"LOGS", K::Logs, nullptr, 0},
    {"MAXBLOBSIZE", K::Number, &S::Max_blob_size, 1000000},
    {"BLOBMEM", K::Number, &S::Max_mem_blob, 1000000},
    {"AUTOCOMMIT", K::Number, &S::Auto_commit_freq, 1000},
    {"MAXINITIALFEATS", K::Number, &S::Max_init_feats, 10000},
    {"MAXDISTINCT", K::Number, &S::Max_distinct, 512},
    {"STREAMPOOLSIZE", K::Number, &S::Stream_pool_size, 6},
    {"SHAPEPTSBUFSIZE", K::Number, &S::ShPts_buf_size, 400000},
    {"ATTRBUFSIZE", K::Number, &S::Attr_buf_size, 50000},
    {"RASTERBUFSIZE", K::Number, &S::Raster_buf_size, 102400},
    {"MAXARRAYSIZE", K::Number, &S::Max_array_size, 100},
    {"MAXARRAYBYTES", K::Number, &S::Max_array_bytes, 550000},
    {"MAXTIMEDIFF", K::Number, &S::Max_time_diff, -1},
    {"STATUS", K::Number, &S::Status, 1},
    {"DEFAULTPRECISION", K::Precision, &S::Default_precision, 32},
    {"TLMINTERVAL", K::Number, &S::Tlm_interval, 1},
    {"STATECACHING", K::Flag, &S::State_caching, 1},
    {"STATEAUTOLOCKING", K::Flag, &S::State_autolocking, 0},
    {"LAYERAUTOLOCKING", K::Flag, &S::Layer_autolocking, 0},
    {"INT64TYPES", K::Flag, &S::Int64_types, 0},
    {"TCPKEEPALIVE", K::Flag, &S::TCP_keepalive, 0},
    {"READONLY", K::Flag, &S::Instance_read_only, 0},
    {"TEMP", K::Temp, nullptr, 0},
    {"MAXSTANDALONELOGS", K::Number, &S::Max_standalone_logs, 0},
    {"ALLOWSESSIONLOGFILE", K::Flag, &S::Allow_session_logfile, 1},
    {"LOGFILEPOOLSIZE", K::Number, &S::Logfile_pool_size, 0},
    {"HOLDLOGPOOLTABLES", K::Flag, &S::Hold_log_pool_tables, 1},
    {"LARGEIDBLOCK", K::Number, &S::LargeIdBlock, 0},
    {"SMALLIDBLOCK", K::Number, &S::SmallIdBlock, 16},
    {"ERRLOGMODE", K::Number, &S::Errlog_mode, 7},
    {"PROCSTATS", K::Number, &S::Procstats, -1},
    {"PRECISION10", K::Flag, &S::Precision10, 0},
    {"DETECT8XNULLSHAPE", K::Flag, &S::Detect8XNullShape, 0},
    {"DISABLEAUTOREG", K::Flag, &S::DisableAutoReg, 1},
    {"DISABLEDC", K::Flag, &S::DisableDC, 0},
}};

constexpr std::array<const char *, 39> kWriteOrder = {"CONNECTIONS",
                                                      "RASTERBUFSIZE",
                                                      "TIMEOUT",
                                                      "MINBUFSIZE",
                                                      "MAXBUFSIZE",
                                                      "MINBUFOBJECTS",
                                                      "MAXTIMEDIFF",
                                                      "TEMP",
                                                      "MAXBLOBSIZE",
                                                      "BLOBMEM",
                                                      "AUTOCOMMIT",
                                                      "MAXINITIALFEATS",
                                                      "MAXDISTINCT",
                                                      "SHAPEPTSBUFSIZE",
                                                      "ATTRBUFSIZE",
                                                      "MAXARRAYSIZE",
                                                      "MAXARRAYBYTES",
                                                      "STREAMPOOLSIZE",
                                                      "STATECACHING",
                                                      "TCPKEEPALIVE",
                                                      "READONLY",
                                                      "STATUS",
                                                      "DEFAULTPRECISION",
                                                      "TLMINTERVAL",
                                                      "STATEAUTOLOCKING",
                                                      "LAYERAUTOLOCKING",
                                                      "INT64TYPES",
                                                      "MAXSTANDALONELOGS",
                                                      "ALLOWSESSIONLOGFILE",
                                                      "LOGFILEPOOLSIZE",
                                                      "HOLDLOGPOOLTABLES",
                                                      "LARGEIDBLOCK",
                                                      "SMALLIDBLOCK",
                                                      "ERRLOGMODE",
                                                      "PROCSTATS",
                                                      "PRECISION10",
                                                      "DETECT8XNULLSHAPE",
                                                      "DISABLEAUTOREG",
                                                      "DISABLEDC"};

const std::array<const ServerProperty *, 39> &write_order()
{
  static const auto order = [] {
    std::array<const ServerProperty *, 39> found{};
    for (size_t i = 0; i < kWriteOrder.size(); ++i)
      found[i] = db_server_property(kWriteOrder[i]);
    return found;
  }();
  return order;
}

void copy_path(char *to, const char *from)
{
  std::snprintf(to, VL_SERVERINFO_PATH_SIZE, "%s", from);
}

} // namespace

std::span<const ServerProperty> db_server_properties_read_order()
{
  return kProperties;
}

std::span<const ServerProperty *const> db_server_properties_write_order()
{
  return write_order();
}

const ServerProperty *db_server_property(const char *name)
{
  for (const ServerProperty &property : kProperties) {
    if (std::strcmp(property.name, name) == 0)
      return &property;
  }
  return nullptr;
}

void db_server_config_defaults(VL_SERVERINFO *info)
{
  std::memset(info, 0, sizeof *info);
  for (const ServerProperty &property : kProperties) {
    if (property.field != nullptr)
      info->*property.field = property.default_value;
  }
  const char *tmp = VLS_getenv("VLMTMP");
  copy_path(info->tmp_path, tmp ? tmp : "/tmp");
}

const ServerProperty *db_server_property_of_row(const char *name)
{
  for (const ServerProperty &property : kProperties) {
    if (strncasecmp(name, property.name, std::strlen(property.name)) == 0)
      return &property;
  }
  return nullptr;
}

void db_server_property_take(VL_SERVERINFO *info, const ServerProperty &property,
                             const char *char_value, int32_t number, bool number_null,
                             bool threaded)
{
  const int32_t value = number_null ? 0 : number;
  switch (property.kind) {
  case K::Number:
    info->*property.field = value;
    break;
  case K::Flag:
    info->*property.field = value != 0 ? 1 : 0;
    break;
  case K::Precision:
    info->*property.field = value == 0 ? 32 : value;
    break;
  case K::Logs:
    copy_path(info->log_path, "UNUSED");
    break;
  case K::Temp:
    // A row without a folder keeps the one already chosen.
    if (char_value != nullptr && *char_value != '\0' &&
        (!threaded || validate_path(info->tmp_path, 0) != 0)) {
      copy_path(info->tmp_path, char_value);
    }
    break;
  }
}
