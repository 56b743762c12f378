// "SDO_NN(g, w, 'sdo_num_res=n'[, k]) = 'TRUE'": the rows of g's table
// nearest the window, and SDO_NN_DISTANCE(k) their distance.
#pragma once

#include "sql/token.h"

namespace vlmoci::sql
{

void rewrite_nearest_neighbours(Tokens &tokens);

} // namespace vlmoci::sql
