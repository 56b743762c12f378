// The shape of every traced public entry point: the call line and the
// arguments before the implementation runs, the outputs, the return line and
// the time lines after it, each half under the trace lock and never the
// implementation itself.
#ifndef VLM_TRACED_CALL_H
#define VLM_TRACED_CALL_H

#include "vlm_trace.h"

#include <atomic>
#include <cstdio>
#include <type_traits>

namespace vls
{

// One half of a traced call: holds the trace lock and the mode read under
// it. Nothing is written when the lock cannot be taken (tracing went off).
class TraceHalf
{
public:
  explicit TraceHalf(bool flush = true)
      : locked_(VLS_trace_lock() == 0), flush_(flush), mode_(locked_ ? VLS_trace_mode() : 0)
  {
  }
  ~TraceHalf()
  {
    if (flush_ && (mode_ & VLS_TRACE_FLUSH))
      std::fflush(VLS_Trace.file);
    if (locked_)
      VLS_trace_unlock();
  }
  TraceHalf(const TraceHalf &) = delete;
  TraceHalf &operator=(const TraceHalf &) = delete;

  bool on() const
  {
    return mode_ != 0;
  }
  bool values() const
  {
    return (mode_ & VLS_TRACE_VALUES) != 0;
  }
  bool times() const
  {
    return (mode_ & (VLS_TRACE_MINUTES | VLS_TRACE_HOURS)) != 0;
  }

private:
  bool locked_;
  bool flush_;
  uint32_t mode_;
};

// Read inline: this is all a call pays while tracing is off.
inline bool tracing_calls()
{
  return (std::atomic_ref<uint32_t>(VLS_Trace.mode).load() & VLS_TRACE_CALLS) != 0;
}

// The input half; the log is flushed after it unless `flush` is false.
inline void trace_call_half(const char *function, const auto &write_inputs, bool flush = true)
{
  const TraceHalf half(flush);
  if (!half.on())
    return;
  VLS_apitrace_call(function);
  if (half.values())
    write_inputs();
}

// The two halves around `run`, the implementation; `write_inputs` and
// `write_outputs` are the argument formatters of each half (the second may
// take the result). With
// `result_line` the values half ends with the return line; without
// `flush_inputs` the log is flushed only after the output half. Kept out
// of line so that an untraced call runs no more than the mode test.
template <typename Run>
[[gnu::noinline, gnu::cold]] auto traced_halves(const char *function, const auto &write_inputs,
                                                const Run &run, const auto &write_outputs,
                                                bool result_line, bool flush_inputs)
    -> decltype(run())
{
  trace_call_half(function, write_inputs, flush_inputs);
  const auto result = run();
  const TraceHalf half;
  if (half.values()) {
    // Writers of outputs that hold only after success take the result.
    if constexpr (std::is_invocable_v<decltype(write_outputs), decltype(result)>)
      write_outputs(result);
    else
      write_outputs();
    if (result_line)
      VLS_apitrace_return(static_cast<VL_ERROR_CODE>(result));
  }
  if (half.times())
    VLS_apitrace_time();
  return result;
}

// A traced entry point with a result, written on the return line unless
// `result_line` is false.
template <typename Run>
auto traced_call(const char *function, const auto &write_inputs, const Run &run,
                 const auto &write_outputs, bool result_line = true, bool flush_inputs = true)
    -> decltype(run())
{
  if (!tracing_calls()) [[likely]]
    return run();
  return traced_halves(function, write_inputs, run, write_outputs, result_line, flush_inputs);
}

// A traced entry point without a status (the free kind): no return line.
// True when the call took the traced path.
inline bool traced_void_call(const char *function, const auto &write_inputs, const auto &run,
                             const auto &write_outputs, bool flush_inputs = true)
{
  if (!tracing_calls()) {
    run();
    return false;
  }
  trace_call_half(function, write_inputs, flush_inputs);
  run();
  const TraceHalf half;
  if (half.values())
    write_outputs();
  if (half.times())
    VLS_apitrace_time();
  return true;
}

// Argument writers that take nothing.
inline void no_arguments() {}

} // namespace vls

#endif
