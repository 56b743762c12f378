/* The steps of the first session that store and query features: a table
 * of places, a layer of points on it, five places inserted through a
 * stream, a window queried through the layer's grid index with the shapes
 * read back, and the table removed with its layer. The table is
 * FIRST_SESSION_PLACES of the session's user; a table of that name left by
 * an earlier session is removed first. */
#ifndef FIRST_SESSION_PLACES_H
#define FIRST_SESSION_PLACES_H

#include "session_steps.h"

VL_ERROR_CODE make_places_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
VL_ERROR_CODE make_places_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
VL_ERROR_CODE insert_places(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
VL_ERROR_CODE query_places_window(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
VL_ERROR_CODE remove_places_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);

#endif
