/* Grid shift transformation methods: NADCON and HARN (.los/.las pairs) and
 * NTv2 (.gsb files), looked up under the data home (kp_get_datahome).
 *
 * Points are n pairs of doubles (longitude, latitude) in radians, converted
 * in place; each function returns the number of points it converted. The
 * method functions have the KP_METHOD_FUNC argument list and use only the
 * dataset name, the points and the three constant arrays.
 *
 * A dataset name is relative to its method's folder: names that are
 * absolute or contain "." or ".." components are refused (no path, nothing
 * converted).
 */
#ifndef KP_GRIDSHIFT_H
#define KP_GRIDSHIFT_H

#include "kpproj.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the path buffers filled by the set-path functions. */
#define KP_GRID_PATH_SIZE 1024

/* ---- NADCON and HARN ------------------------------------------------------ */

int32_t kp_nadcon_fwd(const double *source_spheroid, const double *target_spheroid, const double *values,
                      const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                      const float *fvals, const double *dvals);
int32_t kp_nadcon_inv(const double *source_spheroid, const double *target_spheroid, const double *values,
                      const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                      const float *fvals, const double *dvals);
int32_t kp_harn_fwd(const double *source_spheroid, const double *target_spheroid, const double *values,
                    const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                    const float *fvals, const double *dvals);
int32_t kp_harn_inv(const double *source_spheroid, const double *target_spheroid, const double *values,
                    const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                    const float *fvals, const double *dvals);
int32_t kp_nadcon_constants(KP_GTCONSTANTS constants, const char *dataset);
int32_t kp_harn_constants(KP_GTCONSTANTS constants, const char *dataset);

/* <data home>/<folder>/<base>.los and .las into buffers of KP_GRID_PATH_SIZE;
 * both empty when there is no data home or the name is refused. */
void kp_nadcon_harn_setpath(const char *dataset, const char *folder, char *los_path, char *las_path);
/* Loads both grids; the number of float values loaded, 0 on failure. */
int32_t kp_nadcon_harn_constants(KP_GTCONSTANTS constants, const char *los_path, const char *las_path);
int32_t kp_nadcon_harn_fwd(const char *los_path, const char *las_path, int32_t n, double *points);
int32_t kp_nadcon_harn_inv(const char *los_path, const char *las_path, int32_t n, double *points);
int32_t kp_nadcon_harn_const_fwd(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                                 double *points);
int32_t kp_nadcon_harn_const_inv(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                                 double *points);
/* Reads the header; xmin, dx, ymin and dy are the stored float32 values.
 * 1 on success; 0 when a read falls short, a count is below 1 or the grid
 * the header describes does not fit in the file. */
int kp_read_harn_header(FILE *file, int32_t *ncols, int32_t *nrows, float *xmin, float *dx, float *ymin,
                        float *dy, int32_t *record_length, int32_t *swap);
/* The four node shifts of the cell with lower-left node (i, j): (i, j),
 * (i + 1, j), (i, j + 1), (i + 1, j + 1). Nonzero on success. */
int kp_read_harn_shifts(FILE *file, int32_t i, int32_t j, int32_t record_length, int32_t swap, float *shifts);

/* ---- NTv2 ----------------------------------------------------------------- */

int32_t kp_ntv2_fwd(const double *source_spheroid, const double *target_spheroid, const double *values,
                    const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                    const float *fvals, const double *dvals);
int32_t kp_ntv2_inv(const double *source_spheroid, const double *target_spheroid, const double *values,
                    const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,
                    const float *fvals, const double *dvals);
int32_t kp_ntv2_constants(KP_GTCONSTANTS constants, const char *dataset);

/* <data home>/<folder>/<relative name>[.gsb] into a buffer of
 * KP_GRID_PATH_SIZE; empty when there is no data home or the name is
 * refused. */
void kp_ntv2_setpath(const char *dataset, const char *folder, char *path);
int kp_ntv2_file_exists(const char *path);
/* Loads the file; the number of float values loaded, 0 on failure. */
int32_t kp_ntv2_constants_get(KP_GTCONSTANTS constants, const char *path);
/* Reads the overview header: 11 when it is complete and NUM_OREC is 11,
 * else 0. The unit code is 1 seconds, 2 minutes, 3 degrees, 4 radians, 0
 * for any other GS_TYPE. */
int32_t kp_read_ntv2_ovrvw_header(FILE *file, int32_t *subgrids, int32_t *unit, int32_t *padded, int32_t *swap);
int32_t kp_ntv2_file_fwd(const char *path, int32_t n, double *points);
int32_t kp_ntv2_file_inv(const char *path, int32_t n, double *points);
int32_t kp_ntv2_const_fwd(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                          double *points);
int32_t kp_ntv2_const_inv(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                          double *points);

#ifdef __cplusplus
}
#endif

#endif
