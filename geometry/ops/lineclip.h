/* Cutting a line by an area into the pieces inside it and outside it. */
#ifndef GK_OPS_LINECLIP_H
#define GK_OPS_LINECLIP_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/overlay.h"
#include "ops/pcomp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Receives one piece: x, y, z and measure of each point (z 0 and measure -1
   when the line has none). */
typedef void (*GkClipPieceCallback)(void *context, const GkSysPoint3M *points, int32_t count);

/* Receives one inside piece as a shape; its result is not looked at. */
typedef GK_ERROR_CODE (*GkAddPieceFunction)(void *context, const GkShape *piece);

/* The engine: hands the inside pieces (and, with `bothSides`, the outside
   pieces too, each led by a marker point of x -1 inside or -2 outside) to
   `callback`, or writes each inside piece into `pieceShape` and hands it to
   `add` when it verifies. Returns the number of pieces or a negative code. */
int32_t GksClipLineToArea(const GkShape *area, const GkShape *line, GkClipPieceCallback callback,
                          GkAddPieceFunction add, void *context, GkShape *pieceShape, int32_t bothSides);

/* The inside pieces as shapes through `add`; GK_TOO_MANY_POINTS when a piece
   does not fit into `pieceShape`. */
int32_t GksLinearFClipToArea(const GkShape *area, const GkShape *line, GkShape *pieceShape, GkAddPieceFunction add,
                             void *context);

/* The inside pieces as point lists through `callback`. */
int32_t GksLinearClipToArea(const GkShape *area, const GkShape *line, GkClipPieceCallback callback, void *context);

/* The pieces of `line` inside `area` (result->both) and outside it
   (result->firstOnly), in one block released with GksFreeOverlay. */
GK_ERROR_CODE GksLineAreaOverlay(const GkShape *area, const GkShape *line, GksOverlayResult *result);

/* x of the marker point that leads a piece in the both-sides mode. */
#define GK_PIECE_INSIDE (-1)
#define GK_PIECE_OUTSIDE (-2)

#ifdef __cplusplus
}
#endif

#endif
