/* Requests on raster columns, bands and rasters. Each VL_x calls VL_x_API
 * and sends one request on the connection (-92 a bad handle, -5 no
 * connection in the process; argument checks fail before anything is
 * sent; -10 a failed transfer; else the worker's status). Band records
 * read here keep the connection, through which they fetch their
 * attachments (vlm_raster_band_attachments.h). A list is one block of
 * record pointers and records; a list that cannot be held is read and
 * dropped and gives -13. */
#ifndef VLM_RASTER_REQUESTS_API_H
#define VLM_RASTER_REQUESTS_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Name limits of the raster column requests: -66 an empty name or a
 * longer one; -65 a null name. */
#define VL_RASCOL_MAX_TABLE_NAME 225
#define VL_RASCOL_MAX_NAME       31

/* The record as it is (with its coordinate system's text when it has a
 * coordinate reference); the caller's record is not changed. -244 an
 * untagged record; -37 no table; -38 no raster column; -141 a coordinate
 * reference that is not live. */
VL_ERROR_CODE VL_rastercolumn_create(VL_CONNECTION *handle, const VL_RASCOLINFO *rascol);
VL_ERROR_CODE VL_rastercolumn_create_API(VL_CONNECTION *handle, const VL_RASCOLINFO *rascol);
/* As create; workers below 90000 get no coordinate system text. */
VL_ERROR_CODE VL_rastercolumn_alter(VL_CONNECTION *handle, VL_RASCOLINFO *rascol);
VL_ERROR_CODE VL_rastercolumn_alter_API(VL_CONNECTION *handle, VL_RASCOLINFO *rascol);
/* Removes the raster column with its tables; truncate keeps the column
 * and empties it. */
VL_ERROR_CODE VL_rastercolumn_delete(VL_CONNECTION *handle, const char *table_name,
                                     const char *raster_column);
VL_ERROR_CODE VL_rastercolumn_delete_API(VL_CONNECTION *handle, const char *table_name,
                                         const char *raster_column);
VL_ERROR_CODE VL_rastercolumn_truncate(VL_CONNECTION *handle, const char *table_name,
                                       const char *raster_column);
VL_ERROR_CODE VL_rastercolumn_truncate_API(VL_CONNECTION *handle, const char *table_name,
                                           const char *raster_column);
/* Into a live record (-244), its coordinate reference rebuilt. -227 an id
 * below 1. */
VL_ERROR_CODE VL_rastercolumn_get_info_by_id(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                             VL_RASCOLINFO *rascol);
VL_ERROR_CODE VL_rastercolumn_get_info_by_id_API(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                                 VL_RASCOLINFO *rascol);
/* The table name may be qualified. */
VL_ERROR_CODE VL_rastercolumn_get_info_by_name(VL_CONNECTION *handle, const char *table_name,
                                               const char *raster_column, VL_RASCOLINFO *rascol);
VL_ERROR_CODE VL_rastercolumn_get_info_by_name_API(VL_CONNECTION *handle, const char *table_name,
                                                   const char *raster_column,
                                                   VL_RASCOLINFO *rascol);
/* Every raster column the user may see; count 0 and no list for none.
 * Free the list with VL_rastercolumn_free_info_list. */
VL_ERROR_CODE VL_rastercolumn_get_info_list(VL_CONNECTION *handle, VL_RASCOLINFO ***rascol_list,
                                            int32_t *count);
VL_ERROR_CODE VL_rastercolumn_get_info_list_API(VL_CONNECTION *handle,
                                                VL_RASCOLINFO ***rascol_list, int32_t *count);
void VL_rastercolumn_free_info_list(int32_t count, VL_RASCOLINFO **rascol_list);
void VL_rastercolumn_free_info_list_API(int32_t count, VL_RASCOLINFO **rascol_list);
/* grant non-zero lets the user grant further. */
VL_ERROR_CODE VL_rastercolumn_grant_access(VL_CONNECTION *handle, const char *table_name,
                                           const char *raster_column, int32_t privilege,
                                           int32_t grant, const char *user);
VL_ERROR_CODE VL_rastercolumn_grant_access_API(VL_CONNECTION *handle, const char *table_name,
                                               const char *raster_column, int32_t privilege,
                                               int32_t grant, const char *user);
VL_ERROR_CODE VL_rastercolumn_revoke_access(VL_CONNECTION *handle, const char *table_name,
                                            const char *raster_column, int32_t privilege,
                                            const char *user);
VL_ERROR_CODE VL_rastercolumn_revoke_access_API(VL_CONNECTION *handle, const char *table_name,
                                                const char *raster_column, int32_t privilege,
                                                const char *user);

/* Band checks: -243 an untagged record, -227 a raster column id below 1,
 * -243 a changed statistics or colour map whose flag disagrees with what
 * the record holds. The new band's id into *band_id (-65 null); a band
 * with a colour map sends it along. */
VL_ERROR_CODE VL_rasterband_create(VL_CONNECTION *handle, const VL_RASBANDINFO *band,
                                   int32_t *band_id);
VL_ERROR_CODE VL_rasterband_create_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band,
                                       int32_t *band_id);
/* Sends the record, its update mask and what the mask names: a changed
 * bin function as a computation request (-310 a bin function the pixel
 * type refuses), or the changed statistics, colour map, transform list
 * and metadata blocks (only the colour map to workers below 90000). */
VL_ERROR_CODE VL_rasterband_alter(VL_CONNECTION *handle, const VL_RASBANDINFO *band);
VL_ERROR_CODE VL_rasterband_alter_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band);
VL_ERROR_CODE VL_rasterband_delete(VL_CONNECTION *handle, const VL_RASBANDINFO *band);
VL_ERROR_CODE VL_rasterband_delete_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band);
/* Into a live record (-243), whose attachments are released; -227 a raster
 * column id below 1, -246 a band id below 1. */
VL_ERROR_CODE VL_rasterband_get_info_by_id(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                           int32_t rasterband_id, VL_RASBANDINFO *band);
VL_ERROR_CODE VL_rasterband_get_info_by_id_API(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                               int32_t rasterband_id, VL_RASBANDINFO *band);
/* Every band of the raster column. -227 an id below 1. */
VL_ERROR_CODE VL_rasterband_get_info_list(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                          VL_RASBANDINFO ***band_list, int32_t *count);
VL_ERROR_CODE VL_rasterband_get_info_list_API(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                              VL_RASBANDINFO ***band_list, int32_t *count);
/* Frees a band list with what each record holds; nothing for a count
 * below 1 or NULL. */
void VL_rasterband_free_info_list(int32_t count, VL_RASBANDINFO **band_list);
void VL_rasterband_free_info_list_API(int32_t count, VL_RASBANDINFO **band_list);

/* Raster checks: -245 an untagged record, -229 a raster id below 1, -227 a
 * raster column id below 1. Create takes a raster without an id and
 * gives the new one (-65 null). */
VL_ERROR_CODE VL_raster_create(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                               int32_t *raster_id);
VL_ERROR_CODE VL_raster_create_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                   int32_t *raster_id);
VL_ERROR_CODE VL_raster_delete(VL_CONNECTION *handle, const VL_RASTERINFO *raster);
VL_ERROR_CODE VL_raster_delete_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster);
/* Into a live record (-245); -227, -229 ids below 1. */
VL_ERROR_CODE VL_raster_get_info_by_id(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                       int32_t raster_id, VL_RASTERINFO *raster);
VL_ERROR_CODE VL_raster_get_info_by_id_API(VL_CONNECTION *handle, int32_t rastercolumn_id,
                                           int32_t raster_id, VL_RASTERINFO *raster);
/* Adds a band of the raster's raster column (-227 another) to the raster. */
VL_ERROR_CODE VL_raster_add_band(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                 const VL_RASBANDINFO *band);
VL_ERROR_CODE VL_raster_add_band_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                     const VL_RASBANDINFO *band);
/* As adding; -229 a band whose raster id is neither 0 nor the raster's. */
VL_ERROR_CODE VL_raster_drop_band(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                  const VL_RASBANDINFO *band);
VL_ERROR_CODE VL_raster_drop_band_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                      const VL_RASBANDINFO *band);
/* The raster's bands as a list that VL_rasterband_free_info_list frees. */
VL_ERROR_CODE VL_raster_get_bands(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                  VL_RASBANDINFO ***band_list, int32_t *count);
VL_ERROR_CODE VL_raster_get_bands_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                      VL_RASBANDINFO ***band_list, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
