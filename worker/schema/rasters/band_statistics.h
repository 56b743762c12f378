// A band's statistics computed from its stored tiles.
#pragma once

#include "main/server_connection.h"
#include "vlm_raster_records.h"

// Fills the band's statistics record, which holds the requested bin
// function and bin count (and the breaks of bin function 5) and no
// histogram yet: minimum, maximum, mean, standard deviation, the layout
// chosen and the histogram. 0; -1 a tile that does not decode to its
// size, or a record that holds a histogram; -12; -66 a band whose sizes
// or pixel type cannot be read, or a bin count below 1; -311 no valid
// pixel (logged); -316 an unknown compression; the tile read's and the
// decoder's failures. The record must not be stored after a failure.
VL_ERROR_CODE rasterband_compute_stats(Server_Connection *conn, VL_RASBANDINFO *band);
