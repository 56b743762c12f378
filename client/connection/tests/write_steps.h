// Worker steps of the row write set-ups and helpers of their tests.
#ifndef VLM_CONNECTION_TESTS_WRITE_STEPS_H
#define VLM_CONNECTION_TESTS_WRITE_STEPS_H

#include "fake_worker.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_row.h"
#include "worker_answers.h"

#include <string>
#include <vector>

namespace writesteps
{

inline constexpr int32_t kStreamId = 5;
inline constexpr int32_t kRegistration = 77;

// A set-up's reply after its status: the column definitions, the raster
// column id when a column is a raster, then per shape column its mask and
// coordinate reference.
inline fake::Hook setup_reply(std::vector<VL_COLUMN_DEF> columns, int32_t shape_flags = 0,
                              int32_t raster_column_id = 31)
{
  return [=](CHANLSYS *channel) {
    if (CH_write_column_def(channel, static_cast<int16_t>(columns.size()), columns.data()) != 0)
      return -1;
    for (const VL_COLUMN_DEF &def : columns)
      if (def.vlm_type == VL_RASTER_TYPE) {
        if (CH_write_long(channel, raster_column_id) != 0)
          return -1;
        break;
      }
    for (const VL_COLUMN_DEF &def : columns)
      if (def.vlm_type == VL_SHAPE_TYPE &&
          queryanswers::write_shape_column(channel, shape_flags) != 0)
        return -1;
    return 0;
  };
}

inline std::vector<fake::Value> names_sent(const std::vector<std::string> &names)
{
  std::vector<fake::Value> values = {fake::Short(static_cast<int16_t>(names.size()))};
  for (const std::string &name : names)
    values.push_back(fake::DynamicString(name));
  return values;
}

inline std::vector<fake::Value> concat(std::vector<fake::Value> a,
                                       const std::vector<fake::Value> &b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Request 59 for `table` and `names`, answered with `status` and, on 0,
// the registration id and the reply.
inline fake::Step insert_request(const std::string &table, const std::vector<std::string> &names,
                                 const std::vector<VL_COLUMN_DEF> &reply, int32_t status = 0,
                                 int32_t shape_flags = 0)
{
  fake::Step step = fake::request(
      InsertTable, concat({fake::Long(kStreamId), fake::DynamicString(table)}, names_sent(names)),
      {fake::Long(status)});
  if (status == 0) {
    step.answer.push_back(fake::Long(kRegistration));
    step.answer_more = setup_reply(reply, shape_flags);
  }
  return step;
}

struct Names {
  std::vector<std::string> text;
  std::vector<char *> pointers;
  explicit Names(std::vector<std::string> names) : text(std::move(names))
  {
    for (std::string &name : text)
      pointers.push_back(name.data());
  }
  int16_t count() const
  {
    return static_cast<int16_t>(pointers.size());
  }
  char **get()
  {
    return pointers.data();
  }
};

} // namespace writesteps

#endif
