// The XML columns of a business table that is dropped: their index tables,
// own index definitions and document storage go before the table does.
#pragma once

#include "main/server_connection.h"
#include "vlm_reginfo.h"

namespace xml
{

// Every XML column of "[owner.]table"; the business columns are left to
// the table. The first failure is recorded and returned; the steps after
// it still run.
VL_ERROR_CODE remove_table_xml_columns(Server_Connection *conn, const char *table,
                                       const VL_REGINFO &registration);

} // namespace xml
