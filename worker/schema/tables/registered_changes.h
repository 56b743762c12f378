// The pattern of a schema change on a business table: an unregistered
// table is changed at once; a registered one is checked (a view, the
// application's restriction) and changed under its exclusive table lock;
// the change of a registered table carries its adds table with it.
#pragma once

#include <functional>

#include "main/server_connection.h"
#include "vlm_reginfo.h"

namespace tables
{

struct ChangeRules {
  bool refuse_views = true; // -251 on a registered view
  bool take_lock = true;    // a grant takes none
};

// `change` runs with the registration (zeroed when unregistered) and
// whether the table is registered; it records its own failures.
VL_ERROR_CODE change_table(Server_Connection *conn, const char *table, ChangeRules rules,
                           const std::function<VL_ERROR_CODE(const VL_REGINFO &, bool)> &change);

} // namespace tables
