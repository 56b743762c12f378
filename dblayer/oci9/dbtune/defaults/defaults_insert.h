// The built-in rows a load of VLM.DBTUNE did not bring, each warned about
// and inserted in the caller's open transaction.
#pragma once

#include <stdint.h>

#include <string>

#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/insert/dbtune_insert.h"
#include "vlm_dbinstance.h"


// For every keyword whose complete flag is 0, every built-in row whose
// seen flag is 0: the warning naming source_name (the keyword file, or
// "DBTUNE"), then the row, all rows in one execution of the insert block
// (the warnings logged up to the first failing row). Neither commits nor
// rolls back. 0; -69 (on the instance too) when the connection is lost,
// nothing inserted; a failed preparation's status; the status of the
// first failed insert as S_insert_dbtuneTab_row gives it, later rows not
// kept.
int32_t S_insert_dbtuneTab_defaults_data(DB_INSTANCE *instance, const char *source_name,
                                         const DB_DBTUNE_KEYWORD_COMPLETE *keyword_complete,
                                         DB_DBTUNE_ROW *failed_row,
                                         const DB_DBTUNE_PARAM_SEEN *param_seen);

namespace vlmdb::dbtune
{

// The warning written for a missing built-in row of the keyword.
std::string default_row_warning(const char *source_name, const char *keyword,
                                const DefaultRow &row);

} // namespace vlmdb::dbtune
