/* Spatial references: the spatial reference record (VL_spatialrefinfo_*),
 * which never talks to the worker, and the requests that create, alter,
 * delete, read and list the stored entries (VL_spatialref_*). Each VL_x
 * calls VL_x_API. A record that is not live ("SrF") is -257 and is left
 * as it was. */
#ifndef VLM_SPATIALREF_API_H
#define VLM_SPATIALREF_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_spatialref.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 for a live record, else 0. */
int32_t VLS_spatialrefinfo_is_ok(const VL_SPATIALREF *spatialrefinfo);
/* Zeroes the record, gives it a new coordinate reference and the tag; the
 * tag stays 0 when the reference cannot be made. */
VL_ERROR_CODE VLS_spatialrefinfo_initialize(VL_SPATIALREF *spatialrefinfo);

/* A new record with an empty coordinate reference (-13 without memory). */
VL_ERROR_CODE VL_spatialrefinfo_create(VL_SPATIALREF **spatialrefinfo);
VL_ERROR_CODE VL_spatialrefinfo_create_API(VL_SPATIALREF **spatialrefinfo);
/* Writes "fRs" over the tag of a live record and frees it with its
 * coordinate reference; anything else is left alone. */
void VL_spatialrefinfo_free(VL_SPATIALREF *spatialrefinfo);
void VL_spatialrefinfo_free_API(VL_SPATIALREF *spatialrefinfo);
/* The target keeps its own coordinate reference, made equal to the
 * source's. */
VL_ERROR_CODE VL_spatialrefinfo_duplicate(const VL_SPATIALREF *src_spatialrefinfo,
                                          VL_SPATIALREF *tgt_spatialrefinfo);
VL_ERROR_CODE VL_spatialrefinfo_duplicate_API(const VL_SPATIALREF *src_spatialrefinfo,
                                              VL_SPATIALREF *tgt_spatialrefinfo);
VL_ERROR_CODE VL_spatialrefinfo_get_srid(const VL_SPATIALREF *spatialrefinfo, int32_t *srid);
VL_ERROR_CODE VL_spatialrefinfo_get_srid_API(const VL_SPATIALREF *spatialrefinfo, int32_t *srid);
VL_ERROR_CODE VL_spatialrefinfo_get_auth_srid(const VL_SPATIALREF *spatialrefinfo,
                                              int32_t *auth_srid);
VL_ERROR_CODE VL_spatialrefinfo_get_auth_srid_API(const VL_SPATIALREF *spatialrefinfo,
                                                  int32_t *auth_srid);
VL_ERROR_CODE VL_spatialrefinfo_set_auth_srid(VL_SPATIALREF *spatialrefinfo, int32_t auth_srid);
VL_ERROR_CODE VL_spatialrefinfo_set_auth_srid_API(VL_SPATIALREF *spatialrefinfo, int32_t auth_srid);
/* Buffers of 64 characters; at most 63 are set. */
VL_ERROR_CODE VL_spatialrefinfo_get_description(const VL_SPATIALREF *spatialrefinfo,
                                                char *description);
VL_ERROR_CODE VL_spatialrefinfo_get_description_API(const VL_SPATIALREF *spatialrefinfo,
                                                    char *description);
VL_ERROR_CODE VL_spatialrefinfo_set_description(VL_SPATIALREF *spatialrefinfo,
                                                const char *description);
VL_ERROR_CODE VL_spatialrefinfo_set_description_API(VL_SPATIALREF *spatialrefinfo,
                                                    const char *description);
/* Buffers of 256 characters; at most 255 are set. */
VL_ERROR_CODE VL_spatialrefinfo_get_auth_name(const VL_SPATIALREF *spatialrefinfo, char *auth_name);
VL_ERROR_CODE VL_spatialrefinfo_get_auth_name_API(const VL_SPATIALREF *spatialrefinfo,
                                                  char *auth_name);
VL_ERROR_CODE VL_spatialrefinfo_set_auth_name(VL_SPATIALREF *spatialrefinfo, const char *auth_name);
VL_ERROR_CODE VL_spatialrefinfo_set_auth_name_API(VL_SPATIALREF *spatialrefinfo,
                                                  const char *auth_name);
/* Copies the record's coordinate reference into `coordref`. */
VL_ERROR_CODE VL_spatialrefinfo_get_coordref(const VL_SPATIALREF *spatialrefinfo,
                                             VL_COORDREF *coordref);
VL_ERROR_CODE VL_spatialrefinfo_get_coordref_API(const VL_SPATIALREF *spatialrefinfo,
                                                 VL_COORDREF *coordref);
/* Copies `coordref` into the record's own. */
VL_ERROR_CODE VL_spatialrefinfo_set_coordref(VL_SPATIALREF *spatialrefinfo,
                                             const VL_COORDREF *coordref);
VL_ERROR_CODE VL_spatialrefinfo_set_coordref_API(VL_SPATIALREF *spatialrefinfo,
                                                 const VL_COORDREF *coordref);

/* Requests. A create of an entry equal to a stored one answers -254 and
 * fills the record with the stored entry. */
VL_ERROR_CODE VL_spatialref_create(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo);
VL_ERROR_CODE VL_spatialref_create_API(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo);
VL_ERROR_CODE VL_spatialref_alter(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo);
VL_ERROR_CODE VL_spatialref_alter_API(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo);
VL_ERROR_CODE VL_spatialref_delete(VL_CONNECTION *handle, int32_t srid);
VL_ERROR_CODE VL_spatialref_delete_API(VL_CONNECTION *handle, int32_t srid);
VL_ERROR_CODE VL_spatialref_get_info(VL_CONNECTION *handle, int32_t srid,
                                     VL_SPATIALREF *spatialrefinfo);
VL_ERROR_CODE VL_spatialref_get_info_API(VL_CONNECTION *handle, int32_t srid,
                                         VL_SPATIALREF *spatialrefinfo);
/* An array of count handles, freed with VL_spatialref_free_info_list. */
VL_ERROR_CODE VL_spatialref_get_info_list(VL_CONNECTION *handle,
                                          VL_SPATIALREF ***spatialrefinfo_list_addr,
                                          int32_t *count_addr);
VL_ERROR_CODE VL_spatialref_get_info_list_API(VL_CONNECTION *handle,
                                              VL_SPATIALREF ***spatialrefinfo_list_addr,
                                              int32_t *count_addr);
void VL_spatialref_free_info_list(int32_t count, VL_SPATIALREF **spatialrefinfo);
void VL_spatialref_free_info_list_API(int32_t count, VL_SPATIALREF **spatialrefinfo);

#ifdef __cplusplus
}
#endif

#endif
