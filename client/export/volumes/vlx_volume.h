/* The volume layer of export files: the buffered XDR stream of a file
 * split into volume files name.000, name.001, ..., each opened by a
 * volume header (20 bytes from 8.1 on, 8 before). Values continue byte for
 * byte after the header of the next volume. The name "-" is the standard
 * input or output: one volume that cannot be positioned. */
#ifndef VLM_EXPORT_VLX_VOLUME_H
#define VLM_EXPORT_VLX_VOLUME_H

#include "vlm_error.h"
#include "vlm_vlmxfile.h"
#include "vlm_xdrbuf.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLX_MODE_READ   1
#define VLX_MODE_WRITE  2
#define VLX_MODE_UPDATE 3

/* Bytes of the volume header before 8.1, and from 8.1 on. */
#define VLX_SHORT_HEADER_SIZE  8
#define VLX_VOLUME_HEADER_SIZE 20
/* The buffer of a file opened for export or import, and the short look of
 * delete and release information. */
#define VLX_STREAM_BUFFER_SIZE 65536
#define VLX_PEEK_BUFFER_SIZE   (-2048)
/* Room of a volume name: the base name and ".nnn". */
#define VLX_BASE_NAME_SIZE   (VL_VLMXFILE_NAME_MAX + 1)
#define VLX_VOLUME_NAME_SIZE (VLX_BASE_NAME_SIZE + 4)

typedef struct VLXVOLINFO VLXVOLINFO;

/* Makes the state; for reading it opens the first volume and checks its
 * header. The state is handed out even when that fails (the caller
 * closes it). mode VLX_MODE_*; message stream and verbose flag from the
 * handle. */
VL_ERROR_CODE VLXVOLINFO_create(VLXVOLINFO **state, const char *name, int64_t volume_size,
                                int32_t mode, int32_t buffer_size, VL_VLMXINFO *handle);
VL_ERROR_CODE VLXVOLINFO_ok(const VLXVOLINFO *state);
VL_ERROR_CODE VLXVOLINFO_get_xdrbufinfo(VLXVOLINFO *state, XDRBUF **stream);
/* Takes the header image to write; only before the first byte. Version
 * 302 files are one volume. */
VL_ERROR_CODE VLXVOLINFO_set_vlxversion(VLXVOLINFO *state, const VL_VLMXRELEASE *image);
/* The header image of the last volume read (or to be written). */
const VL_VLMXRELEASE *VLXVOLINFO_header_image(const VLXVOLINFO *state);
/* The stream of the current volume, or null. */
FILE *VLXVOLINFO_file(const VLXVOLINFO *state);
/* 1 when the file is cut into numbered volumes. */
int32_t VLXVOLINFO_is_multi_volume(const VLXVOLINFO *state);
/* The status of the read callback's last failure (a volume that cannot be
 * read or whose header is refused); 0 while reads only ran out of data. */
VL_ERROR_CODE VLXVOLINFO_read_error(const VLXVOLINFO *state);

/* The XDRBUF callbacks: bytes moved, 0 at the end of data, -1 on failure;
 * a count of -1 closes the current volume. */
int VLXVOL_writen(void *state, char *bytes, int count);
int VLXVOL_readn(void *state, char *bytes, int count);

VL_ERROR_CODE VLXVOL_getpos(VLXVOLINFO *state, int32_t *volume, int64_t *position);
VL_ERROR_CODE VLXVOL_setpos(VLXVOLINFO *state, int32_t volume, int64_t position);
VL_ERROR_CODE VLXVOL_set_iomode(VLXVOLINFO *state, int32_t mode);
VL_ERROR_CODE VLXVOL_eof(VLXVOLINFO *state);
VL_ERROR_CODE VLXVOL_flush(VLXVOLINFO *state);
/* Ends the stream, closes the current volume and frees the state; a
 * failure keeps the state and is returned. */
VL_ERROR_CODE VLXVOL_close(VLXVOLINFO *state);
/* Frees the state without writing what its stream holds (a handle freed
 * without its close, or a close that failed). */
void VLXVOL_discard(VLXVOLINFO *state);

/* One 32-bit long in the stream's direction: true on success. */
bool_t VLXVOL_xdr_long(VLXVOLINFO *state, int32_t *value);
VL_ERROR_CODE VLXVOL_read_long(VLXVOLINFO *state, int32_t *value);
VL_ERROR_CODE VLXVOL_write_long(VLXVOLINFO *state, int32_t value);

/* The name of volume `number` of a multi-volume file: "%s.%3.3d". */
void VLXVOL_volume_name(const char *base, int32_t number, char *name);
/* name with the extension added to its last component, unless that
 * component already ends in it (any case); path holds VLX_VOLUME_NAME_SIZE. */
void VLXVOL_add_extension(const char *name, const char *extension, char *path);

#ifdef __cplusplus
}
#endif

#endif
