// The update of the rows a where clause selects: the plain table's UPDATE,
// or, for shapes and XML documents, the rows that have a feature or a
// document first and then those that have none.
#include <functional>

#include "core/stream/stream.h"
#include "query/stream_auto_log.h"
#include "rows/updates/update_paths.h"
#include "rows/values/row_values.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kNoRowsUpdated = -1005;

int32_t switch_logging_on(DB_STREAM *stream, VL_LOG descriptor)
{
  if (descriptor <= 0 || stream->auto_log.on)
    return 0;
  if (!stream->update.executed)
    return DB_stream_set_auto_log(stream, descriptor);
  return db_stream_attach_logfile(stream, descriptor);
}

// Runs the steps in order: the first failure ends the update; else -1005
// when every step wrote nothing.
template <typename... Steps> int32_t combine(Steps... steps)
{
  bool wrote = false;
  for (auto &step : {std::function<int32_t()>(steps)...}) {
    const int32_t status = step();
    if (status != 0 && status != kNoRowsUpdated)
      return status;
    wrote = wrote || status == 0;
  }
  return wrote ? 0 : kNoRowsUpdated;
}

int32_t run_steps(DB_STREAM *stream, const int16_t *indicators)
{
  const int32_t shape = stream->row_values.shape_column;
  const bool xml = stream->update.xml_count > 0;
  if (shape < 0 || indicators[shape] == VL_IND_NULL) {
    if (!xml)
      return S_update_table_rows(stream);
    return combine([&] { return S_update_existing_features_xml(stream, indicators, shape >= 0); },
                   [&] { return S_update_non_existent_xml(stream, indicators); });
  }
  if (!xml) {
    return combine([&] { return S_update_existing_features_xml(stream, indicators, 1); },
                   [&] { return S_update_non_existent_features(stream, indicators, 1, -1); });
  }
  return combine([&] { return S_update_existing_features_xml(stream, indicators, 1); },
                 [&] { return S_update_non_existent_features(stream, indicators, 1, -1); },
                 [&] { return S_update_non_existent_xml(stream, indicators); });
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_execute_update_table(DB_STREAM *stream,
                                                        const int16_t *indicators,
                                                        void *const *values, VL_LOG descriptor)
{
  DB_stream_clear_xerr(stream);
  int32_t status = switch_logging_on(stream, descriptor);
  if (status == 0)
    status = S_copy_row_data(stream, indicators, values, 0);
  if (status == 0)
    status = run_steps(stream, indicators);
  stream->update.executed = 1;
  return status;
}
