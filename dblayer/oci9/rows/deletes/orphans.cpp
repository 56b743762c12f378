// Documents and rasters that deleted rows alone referred to.
#include "core/instance.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "rows/deletes/deletes.h"
#include "tables/raster_columns.h"
#include "vlm_table_records.h"
#include "xml/xml_documents.h"

namespace
{

int32_t delete_orphan_rasters(DB_STREAM *stream, const VL_REGINFO *registration, const char *table)
{
  DB_INSTANCE *instance = stream->instance;
  VL_RASCOLINFO raster_column{};
  if (int32_t status = DB_rastercolumn_get_info_by_name(instance, stream, table, nullptr,
                                                        registration->owner, &raster_column);
      status != 0) {
    return status;
  }
  const int32_t status =
      db_rastercolumn_delete_orphan_rasters(instance, registration, &raster_column, 0);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status != 0)
    db_copy_dberrno_to_stream(instance, stream);
  return status;
}

} // namespace

int32_t db_delete_orphans(DB_STREAM *stream, const VL_REGINFO *registration, const char *table)
{
  if (registration->flags & VL_REG_XML) {
    if (int32_t status = db_xml_delete_orphan_docs(stream->instance, registration, 0);
        status != 0) {
      db_copy_dberrno_to_stream(stream->instance, stream);
      return status;
    }
  }
  if (registration->flags & VL_REG_RASTER)
    return delete_orphan_rasters(stream, registration, table);
  return 0;
}
