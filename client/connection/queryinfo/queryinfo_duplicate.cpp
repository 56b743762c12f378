// Copying one query information record into another, each part through
// its public setter.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>

namespace
{

void clear_xpath(VL_QUERYINFO &info)
{
  for (int32_t i = 0; i < info.num_xpath_exprs; ++i) {
    std::free(info.xpath_exprs[i]);
    std::free(info.xpath_tables[i]);
    std::free(info.xpath_columns[i]);
  }
  info.num_xpath_exprs = 0;
}

void clear_doc_props(VL_QUERYINFO &info)
{
  for (int32_t i = 0; i < info.num_doc_props; ++i) {
    std::free(info.doc_prop_tables[i]);
    std::free(info.doc_prop_columns[i]);
  }
  info.num_doc_props = 0;
}

VL_ERROR_CODE copy(const VL_QUERYINFO &source, VL_QUERYINFO *target)
{
  VL_ERROR_CODE status = VL_queryinfo_set_columns_API(target, source.num_columns, source.columns);
  if (status == 0)
    status = VLS_queryinfo_set_construct(target, source.construct);
  if (status != 0)
    return status;
  target->query_type = source.query_type;
  target->entity_type = source.entity_type;
  // The stored text already starts with its blank, and gains one more.
  status = VL_queryinfo_set_by_clause_API(target, source.by_clause);
  if (status == 0)
    status = VL_queryinfo_set_logfile_API(target, source.logfile);
  if (status != 0)
    return status;
  clear_xpath(*target);
  for (int32_t i = 0; status == 0 && i < source.num_xpath_exprs; ++i)
    status = VL_queryinfo_set_xpath_constraint_API(target, source.xpath_tables[i],
                                                   source.xpath_columns[i], source.xpath_exprs[i]);
  if (status != 0)
    return status;
  clear_doc_props(*target);
  for (int32_t i = 0; status == 0 && i < source.num_doc_props; ++i)
    status = VL_queryinfo_set_xml_doc_property_API(target, source.doc_prop_tables[i],
                                                   source.doc_prop_columns[i], source.doc_props[i]);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_queryinfo_duplicate_API(VL_QUERYINFO *src_queryinfo,
                                                    VL_QUERYINFO *tgt_queryinfo)
{
  if (const VL_ERROR_CODE status = queryinfo::check(src_queryinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_query_info_ok(tgt_queryinfo); status != 0)
    return status;
  if (src_queryinfo == tgt_queryinfo)
    return 0; // a record is its own copy
  return copy(*src_queryinfo, tgt_queryinfo);
}
