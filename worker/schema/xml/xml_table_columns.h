// The XML columns of a business table that is dropped or emptied: their
// index tables, own index definitions and document storage go before the
// table does; an emptied table's documents and index rows go after its
// rows, and the document ids start again at each column's minimum id.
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

// Every XML column of the emptied "[owner.]table". The first failure is
// recorded and ends the work.
VL_ERROR_CODE empty_table_xml_columns(Server_Connection *conn, const char *table,
                                      const VL_REGINFO &registration);

} // namespace xml
