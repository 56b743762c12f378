// The aliases of a query's tables, kept by layers/ (layers/table_aliases.h)
// for the folders that name them by this path.
#pragma once

#include "layers/table_aliases.h"
