// The native images of the records: each reader (VLS_get_*_image) with
// its image size and the writer (VLS_put_*_image) that makes its seeds;
// shared by fuzz_vlmclient_record_images and its seed writer.
#ifndef VLM_FUZZ_CLIENT_RECORD_IMAGES_TABLE_H
#define VLM_FUZZ_CLIENT_RECORD_IMAGES_TABLE_H

#include "client/sample_records.h"

#include "vlm_instance_records.h"
#include "vlm_raster_records.h"
#include "vlm_release.h"
#include "vlm_wire.h"
#include "vlm_wire_tables.h"

#include "gk_coordref.h"
#include "gk_shape.h"

#include <cstdint>
#include <vector>

namespace vlm_fuzz
{

struct ImageCase {
  const char *name;
  int32_t size; // bytes of the image
  void (*get)(const unsigned char *image);
  void (*put)(const SampleRecords &records, unsigned char *image);
};

template <typename T, void (*Get)(const unsigned char *, T *)> void get_plain(const unsigned char *image)
{
  T record{};
  Get(image, &record);
}

template <typename T, int32_t Form, void (*Get)(const unsigned char *, int32_t, T *)>
void get_form(const unsigned char *image)
{
  T record{};
  Get(image, Form, &record);
}

template <typename T, int32_t Size, void (*Get)(const unsigned char *, int32_t, T *)>
void get_sized(const unsigned char *image)
{
  T record{};
  Get(image, Size, &record);
}

inline std::vector<ImageCase> image_cases()
{
  return {
      {"shape", VLS_SHAPE_IMAGE_SIZE,
       [](const unsigned char *image) {
         GkShape shape{};
         int32_t z = 0, m = 0;
         VLS_get_shape_image(image, &shape, &z, &m);
       },
       [](const SampleRecords &r, unsigned char *image) { VLS_put_shape_image(&r.shape.geometry, image); }},
      {"shape-83", VLS_SHAPE_83_IMAGE_SIZE,
       [](const unsigned char *image) {
         GkShape shape{};
         int32_t z = 0, m = 0;
         VLS_get_shape_image_83(image, &shape, &z, &m);
       },
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_shape_image_83(&r.shape.geometry, image);
       }},
      {"coordref", VLS_COORDREF_IMAGE_SIZE, get_form<VL_COORDREF, VLS_FORM_CURRENT, VLS_get_coordref_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_coordref_image(r.coordref, image); }},
      {"coordref-83", VLS_COORDREF_83_IMAGE_SIZE, get_form<VL_COORDREF, VLS_FORM_83, VLS_get_coordref_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_coordref_image(r.coordref, image); }},
      {"coordref-30", VLS_COORDREF_30_IMAGE_SIZE, get_form<VL_COORDREF, VLS_FORM_30, VLS_get_coordref_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_coordref_image(r.coordref, image); }},
      {"layer", VLS_LAYER_IMAGE_SIZE, get_form<VL_LAYERINFO, VLS_FORM_CURRENT, VLS_get_layer_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_layer_image(&r.layers[0], image); }},
      {"layer-83", VLS_LAYER_83_IMAGE_SIZE, get_form<VL_LAYERINFO, VLS_FORM_83, VLS_get_layer_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_layer_image(&r.layers[0], image); }},
      {"layer-30", VLS_LAYER_30_IMAGE_SIZE, get_form<VL_LAYERINFO, VLS_FORM_30, VLS_get_layer_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_layer_image(&r.layers[0], image); }},
      {"layer-stats", VLS_LAYER_STATS_IMAGE_SIZE, get_plain<VL_LAYER_STATS, VLS_get_layer_stats_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_layer_stats_image(&r.layer_stats, image);
       }},
      {"si-stats", VLS_SI_STATS_IMAGE_SIZE, get_plain<VL_SI_STATS, VLS_get_si_stats_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_si_stats_image(&r.si_stats, image); }},
      {"layer-locks", VLS_LAYER_LOCKS_IMAGE_SIZE, get_plain<VL_LAYER_LOCKS, VLS_get_layer_locks_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_layer_locks_image(&r.layer_locks[0], image);
       }},
      {"spatialref", VLS_SPATIALREF_IMAGE_SIZE, get_plain<VL_SPATIALREF, VLS_get_spatialref_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_spatialref_image(&r.spatialrefs[0], image);
       }},
      {"filter", VLS_FILTER_IMAGE_SIZE, get_plain<VL_FILTER, VLS_get_filter_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_filter_image(&r.filters[1], image); }},
      {"registration", VLS_REGINFO_IMAGE_SIZE, get_plain<VL_REGINFO, VLS_get_registration_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_registration_image(&r.registrations[0], image);
       }},
      {"column-info", VLS_COLUMNINFO_IMAGE_SIZE, get_plain<VL_COLUMNINFO, VLS_get_columninfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_columninfo_image(&r.columns[0], image); }},
      {"metadata", VLS_METADATA_IMAGE_SIZE, get_form<VL_METADATAINFO, VLS_FORM_CURRENT, VLS_get_metadata_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_metadata_image(&r.metadata[0], VLS_FORM_CURRENT, image);
       }},
      {"metadata-811", VLS_METADATA_811_IMAGE_SIZE, get_form<VL_METADATAINFO, VLS_FORM_811, VLS_get_metadata_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_metadata_image(&r.metadata[0], VLS_FORM_811, image);
       }},
      {"state", VLS_STATE_IMAGE_SIZE, get_form<VL_STATEINFO, VLS_FORM_CURRENT, VLS_get_state_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_state_image(&r.states[0], VLS_FORM_CURRENT, image);
       }},
      {"state-811", VLS_STATE_811_IMAGE_SIZE, get_form<VL_STATEINFO, VLS_FORM_811, VLS_get_state_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_state_image(&r.states[0], VLS_FORM_811, image);
       }},
      {"version", VLS_VERSION_IMAGE_SIZE, get_plain<VL_VERSIONINFO, VLS_get_version_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_version_image(&r.versions[0], image); }},
      {"log-file", VLS_LOGINFO_IMAGE_SIZE, get_sized<VL_LOGINFO, VLS_LOGINFO_IMAGE_SIZE, VLS_get_loginfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_loginfo_image(&r.logfiles[0], image); }},
      {"log-file-old", VLS_LOGINFO_OLD_IMAGE_SIZE,
       get_sized<VL_LOGINFO, VLS_LOGINFO_OLD_IMAGE_SIZE, VLS_get_loginfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_loginfo_image(&r.logfiles[0], image); }},
      {"table-lock", VLS_TABLE_LOCK_IMAGE_SIZE, get_plain<VL_TABLE_LOCK, VLS_get_table_lock_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_table_lock_image(&r.table_locks[0], image); }},
      {"object-lock", VLS_OBJECT_LOCK_IMAGE_SIZE, get_plain<VL_OBJECTLOCKINFO, VLS_get_object_lock_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_object_lock_image(&r.object_locks[0], image);
       }},
      {"locator", VLS_LOCATOR_IMAGE_SIZE, get_plain<VL_LOCATORINFO, VLS_get_locator_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_locator_image(&r.locators[0], image); }},
      {"column-def", VLS_COLUMN_DEF_IMAGE_SIZE, get_form<VL_COLUMN_DEF, VLS_FORM_CURRENT, VLS_get_column_def_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_column_def_image(&r.column_defs[0], image);
       }},
      {"column-def-30", VLS_COLUMN_DEF_30_IMAGE_SIZE, get_form<VL_COLUMN_DEF, VLS_FORM_30, VLS_get_column_def_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_column_def_image(&r.column_defs[0], image);
       }},
      {"release", VLS_RELEASE_IMAGE_SIZE, get_form<VL_RELEASE, VLS_FORM_CURRENT, VLS_get_release_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_release_image(&r.release, image); }},
      {"release-83", VLS_RELEASE_83_IMAGE_SIZE, get_form<VL_RELEASE, VLS_FORM_83, VLS_get_release_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_release_image(&r.release, image); }},
      {"release-30", VLS_RELEASE_30_IMAGE_SIZE, get_form<VL_RELEASE, VLS_FORM_30, VLS_get_release_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_release_image(&r.release, image); }},
      {"server-info", VL_SERVERINFO_TECHPRV_SIZE, get_plain<VL_SERVERINFO, VLS_get_serverinfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_serverinfo_image(&r.server, image); }},
      {"instance-status", VLS_INSTANCE_STATUS_IMAGE_SIZE,
       get_plain<VL_INSTANCE_STATUS, VLS_get_instance_status_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_instance_status_image(&r.status, image); }},
      {"instance-user", VLS_INSTANCE_USER_IMAGE_SIZE, get_plain<VL_INSTANCE_USER, VLS_get_instance_user_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_instance_user_image(&r.users[0], image); }},
      {"instance-stats", VLS_INSTANCE_STATS_IMAGE_SIZE, get_plain<VL_INSTANCE_STATS, VLS_get_instance_stats_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_instance_stats_image(&r.stats[0], image); }},
      {"instance-lock", VLS_INSTANCE_LOCK_IMAGE_SIZE, get_plain<VL_INSTANCE_LOCK, VLS_get_instance_lock_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_instance_lock_image(&r.instance_locks[0], image);
       }},
      {"instance-state-lock", VLS_INSTANCE_LOCK_IMAGE_SIZE,
       get_plain<VL_INSTANCE_STATE_LOCK, VLS_get_instance_state_lock_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_instance_state_lock_image(&r.instance_state_locks[0], image);
       }},
      {"instance-table-lock", VLS_INSTANCE_LOCK_IMAGE_SIZE,
       get_plain<VL_INSTANCE_TABLE_LOCK, VLS_get_instance_table_lock_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_instance_table_lock_image(&r.instance_table_locks[0], image);
       }},
      {"instance-version-lock", VLS_INSTANCE_LOCK_IMAGE_SIZE,
       get_plain<VL_INSTANCE_VERSION_LOCK, VLS_get_instance_version_lock_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_instance_version_lock_image(&r.instance_version_locks[0], image);
       }},
      {"raster-column", VLS_RASCOLINFO_IMAGE_SIZE,
       [](const unsigned char *image) {
         VL_RASCOLINFO column{};
         VLS_get_rascolinfo_image(image, &column);
       },
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_rascolinfo_image(&r.rastercolumns[0], image);
       }},
      {"raster-band", VLS_RASBANDINFO_IMAGE_SIZE, get_plain<VL_RASBANDINFO, VLS_get_rasbandinfo_image>,
       [](const SampleRecords &r, unsigned char *image) {
         VLS_put_rasbandinfo_image(&r.rasterbands[0], image);
       }},
      {"raster-attr", VLS_RASTERATTR_IMAGE_SIZE,
       get_sized<VL_RASTERATTR, VLS_RASTERATTR_IMAGE_SIZE, VLS_get_rasterattr_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_rasterattr_image(&r.rasterattr, image); }},
      {"raster-attr-82", VLS_RASTERATTR_82_IMAGE_SIZE,
       get_sized<VL_RASTERATTR, VLS_RASTERATTR_82_IMAGE_SIZE, VLS_get_rasterattr_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_rasterattr_image(&r.rasterattr, image); }},
      {"raster", VLS_RASTERINFO_IMAGE_SIZE, get_plain<VL_RASTERINFO, VLS_get_rasterinfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_rasterinfo_image(&r.raster, image); }},
      {"xml-tag", VLS_XMLTAGINFO_IMAGE_SIZE, get_plain<VL_XMLTAGINFO, VLS_get_xmltaginfo_image>,
       [](const SampleRecords &r, unsigned char *image) { VLS_put_xmltaginfo_image(&r.tags[0], image); }},
  };
}

} // namespace vlm_fuzz

#endif
