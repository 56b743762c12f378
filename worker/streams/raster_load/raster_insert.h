/* The raster of a row inserted or updated through a stream, loaded after
 * the row: its attribute received, the raster and its bands made, the
 * band list sent, the tiles taken from the client's tile buffers and
 * stored, then the pyramid levels built. */
#ifndef WORKER_STREAMS_RASTER_LOAD_RASTER_INSERT_H
#define WORKER_STREAMS_RASTER_LOAD_RASTER_INSERT_H

#include <stdint.h>

#include "streams/raster_load/raster_update.h"
#include "streams/server_stream.h"
#include "vlm_channel.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the raster the client sends after the row. `cell` receives the
 * attribute with the new raster's id: what the row's raster column
 * stores. *raster_id is set as soon as the raster exists, so that the
 * caller deletes it when the row fails. With `update` (a where-update
 * outside a state) the raster of the row the update selects gets new
 * bands in place of its own, which the load detaches and lists in the
 * record (a row without raster gets a new one), or for a mosaic grow to
 * take the new image (see raster_mosaic.h); -1005 when no single row is
 * selected, -229 for a mosaic into a row without raster. An update of the pyramid settings alone
 * (no image size) alters the bands of the row's raster, hides the levels
 * they no longer keep and rebuilds the rest from the stored tiles, and is
 * answered with one status (-235 for a row without raster). A failure before the band list
 * went out is answered to the client as one status; one while a buffer
 * that is not the last is handled replaces that buffer's answer; later
 * ones are left to the row's answer. 0; -10 (also the stream's error);
 * -12; -66 for an attribute the load cannot take, a raster column other
 * than the stream's or a tile of another raster's band or of a level
 * above 0; -303 for a mosaic into a new row; -401, -402 for an image origin that cannot
 * be or is not on the cell grid; -3002 for an empty buffer before the
 * last; a buffer's own status; the failures of the raster, band, tile
 * and pyramid writes. */
VL_ERROR_CODE S_read_and_insert_raster(CHANLSYS *channel, Server_Stream *stream,
                                       VL_RASTERATTR *cell, int32_t *rastercolumn_id,
                                       int32_t *raster_id, SV_RASTER_UPDATE *update);

/* Reads the raster exchange of a row that fails before its raster is
 * loaded (the column id, attribute and colour map) and answers `status`
 * to it, so that the client reads the row's own answer next. -10 (also the
 * stream's error) when the exchange cannot be read or answered, else
 * `status`. */
VL_ERROR_CODE S_refuse_raster_load(CHANLSYS *channel, Server_Stream *stream, VL_ERROR_CODE status);

#ifdef __cplusplus
}
#endif

#endif
