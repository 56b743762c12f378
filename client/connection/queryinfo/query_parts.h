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
// The shapes a shape source keeps and their list; the source keeps none.
void release_kept_shapes(VL_SHAPESOURCE &source);
// One kept shape: its coordinate reference, what it owns, the record.
void free_kept_shape(VL_SHAPE *shape);

} // namespace queryparts

#endif
