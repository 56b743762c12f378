#include "le_locate.h"

#include "locators/tests/locator_fixture.h"

#include <cstddef>

namespace
{

using namespace locator_tests;

// A cancel tracker with a step progressor over [low, high] that cancels at
// its `cancel_at`-th question (0: never).
struct Tracker {
  const IUnknownVtbl *unknown;
  const ITrackCancelVtbl *track;
  const IStepProgressorVtbl *step;
  int32_t low = 0, high = 0, cancel_at = 0;
  int32_t questions = 0, step_value = 0, position = -1, shown = 0;

  static Tracker *of(IUnknown *self)
  {
    return reinterpret_cast<Tracker *>(self);
  }
  static Tracker *of(ITrackCancel *self)
  {
    return reinterpret_cast<Tracker *>(reinterpret_cast<char *>(self) - offsetof(Tracker, track));
  }
  static int32_t unknown_query(IUnknown *self, const GUID *iid, void **out)
  {
    *out = nullptr;
    if (CO_guid_equal(iid, &IID_ITrackCancel) != 0)
      *out = &of(self)->track;
    else if (CO_guid_equal(iid, &IID_IStepProgressor) != 0)
      *out = &of(self)->step;
    return *out != nullptr ? 0 : -1;
  }
  static Tracker *of(IStepProgressor *self)
  {
    return reinterpret_cast<Tracker *>(reinterpret_cast<char *>(self) - offsetof(Tracker, step));
  }
  static int32_t track_query(ITrackCancel *self, const GUID *iid, void **out)
  {
    *out = CO_guid_equal(iid, &IID_ITrackCancel) != 0 ? self : nullptr;
    return *out != nullptr ? 0 : -1;
  }
  static int32_t step_query(IStepProgressor *self, const GUID *iid, void **out)
  {
    *out = CO_guid_equal(iid, &IID_IStepProgressor) != 0 ? self : nullptr;
    return *out != nullptr ? 0 : -1;
  }
  template <typename T> static int32_t no_count(T *)
  {
    return 0;
  }
  static int32_t get_progressor(ITrackCancel *self, IUnknown **out)
  {
    *out = reinterpret_cast<IUnknown *>(&of(self)->unknown);
    return 0;
  }
  static int32_t continue_(ITrackCancel *self, int32_t *keep_going)
  {
    Tracker *tracker = of(self);
    if (++tracker->questions == tracker->cancel_at)
      *keep_going = 0;
    return 0;
  }
  static int32_t show(IStepProgressor *self)
  {
    return ++of(self)->shown, 0;
  }
  static int32_t min_range(IStepProgressor *self, int32_t *low)
  {
    return *low = of(self)->low, 0;
  }
  static int32_t max_range(IStepProgressor *self, int32_t *high)
  {
    return *high = of(self)->high, 0;
  }
  static int32_t set_step(IStepProgressor *self, int32_t step)
  {
    return of(self)->step_value = step, 0;
  }
  static int32_t set_position(IStepProgressor *self, int32_t rows)
  {
    return of(self)->position = rows, 0;
  }
};

const IUnknownVtbl UNKNOWN_TABLE = {Tracker::unknown_query, Tracker::no_count<IUnknown>,
                                    Tracker::no_count<IUnknown>};
const ITrackCancelVtbl TRACK_TABLE = {Tracker::track_query,
                                      Tracker::no_count<ITrackCancel>,
                                      Tracker::no_count<ITrackCancel>,
                                      {},
                                      Tracker::get_progressor,
                                      {},
                                      Tracker::continue_};
const IStepProgressorVtbl STEP_TABLE = {Tracker::step_query,
                                        Tracker::no_count<IStepProgressor>,
                                        Tracker::no_count<IStepProgressor>,
                                        {},
                                        Tracker::show,
                                        {},
                                        Tracker::min_range,
                                        nullptr,
                                        Tracker::max_range,
                                        Tracker::set_step,
                                        nullptr,
                                        Tracker::set_position};

// Records given by candidate counts, and the output callbacks seen.
struct Batch {
  std::vector<int32_t> records;
  size_t next = 0;
  int32_t input = 0;
  std::vector<std::pair<size_t, int32_t>> outputs; // record, result status
  int32_t inputs_read = 0;

  static int32_t read(void *self, void **row)
  {
    auto *batch = static_cast<Batch *>(self);
    ++batch->inputs_read;
    if (batch->next == batch->records.size())
      return -4;
    batch->input = batch->records[batch->next++];
    *row = reinterpret_cast<void *>(batch->next);
    return 0;
  }
  static int32_t write(void *self, void *row, int32_t status)
  {
    static_cast<Batch *>(self)->outputs.emplace_back(reinterpret_cast<size_t>(row), status);
    return 0;
  }
};

class Locate : public Locators
{
protected:
  LE_LOCATOR *locator(const char *library = "fakelocator", const char *outputs = "1")
  {
    int32_t count = 0;
    LE_PROPERTY **list = properties(
        {{"Locator.Library", library}, {"Locator.CLSID", LOCATOR_CLASS}, {"Fake.Outputs", outputs}},
        count);
    LE_LOCATOR *handle = nullptr;
    EXPECT_EQ(LE_return_locator(instance, count, list, &handle), 0);
    return handle;
  }
  int32_t run(LE_LOCATOR *handle, Batch &batch, int32_t num_outputs = 1, int32_t output_type = 2,
              bool with_buffer = true)
  {
    const LE_INPUT_DESC input_desc[] = {{2, 4}};
    void *inputs[] = {&batch.input};
    std::vector<LE_INPUT_DESC> output_desc(static_cast<size_t>(num_outputs), {output_type, 4});
    std::vector<void *> outputs(static_cast<size_t>(num_outputs), nullptr);
    if (with_buffer)
      outputs[0] = &result;
    int16_t indicators[8] = {};
    return LE_batch_locate(instance, handle, &batch, 1, input_desc, inputs, Batch::read,
                           num_outputs, output_desc.data(), outputs.data(), indicators,
                           Batch::write);
  }
  void track(Tracker &tracker)
  {
    tracker.unknown = &UNKNOWN_TABLE;
    tracker.track = &TRACK_TABLE;
    tracker.step = &STEP_TABLE;
    ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CANCEL_TRACKER, &tracker.unknown), 0);
  }

  int32_t result = 0;
};

TEST_F(Locate, OneRecordGivesItsCandidatesInOrder)
{
  LE_LOCATOR *handle = locator();
  int32_t candidates = 2;
  const LE_INPUT_DESC input_desc[] = {{2, 4}};
  void *inputs[] = {&candidates};
  ASSERT_EQ(LE_locate(handle, 1, input_desc, inputs), 0);
  void *outputs[] = {&result};
  int16_t indicators[1] = {};
  for (int32_t expected = 1; expected <= 2; ++expected) {
    ASSERT_EQ(LE_locate_get_next_result(handle, outputs, indicators), 0);
    EXPECT_EQ(result, expected);
  }
  EXPECT_EQ(LE_locate_get_next_result(handle, outputs, indicators), -4);
  EXPECT_EQ(LE_locate_get_next_result(handle, nullptr, indicators), -65);
  EXPECT_EQ(LE_locate(nullptr, 1, input_desc, inputs), LE_INVALID_LOCATOR_HANDLE);
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(LE_locator_describe_output(handle, &count, &columns), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(LE_locator_free_output_descriptions(handle, columns), 0);
}

TEST_F(Locate, BatchHandsEachResultAndOneEndPerRecord)
{
  Batch batch;
  batch.records = {2, 0, 1};
  ASSERT_EQ(run(locator(), batch), 0);
  const std::vector<std::pair<size_t, int32_t>> expected = {{1, 0},  {1, 0}, {1, -4},
                                                            {2, -4}, {3, 0}, {3, -4}};
  EXPECT_EQ(batch.outputs, expected);
  int32_t code = 0;
  char info[LE_ERROR_INFO_SIZE];
  EXPECT_EQ(LE_instance_get_error(instance, 0, &code, info), -1); // no match is no error
}

TEST_F(Locate, BatchOutputsMustMatchTheLocator)
{
  Batch batch;
  batch.records = {1};
  EXPECT_EQ(run(locator("fakelocator", "5"), batch, 4), LE_LOCATOR_OUTPUT_MISMATCH);
  EXPECT_EQ(batch.inputs_read, 0);
  EXPECT_EQ(run(locator(), batch, 1, 5), LE_LOCATOR_OUTPUT_MISMATCH);
  EXPECT_EQ(run(locator(), batch, 1, 5, false), 0); // no buffer: any type
}

TEST_F(Locate, FailingRecordIsReleasedWithAnEnd)
{
  Batch batch;
  batch.records = {1, -1, 1};
  EXPECT_EQ(run(locator(), batch), -1);
  const std::vector<std::pair<size_t, int32_t>> expected = {{1, 0}, {1, -4}, {2, -4}};
  EXPECT_EQ(batch.outputs, expected);
}

TEST_F(Locate, ProgressChecksEveryPowerOfTwoRecords)
{
  const struct {
    int32_t high, records, step, questions;
  } cases[] = {{1000, 20, 8, 2}, {99, 5, 1, 5}, {0, 3, 1, 3}, {25600, 300, 256, 1}};
  for (const auto &c : cases) {
    Tracker tracker;
    tracker.high = c.high;
    track(tracker);
    Batch batch;
    batch.records.assign(static_cast<size_t>(c.records), 1);
    ASSERT_EQ(run(locator(), batch), 0) << c.high;
    EXPECT_EQ(tracker.step_value, c.step) << c.high;
    EXPECT_EQ(tracker.questions, c.questions) << c.high;
    EXPECT_EQ(tracker.position, c.records) << c.high;
    EXPECT_EQ(tracker.shown, 1);
  }
}

TEST_F(Locate, CancelStopsTheBatchAndReportsTheRecordsDone)
{
  Tracker tracker;
  tracker.high = 1000;
  tracker.cancel_at = 2;
  track(tracker);
  Batch batch;
  batch.records.assign(40, 0);
  EXPECT_EQ(run(locator(), batch), LE_OPERATION_CANCELLED);
  EXPECT_EQ(tracker.position, 16);
  EXPECT_EQ(batch.outputs.size(), 16u);
}

TEST_F(Locate, ReverseLocateNeedsTheReverseInterface)
{
  // The cache keys locators by class, so the class without the reverse
  // interface is made outside it.
  int32_t count = 0;
  LE_PROPERTY **list =
      properties({{"Locator.Library", "noreverse"}, {"Locator.CLSID", LOCATOR_CLASS}}, count);
  LE_LOCATOR *forward_only = nullptr;
  ASSERT_EQ(LE_return_locator_no_caching(instance, count, list, &forward_only), 0);
  LE_SHAPE *shape = nullptr;
  EXPECT_EQ(LE_reverse_locate(forward_only, shape, 0), LE_NOT_IMPLEMENTED);
  EXPECT_EQ(LE_reverse_locate_get_next_result(forward_only, shape, nullptr), LE_NOT_IMPLEMENTED);
  EXPECT_EQ(LE_free_locator(forward_only), 0);
  LE_LOCATOR *reverse = locator();
  EXPECT_EQ(LE_reverse_locate(reverse, shape, 0), -66);
  EXPECT_EQ(LE_reverse_locate_get_next_result(reverse, shape, nullptr), -4);
  EXPECT_EQ(LE_reverse_locate(nullptr, shape, 0), LE_INVALID_LOCATOR_HANDLE);
}

TEST_F(Locate, StepProgressorNeedsATracker)
{
  ITrackCancel *tracker = nullptr;
  IStepProgressor *progressor = nullptr;
  ASSERT_EQ(LE_instance_get_step_progressor(instance, &tracker, &progressor), 0);
  EXPECT_EQ(tracker, nullptr);
  EXPECT_EQ(progressor, nullptr);
  EXPECT_EQ(LE_instance_get_step_progressor(instance, &tracker, nullptr), -65);
  EXPECT_EQ(LE_IStepProgressor_put_message(nullptr, "x"), 0);
}

TEST_F(Locate, EvaluatorNeedsItsLibrary)
{
  IExprEval *evaluator = nullptr;
  EXPECT_EQ(LE_evaluator_create(instance, 0, nullptr, &evaluator), LE_LIBRARY_LOAD_FAILED);
  EXPECT_EQ(evaluator, nullptr);
  LE_evaluator_free(nullptr);
  EXPECT_EQ(LE_evaluator_create(instance, 0, nullptr, nullptr), -65);
}

} // namespace
