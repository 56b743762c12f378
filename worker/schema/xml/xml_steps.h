// Steps the XML index and column operations share: the definition
// transaction, the checks of a column's table and of an index's tags, and
// the comparison of two index definitions.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_reginfo.h"
#include "vlm_xml_records.h"

namespace xml
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInvalidType = -53;
constexpr VL_ERROR_CODE kNotOwner = -96;
constexpr VL_ERROR_CODE kWrongDatabase = -162;
constexpr VL_ERROR_CODE kColumnExists = -331;
constexpr VL_ERROR_CODE kIndexExists = -333;
constexpr VL_ERROR_CODE kNoIndex = -334;
constexpr VL_ERROR_CODE kUnchangeable = -335;
constexpr VL_ERROR_CODE kColumnUnchangeable = -410;
constexpr int32_t kXmlFlag = 0x2000;

// The definition transaction: its status, the extended error recorded.
VL_ERROR_CODE begin(Server_Connection *conn);
VL_ERROR_CODE commit(Server_Connection *conn);
// Rolls back and hands the status back; `copy` records the DBMS layer's
// extended error first.
VL_ERROR_CODE fail(Server_Connection *conn, VL_ERROR_CODE status, bool copy);

// The table's registration when the current user owns it (-96) in the
// current database (-162); a failed look-up is recorded.
VL_ERROR_CODE owned_registration(Server_Connection *conn, const char *table,
                                 VL_REGINFO *registration);

// Each tag path checked in the client's text; the first failure recorded.
VL_ERROR_CODE validate_tags(Server_Connection *conn, const VL_XMLINDEXINFO &index);

// True when the two definitions have the same owner, name, type and tags
// (matched by wide name, in any order) with the same data type, alias,
// description and exclusion.
bool same_definition(const VL_XMLINDEXINFO &given, const VL_XMLINDEXINFO &stored);

// The column's index table goes, and its index definition with it unless
// a template; the first failure is recorded and returned.
VL_ERROR_CODE detach_index(Server_Connection *conn, const VL_XMLCOLUMNINFO &column);

// The table's column registry rows after an XML column was made
// (`column`) or removed (null), and the rows this connection and the
// others hold dropped; the first failure is recorded and returned.
VL_ERROR_CODE register_xml_column(Server_Connection *conn, const VL_REGINFO &registration,
                                  const char *column);

// "owner.name" of an index with an owner, else its name.
void index_name(const VL_XMLINDEXINFO &index, char *name, size_t size);

} // namespace xml
