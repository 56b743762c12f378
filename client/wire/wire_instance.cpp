// XDR forms of the date, message and request records and of the instance
// administration records; native images of the instance records.
#include "vlm_instance_records.h"
#include "vlm_wire.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

#define IC(member) offsetof(VL_INSTANCE_CONFIG, member)
constexpr Field kConfigFields[] = {
    field(0, IC(max_connections), Kind::I32, 1),
    field(4, IC(max_locks), Kind::I32, 2),
    field(8, IC(reserved1), Kind::I32, 3),
    field(12, IC(reserved2), Kind::I32, 4),
    field(16, IC(reserved3), Kind::I32, 5),
    field(20, IC(child_timeout), Kind::I32, 6),
    field(24, IC(min_net_block_size), Kind::I32, 7),
    field(28, IC(max_net_block_size), Kind::I32, 8),
    field(32, IC(min_net_obj_count), Kind::I32, 9),
    field(36, IC(max_mem_dissolve), Kind::I32, 10),
    field(40, IC(max_blob_size), Kind::I32, 11),
    field(44, IC(max_mem_blob), Kind::I32, 12),
    field(48, IC(auto_commit_freq), Kind::I32, 13),
    field(52, IC(max_init_feats), Kind::I32, 14),
    field(56, IC(max_distinct), Kind::I32, 15),
    field(60, IC(max_streams), Kind::I32, 16),
    field(64, IC(reserved4), Kind::I32, 17),
    field(68, IC(max_layers), Kind::I32, 18),
    field(72, IC(max_registrations), Kind::I32, 19),
    field(76, IC(reserved5), Kind::I32, 20),
    field(80, IC(shape_point_buf_size), Kind::I32, 21),
    field(84, IC(attribute_buf_size), Kind::I32, 22),
    field(88, IC(blob_buf_size), Kind::I32, 23),
    field(92, IC(reserved6), Kind::I32, 24),
    field(96, IC(max_array_size), Kind::I32, 25),
    field(100, IC(max_array_bytes), Kind::I32, 26),
    field(104, IC(max_time_diff), Kind::I32, 27),
    text(108, IC(home_path), 512, 512, 28),
    text(620, IC(log_path), 512, 512, 29),
    text(1132, IC(tmp_path), 512, 512, 30),
    field(1644, IC(dbms_id), Kind::I32, 31),
    field(1648, IC(reserved7), Kind::I32, 33),
    field(1652, IC(client_count), Kind::I32, 32),
    field(1656, IC(state_caching), Kind::I32, 34),
    field(1660, IC(tcp_keepalive), Kind::I32, 35),
    field(1664, IC(instance_read_only), Kind::I32, 36),
    field(1668, IC(default_precision), Kind::I32, 37),
    field(1672, IC(state_autolocking), Kind::Bool, 38),
};
constexpr int kConfigItems = 38;
constexpr int kConfig83Items = 36;
constexpr int kConfig801Items = 35;

constexpr Field kConfig30Fields[] = {
    field(0, IC(max_connections), Kind::I32, 1),
    field(4, IC(max_locks), Kind::I32, 2),
    field(20, IC(child_timeout), Kind::I32, 3),
    field(24, IC(min_net_block_size), Kind::I32, 4),
    field(28, IC(max_net_block_size), Kind::I32, 5),
    field(32, IC(min_net_obj_count), Kind::I32, 6),
    field(36, IC(max_mem_dissolve), Kind::I32, 7),
    field(40, IC(max_blob_size), Kind::I32, 8),
    field(44, IC(max_mem_blob), Kind::I32, 9),
    field(48, IC(auto_commit_freq), Kind::I32, 10),
    field(52, IC(max_init_feats), Kind::I32, 11),
    field(56, IC(max_distinct), Kind::I32, 12),
    field(60, IC(max_streams), Kind::I32, 13),
    field(68, IC(max_layers), Kind::I32, 14),
    field(80, IC(shape_point_buf_size), Kind::I32, 15),
    field(84, IC(attribute_buf_size), Kind::I32, 16),
    field(88, IC(blob_buf_size), Kind::I32, 17),
    field(96, IC(max_array_size), Kind::I32, 18),
    field(100, IC(max_array_bytes), Kind::I32, 19),
    field(104, IC(max_time_diff), Kind::I32, 20),
    text(108, IC(home_path), 512, 512, 21),
    text(620, IC(log_path), 512, 512, 22),
    text(1132, IC(tmp_path), 512, 512, 23),
    field(1644, IC(dbms_id), Kind::I32, 24),
    field(1652, IC(client_count), Kind::I32, 25),
};
constexpr int kConfig30Items = 25;
#undef IC

#define IU(member) offsetof(VL_INSTANCE_USER, member)
constexpr Field kUserFields[] = {
    field(0, IU(svrpid), Kind::I32, 1),     field(4, IU(cstime), Kind::I32, 2),
    field(8, IU(xdr_needed), Kind::I32, 3), text(12, IU(sysname), 33, 512, 4),
    text(45, IU(nodename), 33, 512, 5),     text(78, IU(username), 33, 512, 6),
};
#undef IU

#define IS(member) offsetof(VL_INSTANCE_STATS, member)
constexpr Field kStatsFields[] = {
    field(0, IS(pid), Kind::I32, 1),        field(4, IS(rcount), Kind::I32, 2),
    field(8, IS(wcount), Kind::I32, 3),     field(12, IS(opcount), Kind::I32, 4),
    field(16, IS(numlocks), Kind::I32, 5),  field(20, IS(fb_partial), Kind::I32, 6),
    field(24, IS(fb_count), Kind::I32, 7),  field(28, IS(fb_shapes), Kind::I32, 8),
    field(32, IS(fb_kbytes), Kind::I32, 9),
};
#undef IS

constexpr Field kLayerLockFields[] = {
    field(0, offsetof(VL_INSTANCE_LOCK, pid), Kind::I32, 1),
    field(4, offsetof(VL_INSTANCE_LOCK, layer_id), Kind::I16, 2),
    field(8, offsetof(VL_INSTANCE_LOCK, lock_type), Kind::I32, 3),
};
constexpr Field kStateLockFields[] = {
    field(0, offsetof(VL_INSTANCE_STATE_LOCK, pid), Kind::I32, 1),
    field(4, offsetof(VL_INSTANCE_STATE_LOCK, state_id), Kind::I32, 2),
    field(8, offsetof(VL_INSTANCE_STATE_LOCK, lock_type), Kind::I16, 3),
};
constexpr Field kTableLockFields[] = {
    field(0, offsetof(VL_INSTANCE_TABLE_LOCK, pid), Kind::I32, 1),
    field(4, offsetof(VL_INSTANCE_TABLE_LOCK, registration_id), Kind::I32, 2),
    field(8, offsetof(VL_INSTANCE_TABLE_LOCK, lock_type), Kind::I16, 3),
};
constexpr Field kVersionLockFields[] = {
    field(0, offsetof(VL_INSTANCE_VERSION_LOCK, pid), Kind::I32, 1),
    field(4, offsetof(VL_INSTANCE_VERSION_LOCK, version_id), Kind::I32, 2),
    field(8, offsetof(VL_INSTANCE_VERSION_LOCK, lock_type), Kind::I16, 3),
};

#define RQ(member) offsetof(VL_REQUEST, member)
constexpr Field kRequestFields[] = {
    field(0, RQ(code), Kind::I32, 1),
    text(4, RQ(name), 64, 64, 2),
    text(68, RQ(user), 64, 32, 3),
    text(132, RQ(text1), 32, 32, 4),
    text(164, RQ(text2), 32, 32, 5),
    text(196, RQ(text3), 32, 32, 6),
    text(228, RQ(tag), 12, 10, 7),
    field(240, RQ(values[0]), Kind::I32, 8),
    field(244, RQ(values[1]), Kind::I32, 9),
    field(248, RQ(values[2]), Kind::I32, 10),
    field(252, RQ(values[3]), Kind::I32, 11),
    field(256, RQ(values[4]), Kind::I32, 12),
};
#undef RQ

template <typename Record, size_t N>
bool_t xdr_all(XDR *xdrs, const Field (&fields)[N], Record *record)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, fields, record, static_cast<int>(N));
}

// Leaves the fields an older form lacks as an older reader would.
bool_t xdr_config(XDR *xdrs, VL_INSTANCE_CONFIG *config, int items)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (!xdr_fields(xdrs, kConfigFields, config, items))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    if (items < kConfig83Items)
      config->instance_read_only = 0;
    if (items < kConfigItems)
      config->default_precision = 32;
  }
  return TRUE;
}

bool_t xdr_status(XDR *xdrs, VL_INSTANCE_STATUS *status, bool_t (*release)(XDR *, VL_RELEASE *))
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return release(xdrs, &status->release) && xdr_int32_t(xdrs, &status->connections) &&
         xdr_int32_t(xdrs, &status->system_mode);
}

} // namespace

extern "C" bool_t xdr_VL_DATE(XDR *xdrs, struct tm *date)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (xdrs->x_op == XDR_DECODE)
    *date = tm{};
  int *numbers[] = {&date->tm_sec,  &date->tm_min,  &date->tm_hour, &date->tm_mday, &date->tm_mon,
                    &date->tm_year, &date->tm_wday, &date->tm_yday, &date->tm_isdst};
  for (int *number : numbers)
    if (!xdr_int(xdrs, number))
      return FALSE;
  return TRUE;
}

extern "C" bool_t xdr_MESSAGE(XDR *xdrs, VL_MESSAGE *message)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_int32_t(xdrs, &message->code) &&
         VLS_xdr_text(xdrs, message->text, sizeof message->text, 512);
}

extern "C" bool_t xdr_REQUEST(XDR *xdrs, VL_REQUEST *request)
{
  return xdr_all(xdrs, kRequestFields, request);
}

extern "C" bool_t xdr_VL_INSTANCE_CONFIG(XDR *xdrs, VL_INSTANCE_CONFIG *config)
{
  return xdr_config(xdrs, config, kConfigItems);
}

extern "C" bool_t xdr_VL_INSTANCE_CONFIG_83(XDR *xdrs, VL_INSTANCE_CONFIG *config)
{
  return xdr_config(xdrs, config, kConfig83Items);
}

extern "C" bool_t xdr_VL_INSTANCE_CONFIG_801(XDR *xdrs, VL_INSTANCE_CONFIG *config)
{
  return xdr_config(xdrs, config, kConfig801Items);
}

extern "C" bool_t xdr_VL_INSTANCE_CONFIG_30(XDR *xdrs, VL_INSTANCE_CONFIG *config)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (!xdr_fields(xdrs, kConfig30Fields, config, kConfig30Items))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    config->reserved1 = config->reserved2 = config->reserved4 = 0;
    config->max_registrations = 0;
    config->reserved7 = config->state_caching = config->instance_read_only = 0;
    config->default_precision = 32;
  }
  return TRUE;
}

extern "C" bool_t xdr_VL_INSTANCE_STATUS(XDR *xdrs, VL_INSTANCE_STATUS *status)
{
  return xdr_status(xdrs, status, xdr_RELEASE);
}

extern "C" bool_t xdr_VL_INSTANCE_STATUS_83(XDR *xdrs, VL_INSTANCE_STATUS *status)
{
  return xdr_status(xdrs, status, xdr_RELEASE_83);
}

extern "C" bool_t xdr_VL_INSTANCE_USER(XDR *xdrs, VL_INSTANCE_USER *user)
{
  return xdr_all(xdrs, kUserFields, user);
}

extern "C" bool_t xdr_VL_INSTANCE_STATS(XDR *xdrs, VL_INSTANCE_STATS *stats)
{
  return xdr_all(xdrs, kStatsFields, stats);
}

extern "C" bool_t xdr_VL_INSTANCE_LOCK(XDR *xdrs, VL_INSTANCE_LOCK *lock)
{
  return xdr_all(xdrs, kLayerLockFields, lock);
}

extern "C" bool_t xdr_VL_INSTANCE_STATE_LOCK(XDR *xdrs, VL_INSTANCE_STATE_LOCK *lock)
{
  return xdr_all(xdrs, kStateLockFields, lock);
}

extern "C" bool_t xdr_VL_INSTANCE_TABLE_LOCK(XDR *xdrs, VL_INSTANCE_TABLE_LOCK *lock)
{
  return xdr_all(xdrs, kTableLockFields, lock);
}

extern "C" bool_t xdr_VL_INSTANCE_VERSION_LOCK(XDR *xdrs, VL_INSTANCE_VERSION_LOCK *lock)
{
  return xdr_all(xdrs, kVersionLockFields, lock);
}

namespace
{

template <typename Record, size_t N>
void put_all(const Field (&fields)[N], const Record *record, unsigned char *image, size_t size)
{
  std::memset(image, 0, size);
  put_fields(fields, record, image);
}

template <typename Record, size_t N>
void get_all(const Field (&fields)[N], const unsigned char *image, size_t size, Record *record)
{
  get_fields(fields, image, size, record);
}

} // namespace

extern "C" void VLS_put_instance_user_image(const VL_INSTANCE_USER *user, unsigned char *image)
{
  put_all(kUserFields, user, image, VLS_INSTANCE_USER_IMAGE_SIZE);
}

extern "C" void VLS_get_instance_user_image(const unsigned char *image, VL_INSTANCE_USER *user)
{
  get_all(kUserFields, image, VLS_INSTANCE_USER_IMAGE_SIZE, user);
}

extern "C" void VLS_put_instance_stats_image(const VL_INSTANCE_STATS *stats, unsigned char *image)
{
  put_all(kStatsFields, stats, image, VLS_INSTANCE_STATS_IMAGE_SIZE);
}

extern "C" void VLS_get_instance_stats_image(const unsigned char *image, VL_INSTANCE_STATS *stats)
{
  get_all(kStatsFields, image, VLS_INSTANCE_STATS_IMAGE_SIZE, stats);
}

#define INSTANCE_LOCK_IMAGE(NAME, TYPE, FIELDS)                                                     \
  extern "C" void VLS_put_##NAME##_image(const TYPE *lock, unsigned char *image)                  \
  {                                                                                                \
    put_all(FIELDS, lock, image, VLS_INSTANCE_LOCK_IMAGE_SIZE);                                    \
  }                                                                                                \
  extern "C" void VLS_get_##NAME##_image(const unsigned char *image, TYPE *lock)                  \
  {                                                                                                \
    get_all(FIELDS, image, VLS_INSTANCE_LOCK_IMAGE_SIZE, lock);                                    \
  }

INSTANCE_LOCK_IMAGE(instance_lock, VL_INSTANCE_LOCK, kLayerLockFields)
INSTANCE_LOCK_IMAGE(instance_state_lock, VL_INSTANCE_STATE_LOCK, kStateLockFields)
INSTANCE_LOCK_IMAGE(instance_table_lock, VL_INSTANCE_TABLE_LOCK, kTableLockFields)
INSTANCE_LOCK_IMAGE(instance_version_lock, VL_INSTANCE_VERSION_LOCK, kVersionLockFields)

extern "C" void VLS_put_instance_status_image(const VL_INSTANCE_STATUS *status,
                                              unsigned char *image)
{
  VLS_put_release_image(&status->release, image);
  put_i32(image, VLS_RELEASE_IMAGE_SIZE, status->connections);
  put_i32(image, VLS_RELEASE_IMAGE_SIZE + 4, status->system_mode);
}

extern "C" void VLS_get_instance_status_image(const unsigned char *image,
                                              VL_INSTANCE_STATUS *status)
{
  VLS_get_release_image(image, VLS_FORM_CURRENT, &status->release);
  status->connections = get_i32(image, VLS_RELEASE_IMAGE_SIZE);
  status->system_mode = get_i32(image, VLS_RELEASE_IMAGE_SIZE + 4);
}
