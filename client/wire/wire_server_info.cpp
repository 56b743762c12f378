// XDR forms of the server configuration record, current and older, its
// older native image and its item-by-item field order.
#include "vlm_instance_records.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

// Each field carries its item in the current form; the older form's
// items follow in a second table.
#define SI(member) offsetof(VL_SERVERINFO, member)
constexpr Field kServerInfoFields[] = {
    field(0, SI(Max_connections), Kind::I32, 1),
    field(32, SI(Child_timeout), Kind::I32, 2),
    field(36, SI(Min_net_block_size), Kind::I32, 3),
    field(40, SI(Max_net_block_size), Kind::I32, 4),
    field(44, SI(Min_net_obj_count), Kind::I32, 5),
    field(48, SI(Max_blob_size), Kind::I32, 6),
    field(52, SI(Max_mem_blob), Kind::I32, 7),
    field(56, SI(Auto_commit_freq), Kind::I32, 8),
    field(60, SI(Max_init_feats), Kind::I32, 9),
    field(64, SI(Max_distinct), Kind::I32, 10),
    field(2020, SI(Layer_autolocking), Kind::Bool, 11),
    field(72, SI(Stream_pool_size), Kind::I32, 12),
    field(76, SI(ShPts_buf_size), Kind::I32, 13),
    field(80, SI(Attr_buf_size), Kind::I32, 14),
    field(88, SI(Raster_buf_size), Kind::I32, 15),
    field(92, SI(Max_array_size), Kind::I32, 16),
    field(96, SI(Max_array_bytes), Kind::I32, 17),
    field(100, SI(Max_time_diff), Kind::I32, 18),
    field(104, SI(Status), Kind::I32, 19),
    field(108, SI(State_caching), Kind::Bool, 20),
    field(112, SI(TCP_keepalive), Kind::Bool, 21),
    field(116, SI(Instance_read_only), Kind::Bool, 22),
    field(120, SI(Default_precision), Kind::I32, 23),
    field(124, SI(Tlm_interval), Kind::I32, 24),
    field(128, SI(Logfile_pool_size), Kind::I32, 25),
    field(132, SI(Min_standalone_logs), Kind::I32, 26),
    field(136, SI(Max_standalone_logs), Kind::I32, 27),
    field(140, SI(Allow_session_logfile), Kind::Bool, 28),
    field(144, SI(Hold_log_pool_tables), Kind::Bool, 29),
    field(148, SI(State_autolocking), Kind::Bool, 30),
    text(152, SI(log_path), 512, 512, 31),
    text(664, SI(tmp_path), 512, 512, 32),
    text(1176, SI(home_path), 512, 512, 33),
    field(1688, SI(client_count), Kind::I32, 34),
    field(1692, SI(dbms_id), Kind::I32, 35),
    field(1696, SI(dbms_properties), Kind::I32, 36),
    text(1700, SI(dbms_version), 128, 512, 37),
    text(1828, SI(OS_name), 64, 512, 38),
    text(1892, SI(OS_version), 128, 512, 39),
    field(2024, SI(Int64_types), Kind::Bool, 40),
    field(2028, SI(LargeIdBlock), Kind::I32, 41),
    field(2032, SI(SmallIdBlock), Kind::I32, 42),
    field(2036, SI(Errlog_mode), Kind::I32, 43),
    field(2040, SI(Procstats), Kind::I32, 44),
    field(2044, SI(Precision10), Kind::Bool, 45),
    field(2048, SI(Detect8XNullShape), Kind::Bool, 46),
    field(2052, SI(DisableAutoReg), Kind::Bool, 47),
    field(2056, SI(DisableDC), Kind::Bool, 48),
};
constexpr int kServerInfoItems = 48;

constexpr Field kServerInfoOlderFields[] = {
    field(0, SI(Max_connections), Kind::I32, 1),
    field(32, SI(Child_timeout), Kind::I32, 2),
    field(36, SI(Min_net_block_size), Kind::I32, 3),
    field(40, SI(Max_net_block_size), Kind::I32, 4),
    field(44, SI(Min_net_obj_count), Kind::I32, 5),
    field(48, SI(Max_blob_size), Kind::I32, 6),
    field(52, SI(Max_mem_blob), Kind::I32, 7),
    field(56, SI(Auto_commit_freq), Kind::I32, 8),
    field(60, SI(Max_init_feats), Kind::I32, 9),
    field(64, SI(Max_distinct), Kind::I32, 10),
    field(68, SI(reserved2), Kind::I32, 11),
    field(72, SI(Stream_pool_size), Kind::I32, 12),
    field(76, SI(ShPts_buf_size), Kind::I32, 13),
    field(80, SI(Attr_buf_size), Kind::I32, 14),
    field(88, SI(Raster_buf_size), Kind::I32, 15),
    field(92, SI(Max_array_size), Kind::I32, 16),
    field(96, SI(Max_array_bytes), Kind::I32, 17),
    field(100, SI(Max_time_diff), Kind::I32, 18),
    field(104, SI(Status), Kind::I32, 19),
    field(108, SI(State_caching), Kind::Bool, 20),
    field(112, SI(TCP_keepalive), Kind::Bool, 21),
    field(116, SI(Instance_read_only), Kind::Bool, 22),
    field(120, SI(Default_precision), Kind::I32, 23),
    field(124, SI(Tlm_interval), Kind::I32, 24),
    field(148, SI(State_autolocking), Kind::Bool, 25),
    text(152, SI(log_path), 512, 512, 26),
    text(664, SI(tmp_path), 512, 512, 27),
    text(1176, SI(home_path), 512, 512, 28),
};
constexpr int kServerInfoOlderItems = 28;

// The older native image: every word before the paths at 4-byte steps.
constexpr Field kServerInfoImagePaths[] = {
    text(152, SI(log_path), 512, 512, 0),
    text(664, SI(tmp_path), 512, 512, 0),
    text(1176, SI(home_path), 512, 512, 0),
};
constexpr size_t kServerInfoImageWords = 38;
static_assert(SI(log_path) == kServerInfoImageWords * 4);
#undef SI

} // namespace

extern "C" bool_t xdr_SERVERINFO(XDR *xdrs, VL_SERVERINFO *info)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kServerInfoFields, info, kServerInfoItems);
}

extern "C" bool_t xdr_SERVERINFO_TechPrv(XDR *xdrs, VL_SERVERINFO *info)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kServerInfoOlderFields, info, kServerInfoOlderItems);
}

extern "C" void VLS_put_serverinfo_image(const VL_SERVERINFO *info, unsigned char *image)
{
  std::memset(image, 0, VL_SERVERINFO_TECHPRV_SIZE);
  const auto *words = reinterpret_cast<const int32_t *>(info);
  for (size_t i = 0; i < kServerInfoImageWords; ++i)
    put_i32(image, 4 * i, words[i]);
  put_fields(kServerInfoImagePaths, info, image);
}

extern "C" void VLS_get_serverinfo_image(const unsigned char *image, VL_SERVERINFO *info)
{
  auto *words = reinterpret_cast<int32_t *>(info);
  for (size_t i = 0; i < kServerInfoImageWords; ++i)
    words[i] = get_i32(image, 4 * i);
  get_fields(kServerInfoImagePaths, image, VL_SERVERINFO_TECHPRV_SIZE, info);
}

std::span<const wire::Field> wire::server_info_items()
{
  return kServerInfoFields;
}
