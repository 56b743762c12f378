// Privileges on a registered table passed on to the document and index
// tables of its XML columns.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Grants the mask on the business table (UPDATE, INSERT or DELETE bring
// SELECT) and on each XML column's document and index tables, where
// UPDATE also brings INSERT and DELETE (documents are replaced by rows of
// their own). A column without index table is granted on its document
// table only. 0; the grant's failure; -51 (recorded).
int32_t db_xml_grant_access(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t mask,
                            const char *grantee, int32_t grant_option);

// Revokes the mask from the grantee, who holds `held` on the business
// table: SELECT stays while UPDATE, INSERT or DELETE stay; on the XML
// tables INSERT and DELETE go with UPDATE unless held for themselves, and
// stay while UPDATE stays. Nothing left to revoke is 0. 0; the revoke's
// failure; -51 (recorded).
int32_t db_xml_revoke_access(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t mask,
                             const char *grantee, int32_t held);

// The privilege arithmetic of the two, apart from the SQL.
struct XmlPrivileges {
  int32_t business; // on the business table
  int32_t xml;      // on the document and index tables
};
XmlPrivileges db_xml_granted_privileges(int32_t mask);
XmlPrivileges db_xml_revoked_privileges(int32_t mask, int32_t held);
