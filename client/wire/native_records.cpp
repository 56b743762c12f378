#include "wire/native_records.h"

/* Plain image records: NAME, type, image size sent, put and get. */
#define NR_PLAIN(P, R, NAME, TYPE, SIZE, PUT, GET)                                                 \
  int P##write_##NAME(IO_T *io, const TYPE *r)                                                     \
  {                                                                                                \
    return R::put_image(io, r, SIZE, PUT);                                                         \
  }                                                                                                \
  int P##read_##NAME(IO_T *io, TYPE *r)                                                            \
  {                                                                                                \
    return R::get_image(io, r, SIZE, GET);                                                         \
  }
#define NR_PLAIN_LIST(P, R, NAME, TYPE, SIZE, PUT, GET)                                            \
  int P##write_##NAME(IO_T *io, int32_t n, const TYPE *a)                                          \
  {                                                                                                \
    return R::put_list(io, n, a,                                                                   \
                       [](IO_T *i, const TYPE *r) { return R::put_image(i, r, SIZE, PUT); });      \
  }                                                                                                \
  int P##read_##NAME(IO_T *io, int32_t *n, TYPE *a)                                                \
  {                                                                                                \
    return R::get_list(io, n, a, [](IO_T *i, TYPE *r) { return R::get_image(i, r, SIZE, GET); });  \
  }
#define NR_PLAIN_BOTH(P, R, NAME, TYPE, SIZE, PUT, GET)                                            \
  NR_PLAIN(P, R, NAME, TYPE, SIZE, PUT, GET)                                                       \
  NR_PLAIN_LIST(P, R, NAME##_list, TYPE, SIZE, PUT, GET)

/* Records read and written by a (record, form) pair of R. */
#define NR_FORM_BOTH(P, R, NAME, SUFFIX, TYPE, PUTF, GETF, FORM)                                   \
  int P##write_##NAME##SUFFIX(IO_T *io, const TYPE *r)                                             \
  {                                                                                                \
    return R::PUTF(io, r, FORM);                                                                   \
  }                                                                                                \
  int P##read_##NAME##SUFFIX(IO_T *io, TYPE *r)                                                    \
  {                                                                                                \
    return R::GETF(io, r, FORM);                                                                   \
  }                                                                                                \
  int P##write_##NAME##_list##SUFFIX(IO_T *io, int32_t n, const TYPE *a)                           \
  {                                                                                                \
    return R::put_list(io, n, a, [](IO_T *i, const TYPE *r) { return R::PUTF(i, r, FORM); });      \
  }                                                                                                \
  int P##read_##NAME##_list##SUFFIX(IO_T *io, int32_t *n, TYPE *a)                                 \
  {                                                                                                \
    return R::get_list(io, n, a, [](IO_T *i, TYPE *r) { return R::GETF(i, r, FORM); });            \
  }

namespace
{

void put_metadata_811(const VL_METADATAINFO *m, unsigned char *image)
{
  VLS_put_metadata_image(m, VLS_FORM_811, image);
}
void get_metadata_811(const unsigned char *image, VL_METADATAINFO *m)
{
  VLS_get_metadata_image(image, VLS_FORM_811, m);
}
void put_metadata(const VL_METADATAINFO *m, unsigned char *image)
{
  VLS_put_metadata_image(m, VLS_FORM_CURRENT, image);
}
void get_metadata(const unsigned char *image, VL_METADATAINFO *m)
{
  VLS_get_metadata_image(image, VLS_FORM_CURRENT, m);
}
void get_release(const unsigned char *image, VL_RELEASE *r)
{
  VLS_get_release_image(image, VLS_FORM_CURRENT, r);
}
void get_release_83(const unsigned char *image, VL_RELEASE *r)
{
  VLS_get_release_image(image, VLS_FORM_83, r);
}
void get_release_30(const unsigned char *image, VL_RELEASE *r)
{
  VLS_get_release_image(image, VLS_FORM_30, r);
}
void get_rasterattr(const unsigned char *image, VL_RASTERATTR *a)
{
  VLS_get_rasterattr_image(image, VLS_RASTERATTR_IMAGE_SIZE, a);
}
void get_rasterattr_82(const unsigned char *image, VL_RASTERATTR *a)
{
  VLS_get_rasterattr_image(image, VLS_RASTERATTR_82_IMAGE_SIZE, a);
}

} // namespace

#define VLM_NATIVE_RECORDS(P, IO, WRITEN, READN, IN_PROCESS)                                       \
  using P##Records = vlm::native::Records<IO, WRITEN, READN, IN_PROCESS>;                          \
  using P##Io = IO;                                                                                \
  extern "C" {                                                                                     \
  NR_FORM_BOTH(P, P##Records, layer, , VL_LAYERINFO, put_layer, get_layer, VLS_FORM_CURRENT)       \
  NR_FORM_BOTH(P, P##Records, layer, _83, VL_LAYERINFO, put_layer, get_layer, VLS_FORM_83)         \
  NR_FORM_BOTH(P, P##Records, layer, _30, VL_LAYERINFO, put_layer, get_layer, VLS_FORM_30)         \
  int P##write_coordref(IO *io, const VL_COORDREF *c)                                              \
  {                                                                                                \
    return P##Records::put_coordref(io, c, VLS_FORM_CURRENT);                                      \
  }                                                                                                \
  int P##read_coordref(IO *io, VL_COORDREF *c)                                                     \
  {                                                                                                \
    return P##Records::get_coordref(io, c, VLS_FORM_CURRENT);                                      \
  }                                                                                                \
  int P##write_coordref_83(IO *io, const VL_COORDREF *c)                                           \
  {                                                                                                \
    return P##Records::put_coordref(io, c, VLS_FORM_83);                                           \
  }                                                                                                \
  int P##read_coordref_83(IO *io, VL_COORDREF *c)                                                  \
  {                                                                                                \
    return P##Records::get_coordref(io, c, VLS_FORM_83);                                           \
  }                                                                                                \
  int P##write_coordref_30(IO *io, const VL_COORDREF *c)                                           \
  {                                                                                                \
    return P##Records::put_coordref(io, c, VLS_FORM_30);                                           \
  }                                                                                                \
  int P##read_coordref_30(IO *io, VL_COORDREF *c)                                                  \
  {                                                                                                \
    return P##Records::get_coordref(io, c, VLS_FORM_30);                                           \
  }                                                                                                \
  NR_PLAIN(P, P##Records, release, VL_RELEASE, VLS_RELEASE_IMAGE_SIZE, VLS_put_release_image,      \
           get_release)                                                                            \
  NR_PLAIN(P, P##Records, release_83, VL_RELEASE, VLS_RELEASE_83_IMAGE_SIZE,                       \
           VLS_put_release_image, get_release_83)                                                  \
  int P##read_release_30(IO *io, VL_RELEASE *r)                                                    \
  {                                                                                                \
    return P##Records::get_image(io, r, VLS_RELEASE_30_IMAGE_SIZE, get_release_30);                \
  }                                                                                                \
  NR_PLAIN(P, P##Records, vl_si_stats, VL_SI_STATS, VLS_SI_STATS_IMAGE_SIZE,                       \
           VLS_put_si_stats_image, VLS_get_si_stats_image)                                         \
  NR_PLAIN(P, P##Records, vl_layer_stats, VL_LAYER_STATS, VLS_LAYER_STATS_IMAGE_SIZE,              \
           VLS_put_layer_stats_image, VLS_get_layer_stats_image)                                   \
  NR_PLAIN_LIST(P, P##Records, vl_layer_locks_list, VL_LAYER_LOCKS, VLS_LAYER_LOCKS_IMAGE_SIZE,    \
                VLS_put_layer_locks_image, VLS_get_layer_locks_image)                              \
  NR_PLAIN_BOTH(P, P##Records, registration, VL_REGINFO, VLS_REGINFO_IMAGE_SIZE,                   \
                VLS_put_registration_image, VLS_get_registration_image)                            \
  NR_PLAIN(P, P##Records, metadata, VL_METADATAINFO, VLS_METADATA_IMAGE_SIZE, put_metadata,        \
           get_metadata)                                                                           \
  NR_PLAIN_LIST(P, P##Records, metadata_list, VL_METADATAINFO, VLS_METADATA_IMAGE_SIZE,            \
                put_metadata, get_metadata)                                                        \
  NR_PLAIN(P, P##Records, metadata_811, VL_METADATAINFO, VLS_METADATA_811_IMAGE_SIZE,              \
           put_metadata_811, get_metadata_811)                                                     \
  NR_PLAIN_LIST(P, P##Records, metadata_list_811, VL_METADATAINFO, VLS_METADATA_811_IMAGE_SIZE,    \
                put_metadata_811, get_metadata_811)                                                \
  NR_FORM_BOTH(P, P##Records, rastercolumn, , VL_RASCOLINFO, put_rastercolumn, get_rastercolumn,   \
               VLS_FORM_CURRENT)                                                                   \
  NR_FORM_BOTH(P, P##Records, rastercolumn, _83, VL_RASCOLINFO, put_rastercolumn,                  \
               get_rastercolumn, VLS_FORM_83)                                                      \
  NR_FORM_BOTH(P, P##Records, rasterband, , VL_RASBANDINFO, put_rasterband, get_rasterband,        \
               VLS_RASBANDINFO_IMAGE_SIZE)                                                         \
  NR_FORM_BOTH(P, P##Records, rasterband, _83, VL_RASBANDINFO, put_rasterband, get_rasterband,     \
               VLS_RASBANDINFO_83_IMAGE_SIZE)                                                      \
  NR_PLAIN(P, P##Records, raster, VL_RASTERINFO, VLS_RASTERINFO_IMAGE_SIZE,                        \
           VLS_put_rasterinfo_image, VLS_get_rasterinfo_image)                                     \
  NR_PLAIN(P, P##Records, rasterattr, VL_RASTERATTR, VLS_RASTERATTR_IMAGE_SIZE,                    \
           VLS_put_rasterattr_image, get_rasterattr)                                               \
  NR_PLAIN(P, P##Records, rasterattr_82, VL_RASTERATTR, VLS_RASTERATTR_82_IMAGE_SIZE,              \
           VLS_put_rasterattr_image, get_rasterattr_82)                                            \
  int P##write_rasconstraint(IO *io, const VL_RASCONSTRAINT *c)                                    \
  {                                                                                                \
    return P##Records::put_rasconstraint(io, c);                                                   \
  }                                                                                                \
  int P##read_rasconstraint(IO *io, VL_RASCONSTRAINT **c)                                          \
  {                                                                                                \
    return P##Records::get_rasconstraint(io, c);                                                   \
  }                                                                                                \
  int P##write_state(IO *io, const VL_STATEINFO *s)                                                \
  {                                                                                                \
    return s ? P##Records::put_states(io, 1, s, VLS_FORM_CURRENT) : -1;                            \
  }                                                                                                \
  int P##read_state(IO *io, VL_STATEINFO *s)                                                       \
  {                                                                                                \
    return s ? P##Records::get_states(io, 1, s, VLS_FORM_CURRENT) : -1;                            \
  }                                                                                                \
  int P##write_state_811(IO *io, const VL_STATEINFO *s)                                            \
  {                                                                                                \
    return s ? P##Records::put_states(io, 1, s, VLS_FORM_811) : -1;                                \
  }                                                                                                \
  int P##read_state_811(IO *io, VL_STATEINFO *s)                                                   \
  {                                                                                                \
    return s ? P##Records::get_states(io, 1, s, VLS_FORM_811) : -1;                                \
  }                                                                                                \
  int P##write_state_list(IO *io, int32_t n, const VL_STATEINFO *a)                                \
  {                                                                                                \
    if (n < 0 || (n > 0 && !a) || P##Records::V::put_value(io, n) != 0)                            \
      return -1;                                                                                   \
    return P##Records::put_states(io, n, a, VLS_FORM_CURRENT);                                     \
  }                                                                                                \
  int P##read_state_list(IO *io, int32_t *n, VL_STATEINFO *a)                                      \
  {                                                                                                \
    if (int rc = P##Records::get_count(io, n, a != nullptr); rc != 0)                              \
      return rc;                                                                                   \
    return P##Records::get_states(io, *n, a, VLS_FORM_CURRENT);                                    \
  }                                                                                                \
  int P##write_state_list_811(IO *io, int32_t n, const VL_STATEINFO *a)                            \
  {                                                                                                \
    if (n < 0 || (n > 0 && !a) || P##Records::V::put_value(io, n) != 0)                            \
      return -1;                                                                                   \
    return P##Records::put_states(io, n, a, VLS_FORM_811);                                         \
  }                                                                                                \
  int P##read_state_list_811(IO *io, int32_t *n, VL_STATEINFO *a)                                  \
  {                                                                                                \
    if (int rc = P##Records::get_count(io, n, a != nullptr); rc != 0)                              \
      return rc;                                                                                   \
    return P##Records::get_states(io, *n, a, VLS_FORM_811);                                        \
  }                                                                                                \
  NR_PLAIN_BOTH(P, P##Records, version, VL_VERSIONINFO, VLS_VERSION_IMAGE_SIZE,                    \
                VLS_put_version_image, VLS_get_version_image)                                      \
  int P##write_logfile(IO *io, int32_t release, const VL_LOGINFO *l)                               \
  {                                                                                                \
    return P##Records::put_image(io, l, VLS_loginfo_image_size(release), VLS_put_loginfo_image);   \
  }                                                                                                \
  int P##read_logfile(IO *io, int32_t release, VL_LOGINFO *l)                                      \
  {                                                                                                \
    const int32_t size = VLS_loginfo_image_size(release);                                          \
    return P##Records::get_image(io, l, size, [size](const unsigned char *image, VL_LOGINFO *r) {  \
      VLS_get_loginfo_image(image, size, r);                                                       \
    });                                                                                            \
  }                                                                                                \
  int P##write_logfile_list(IO *io, int32_t release, int32_t n, const VL_LOGINFO *a)               \
  {                                                                                                \
    return P##Records::put_list(io, n, a, [release](IO *i, const VL_LOGINFO *r) {                  \
      return P##write_logfile(i, release, r);                                                      \
    });                                                                                            \
  }                                                                                                \
  int P##read_logfile_list(IO *io, int32_t release, int32_t *n, VL_LOGINFO *a)                     \
  {                                                                                                \
    return P##Records::get_list(                                                                   \
        io, n, a, [release](IO *i, VL_LOGINFO *r) { return P##read_logfile(i, release, r); });     \
  }                                                                                                \
  NR_PLAIN_LIST(P, P##Records, vl_table_lock_list, VL_TABLE_LOCK, VLS_TABLE_LOCK_IMAGE_SIZE,       \
                VLS_put_table_lock_image, VLS_get_table_lock_image)                                \
  NR_PLAIN_LIST(P, P##Records, vl_version_lock_list, VL_VERSION_LOCK, VLS_TABLE_LOCK_IMAGE_SIZE,   \
                VLS_put_table_lock_image, VLS_get_table_lock_image)                                \
  NR_FORM_BOTH(P, P##Records, spatialref, , VL_SPATIALREF, put_spatialref, get_spatialref,         \
               VLS_FORM_CURRENT)                                                                   \
  NR_FORM_BOTH(P, P##Records, spatialref, _83, VL_SPATIALREF, put_spatialref, get_spatialref,      \
               VLS_FORM_83)                                                                        \
  int P##write_locator(IO *io, const VL_LOCATORINFO *l)                                            \
  {                                                                                                \
    return l ? P##Records::put_locators(io, 1, l) : -1;                                            \
  }                                                                                                \
  int P##read_locator(IO *io, VL_LOCATORINFO *l)                                                   \
  {                                                                                                \
    return l ? P##Records::get_locators(io, 1, l) : -1;                                            \
  }                                                                                                \
  int P##write_locator_list(IO *io, int32_t n, const VL_LOCATORINFO *a)                            \
  {                                                                                                \
    if (n < 0 || (n > 0 && !a) || P##Records::V::put_value(io, n) != 0)                            \
      return -1;                                                                                   \
    return P##Records::put_locators(io, n, a);                                                     \
  }                                                                                                \
  int P##read_locator_list(IO *io, int32_t *n, VL_LOCATORINFO *a)                                  \
  {                                                                                                \
    if (int rc = P##Records::get_count(io, n, a != nullptr); rc != 0)                              \
      return rc;                                                                                   \
    return P##Records::get_locators(io, *n, a);                                                    \
  }                                                                                                \
  NR_PLAIN_BOTH(P, P##Records, object_lock, VL_OBJECTLOCKINFO, VLS_OBJECT_LOCK_IMAGE_SIZE,         \
                VLS_put_object_lock_image, VLS_get_object_lock_image)                              \
  NR_PLAIN(P, P##Records, registered_column, VL_COLUMNINFO, VLS_COLUMNINFO_IMAGE_SIZE,             \
           VLS_put_columninfo_image, VLS_get_columninfo_image)                                     \
  int P##write_registered_column_list(IO *io, int16_t n, const VL_COLUMNINFO *a)                   \
  {                                                                                                \
    if (n < 0 || (n > 0 && !a) || P##Records::V::put_value(io, n) != 0)                            \
      return -1;                                                                                   \
    for (int16_t i = 0; i < n; ++i)                                                                \
      if (P##write_registered_column(io, &a[i]) != 0)                                              \
        return -1;                                                                                 \
    return 0;                                                                                      \
  }                                                                                                \
  int P##read_registered_column_list(IO *io, int16_t *n, VL_COLUMNINFO *a)                         \
  {                                                                                                \
    int16_t got = 0;                                                                               \
    if (!n || P##Records::V::get_value(io, &got) != 0 || got < 0 || got > *n || (got > 0 && !a))   \
      return -1;                                                                                   \
    *n = got;                                                                                      \
    for (int16_t i = 0; i < got; ++i)                                                              \
      if (P##read_registered_column(io, &a[i]) != 0)                                               \
        return -1;                                                                                 \
    return 0;                                                                                      \
  }                                                                                                \
  int P##write_serverInfo(IO *io, const VL_SERVERINFO *s)                                          \
  {                                                                                                \
    return P##Records::put_server_info(io, s);                                                     \
  }                                                                                                \
  int P##read_serverInfo(IO *io, VL_SERVERINFO *s)                                                 \
  {                                                                                                \
    return P##Records::get_server_info(io, s);                                                     \
  }                                                                                                \
  NR_PLAIN(P, P##Records, serverInfo_TechPrv, VL_SERVERINFO, VL_SERVERINFO_TECHPRV_SIZE,           \
           VLS_put_serverinfo_image, VLS_get_serverinfo_image)                                     \
  NR_PLAIN(P, P##Records, vl_instance_status, VL_INSTANCE_STATUS, VLS_INSTANCE_STATUS_IMAGE_SIZE,  \
           VLS_put_instance_status_image, VLS_get_instance_status_image)                           \
  NR_PLAIN_LIST(P, P##Records, vl_instance_layer_lock_list, VL_INSTANCE_LOCK,                      \
                VLS_INSTANCE_LOCK_IMAGE_SIZE, VLS_put_instance_lock_image,                         \
                VLS_get_instance_lock_image)                                                       \
  NR_PLAIN_LIST(P, P##Records, vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK,                \
                VLS_INSTANCE_LOCK_IMAGE_SIZE, VLS_put_instance_table_lock_image,                   \
                VLS_get_instance_table_lock_image)                                                 \
  NR_PLAIN_LIST(P, P##Records, vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK,                \
                VLS_INSTANCE_LOCK_IMAGE_SIZE, VLS_put_instance_state_lock_image,                   \
                VLS_get_instance_state_lock_image)                                                 \
  NR_PLAIN_LIST(P, P##Records, vl_instance_version_lock_list, VL_INSTANCE_VERSION_LOCK,            \
                VLS_INSTANCE_LOCK_IMAGE_SIZE, VLS_put_instance_version_lock_image,                 \
                VLS_get_instance_version_lock_image)                                               \
  NR_PLAIN_LIST(P, P##Records, vl_instance_user_list, VL_INSTANCE_USER,                            \
                VLS_INSTANCE_USER_IMAGE_SIZE, VLS_put_instance_user_image,                         \
                VLS_get_instance_user_image)                                                       \
  NR_PLAIN_LIST(P, P##Records, vl_instance_stats_lock_list, VL_INSTANCE_STATS,                     \
                VLS_INSTANCE_STATS_IMAGE_SIZE, VLS_put_instance_stats_image,                       \
                VLS_get_instance_stats_image)                                                      \
  int P##write_xml_tag_array(IO *io, const VL_XMLTAGINFO *a, int32_t n)                            \
  {                                                                                                \
    return P##Records::put_xml_tags(io, a, n);                                                     \
  }                                                                                                \
  int P##read_xml_tag_array(IO *io, VL_XMLTAGINFO *a, int32_t n)                                   \
  {                                                                                                \
    return P##Records::get_xml_tags(io, a, n);                                                     \
  }                                                                                                \
  }

#define IO_T SO_IO
VLM_NATIVE_RECORDS(SO_, SO_IO, SO_writen, SO_readn, false)
#undef IO_T
#define IO_T CMEM_IO
VLM_NATIVE_RECORDS(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn, true)
#undef IO_T
#define IO_T SHM_IO
VLM_NATIVE_RECORDS(SHM_, SHM_IO, SHM_writen, SHM_readn, false)
#undef IO_T

extern "C" {

int SO_write_pt3d(SO_IO *io, const double point[3])
{
  return point ? SO_Records::V::put(io, point, 24) : -1;
}
int SO_read_pt3d(SO_IO *io, double point[3])
{
  return point ? SO_Records::V::get(io, point, 24) : -1;
}
int SHM_write_pt3d(SHM_IO *io, const double point[3])
{
  return point ? SHM_Records::V::put(io, point, 24) : -1;
}
int SHM_read_pt3d(SHM_IO *io, double point[3])
{
  return point ? SHM_Records::V::get(io, point, 24) : -1;
}

} // extern "C"
