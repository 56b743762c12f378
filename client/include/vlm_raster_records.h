/* Raster column, raster, raster transform and XML tag records, with their
 * native images and XDR forms. */
#ifndef VLM_RASTER_RECORDS_H
#define VLM_RASTER_RECORDS_H

#include "vlm_wire.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of rastercolumn_mask. */
#define VL_RASCOL_LOAD_MODE 0x100000

typedef struct VL_RASCOLINFO {
  char tag[4]; /* "RaS" */
  int32_t rastercolumn_id;
  char description[64];
  char database_name[32]; /* the last byte is a marker that travels too */
  char owner[32];
  char table_name[160];
  char raster_column[32];
  int32_t cdate;
  int32_t privileges;
  char config_keyword[32];
  uint32_t minimum_id;
  int32_t base_rastercolumn_id;
  uint32_t rastercolumn_mask;
  VL_COORDREF *coordref; /* owned, may be null */
} VL_RASCOLINFO;

/* Band flags; the maximum pyramid level is in the high half. */
#define VL_RASBAND_STATISTICS   0x8000
#define VL_RASBAND_AUTO_PYRAMID 0x4000
#define VL_RASBAND_COLORMAP     0x2000
#define VL_RASBAND_METADATA     0x400

/* Bits of update_mask: attachments changed since the band was read. */
#define VL_RASBAND_CHANGED_STATISTICS 0x01
#define VL_RASBAND_CHANGED_COLORMAP   0x02

typedef struct VL_RASBANDINFO {
  char tag[4]; /* "BnD" */
  int32_t band_id;
  int32_t sequence_nbr;
  int32_t cdate;
  int32_t mdate;
  int32_t band_flags;
  int32_t band_types; /* pixel type word */
  int32_t band_width;
  int32_t band_height;
  int32_t tile_width;
  int32_t tile_height;
  double block_origin_x;
  double block_origin_y;
  int32_t raster_id;
  int32_t rastercolumn_id;
  VL_ENVELOPE extent;
  char band_name[64];
  /* Owned blocks and the connection never travel; a decoded band owns no
   * block and keeps its connection. */
  struct VL_RASSTATS_S *statistics;
  struct VL_RASCOLORMAP_S *colormap;
  void *connection;
  uint32_t update_mask; /* VL_RASBAND_CHANGED_* */
  struct VL_RASTRANSFORM_S *transforms;
  struct VL_RASMETADATA_S *metadata;
} VL_RASBANDINFO;

/* Hands out the next pixel data and mask, or tiles in tile import mode. */
typedef int32_t (*VL_RASTER_DATA_CALLBACK)(void *callback_data, void **data, int32_t *length,
                                           void **mask, int32_t *mask_length);

#define VL_RASTERATTR_SKIP_LEVEL_ONE 0x1

typedef struct VL_RASTERATTR {
  char tag[4]; /* "AtR" */
  int32_t input_mode;
  int32_t mosaic_mode; /* 1 merge, 2 delete */
  int32_t raster_id;
  int32_t rascol_id;
  VL_RASTER_DATA_CALLBACK callback;
  void *callback_data;
  int32_t mask_mode;
  int32_t import_mode;
  int32_t tile_width;
  int32_t tile_height;
  int32_t band_width;
  int32_t band_height;
  int32_t num_bands;
  int32_t pixel_type;
  uint32_t compression;
  int32_t max_level;
  uint32_t flags;
  int32_t set_null_data;
  int32_t is_max_level_set;
  int32_t colormap_length;
  void *colormap; /* owned */
  int32_t interpolation;
  void *connection; /* not owned */
  int32_t refreshed;
  struct VL_RASTERINFO *raster_info; /* owned */
  struct VL_RASBANDINFO **band_list; /* owned, num_bands entries */
  VL_ENVELOPE extent;
  double tile_origin_x;
  double tile_origin_y;
  double block_origin_x;
  double block_origin_y;
} VL_RASTERATTR;

typedef struct VL_RASCONSTRAINT {
  char tag[4];   /* "FtR" */
  int32_t level; /* pyramid level, -1 unset */
  int32_t num_bands;
  int32_t *band_list; /* owned, num_bands band numbers */
  int32_t has_envelope;
  int32_t min_column; /* envelope in tiles */
  int32_t min_row;
  int32_t max_column;
  int32_t max_row;
  int32_t interleave;
} VL_RASCONSTRAINT;

typedef struct VL_RASTERINFO {
  char tag[4]; /* "RaT" */
  int32_t raster_id;
  int32_t rastercolumn_id;
  char description[64];
} VL_RASTERINFO;

typedef struct VL_XMLTAGINFO {
  char tag[4];        /* "XaG" */
  char tag_name[512]; /* UTF-16, terminated: at most 255 code units */
  int32_t data_type;  /* 1 or 2 */
  int32_t alias;
  char description[64];
  int32_t is_excluded;
  int32_t tag_id; /* the server's key of the tag; not sent */
} VL_XMLTAGINFO;

/* Transformation types of a raster band's transform. */
#define VL_TRANSFORM_UNKNOWN    0
#define VL_TRANSFORM_PLANER     1
#define VL_TRANSFORM_PROJECTIVE 2
#define VL_TRANSFORM_POLYNOMIAL 3
#define VL_TRANSFORM_CUSTOM     4

/* One transformation of a raster band; the payload follows the type. */
typedef struct VL_TRANSFORMINFO {
  char tag[4];  /* "XfM" */
  int32_t type; /* VL_TRANSFORM_* */
  char name[256];
  union {
    struct {
      KP_COORDSYS coordsys; /* owned, or NULL */
      KP_GEOGTRAN geogtran; /* owned, or NULL */
    } projective;
    struct {
      int32_t polynomial_type; /* 0, 1 or 2: 6, 12 or 20 coefficients used */
      double coefficients[20];
    } polynomial;
    struct {
      int32_t custom_type;
      int32_t length;
      unsigned char *data; /* owned when length is 1 or more */
    } custom;
  } payload;
} VL_TRANSFORMINFO;

#define VLS_RASCOLINFO_IMAGE_SIZE    384
#define VLS_RASBANDINFO_IMAGE_SIZE   188
#define VLS_RASBANDINFO_83_IMAGE_SIZE 180
#define VLS_RASTERATTR_IMAGE_SIZE    172
#define VLS_RASTERATTR_82_IMAGE_SIZE 156
#define VLS_RASTERINFO_IMAGE_SIZE    76
#define VLS_XMLTAGINFO_IMAGE_SIZE    596

/* The word at 380 tells only whether a coordinate reference follows. */
void VLS_put_rascolinfo_image(const VL_RASCOLINFO *column, unsigned char *image);
/* Leaves the reader's tag and coordinate reference; returns whether the
 * image announces a coordinate reference. */
int32_t VLS_get_rascolinfo_image(const unsigned char *image, VL_RASCOLINFO *column);
/* Pointer words of the image are zero. */
void VLS_put_rasbandinfo_image(const VL_RASBANDINFO *band, unsigned char *image);
void VLS_get_rasbandinfo_image(const unsigned char *image, VL_RASBANDINFO *band);
/* Reference words are zero; the 8.2 image is the first 156 bytes. */
void VLS_put_rasterattr_image(const VL_RASTERATTR *attr, unsigned char *image);
/* size VLS_RASTERATTR_IMAGE_SIZE or VLS_RASTERATTR_82_IMAGE_SIZE; fields
 * beyond it and the references stay the reader's. */
void VLS_get_rasterattr_image(const unsigned char *image, int32_t size, VL_RASTERATTR *attr);
void VLS_put_rasterinfo_image(const VL_RASTERINFO *raster, unsigned char *image);
void VLS_get_rasterinfo_image(const unsigned char *image, VL_RASTERINFO *raster);
void VLS_put_xmltaginfo_image(const VL_XMLTAGINFO *tag, unsigned char *image);
void VLS_get_xmltaginfo_image(const unsigned char *image, VL_XMLTAGINFO *tag);

/* The database name goes out as all 32 bytes of its field and comes back
 * as a string of at most 32 bytes; the coordinate reference does not
 * travel with the record. */
bool_t xdr_RASTERCOLUMN(XDR *xdrs, VL_RASCOLINFO *column);
/* Serves 8.3 peers too. */
bool_t xdr_RASTERBAND(XDR *xdrs, VL_RASBANDINFO *band);
/* The 8.2 form lacks import_mode and the block origin and leaves them. */
bool_t xdr_RASTERATTR(XDR *xdrs, VL_RASTERATTR *attr);
bool_t xdr_RASTERATTR_82(XDR *xdrs, VL_RASTERATTR *attr);
/* The band numbers follow their count, the tile envelope only when
 * has_envelope is set. Decoding allocates band_list (malloc) and clears an
 * envelope that was not sent; XDR_FREE releases band_list. */
bool_t xdr_RASCONSTRAINT(XDR *xdrs, VL_RASCONSTRAINT *constraint);
bool_t xdr_RASTER(XDR *xdrs, VL_RASTERINFO *raster);
bool_t xdr_VL_XMLTAGINFO_RECORD(XDR *xdrs, VL_XMLTAGINFO *tag);

#ifdef __cplusplus
}
#endif

#endif
