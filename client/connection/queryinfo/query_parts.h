// Releasing the contents of the select, from and where parts that a
// query information record embeds and the query builder's objects hold.
#ifndef VLM_CONNECTION_QUERY_PARTS_H
#define VLM_CONNECTION_QUERY_PARTS_H

#include "vlm_query_builder.h"

namespace queryparts
{

// Each releases what the part's entries own and the entry list, and
// leaves the part empty; its tag word is not touched.
void release_select(VL_QUERYSELECT &select);
void release_from(VL_QUERYFROM &from);
void release_where(VL_QUERYWHERE &where);
// A shape source with its kept shapes; nothing for NULL or a record that
// is not a live shape source.
void free_shapesource(VL_SHAPESOURCE *source);

} // namespace queryparts

#endif
