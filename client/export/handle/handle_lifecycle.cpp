// Creating, checking, resetting and freeing the export-file handle.
#include "export/handle/vlmx_handle.h"

#include "export/handle/schema_records.h"
#include "export/import/vlmx_import.h"
#include "export/rasters/vlmx_rasters.h"
#include "export/records/vlmx_stream_rows.h"
#include "export/volumes/vlx_volume.h"

#include "vlm_raster_column_api.h"
#include "vlm_registration_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_version_api.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" VL_ERROR_CODE VLS_vlmxinfo_ok(const VL_VLMXINFO *handle)
{
  return handle != nullptr && std::memcmp(handle->tag, VLMX_TAG, 4) == 0 ? 0 : -65;
}

extern "C" VL_ERROR_CODE VLS_initialize_vlmxinfo(VL_VLMXINFO *handle)
{
  if (handle == nullptr)
    return -65;
  std::memset(handle, 0, sizeof *handle);
  std::memcpy(handle->tag, VLMX_TAG, 4);
  handle->image.volume_type = 'S';
  handle->rowid_kind = 3;
  handle->target_rowid_kind = 3;
  handle->rowid_column_index = -1;
  vlmx_records::reset_layer(&handle->layer);
  for (int16_t *position : {&handle->spatial_column_index, &handle->target_spatial_column_index,
                            &handle->raster_column_index, &handle->target_raster_column_index,
                            &handle->xml_column_index, &handle->target_xml_column_index})
    *position = -1;
  handle->state_id = -1;
  handle->new_state_id = -1;
  handle->dbms_id = -1;
  handle->anno_text_word = 1;
  handle->first_record_pending = 1;
  handle->message_stream = stderr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_create(VL_VLMXINFO **handle)
{
  if (handle == nullptr)
    return -65;
  auto *created = static_cast<VL_VLMXINFO *>(std::calloc(1, sizeof(VL_VLMXINFO)));
  if (created == nullptr)
    return -13;
  VL_ERROR_CODE rc = VLS_initialize_vlmxinfo(created);
  if (rc != 0) {
    std::free(created);
    return rc;
  }
  *handle = created;
  return 0;
}

extern "C" void VL_vlmxinfo_free(VL_VLMXINFO *handle)
{
  if (VLS_vlmxinfo_ok(handle) != 0)
    return;
  std::memcpy(handle->tag, VLMX_FREED_TAG, 4);
  VLXVOL_discard(handle->volinfo);
  std::free(handle->file_name);
  std::free(handle->where_clause);
  vlmx_records::release_layer(&handle->layer);
  if (handle->values != nullptr)
    VLS_vlmxfile_unbind_all(handle->column_count, handle->column_defs, handle->values);
  vlmx_records::free_shape(handle->shape);
  if (handle->owns_rascolinfo)
    VL_rascolinfo_free(handle->rascolinfo);
  if (handle->owns_xmlcolinfo)
    vlmx_records::free_xml_column(handle->xmlcolinfo);
  if (handle->xmldoc != nullptr && handle->xmldoc->capacity > 0)
    std::free(handle->xmldoc->text);
  std::free(handle->xmldoc);
  std::free(handle->date_columns);
  VLS_vlmxfile_free_raster_state(handle);
  if (handle->raster_stream != nullptr)
    VL_stream_free_API(handle->raster_stream);
  std::free(handle->file_string_widths);
  std::free(handle->string_buffer);
  std::free(handle->column_defs);
  std::free(handle->values);
  std::free(handle->indicators);
  VLS_vlmxfile_free_column_maps(handle);
  VLS_vlmxfile_free_stream_map(handle);
  VL_reginfo_free(handle->reginfo);
  VL_versioninfo_free(handle->versioninfo);
  VL_stateinfo_free(handle->stateinfo);
  VL_stateinfo_free(handle->new_stateinfo);
  std::free(handle->key_names);
  std::free(handle->key_qualified_names);
  std::free(handle->key_file_columns);
  std::free(handle);
}

extern "C" VL_ERROR_CODE VLS_vlmxinfo_fail(VL_VLMXINFO *handle, VL_ERROR_CODE code)
{
  handle->error_code = code;
  handle->ext_error_code = 0;
  handle->error_text[0] = '\0';
  handle->ext_error_text[0] = '\0';
  return code;
}
