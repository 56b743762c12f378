// Cut-short and spoiled statement texts: the translator returns a
// translation or an Oracle error, without reading past its tokens or
// looping (run under the sanitizers).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "cut_short.h"
#include "sql/translate.h"

namespace vlmoci::sql
{
namespace
{

// Aborts the program, naming the text, when one translation takes longer
// than a few seconds.
class Watchdog
{
public:
  Watchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          uint64_t seen = ~uint64_t{0};
          while (!done_) {
            if (seen == progress_.load()) {
              std::fprintf(stderr, "translation does not end: %s\n", text_.c_str());
              std::abort();
            }
            seen = progress_.load();
            wake_.wait_for(lock, std::chrono::seconds(5));
          }
        })
  {
  }
  ~Watchdog()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void check(const std::string &text)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      text_ = text;
    }
    ++progress_;
    TranslationResult r = translate(text);
    if (r.ok())
      return;
    ASSERT_GT(r.error.code, 0) << text;
    ASSERT_EQ(r.error.message.rfind("ORA-", 0), 0u) << text << ": " << r.error.message;
  }

private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<uint64_t> progress_{0};
  std::string text_;
  bool done_ = false;
  std::thread thread_;
};

std::vector<Tokens> statements()
{
  std::vector<Tokens> texts = cut_short::corpus_statements();
  for (Tokens &t : cut_short::source_literals("platform/oci/sql/tests/translate_test.cpp"))
    texts.push_back(std::move(t));
  return texts;
}

TEST(CutShort, EveryPrefixOfEveryStatement)
{
  const std::vector<Tokens> texts = statements();
  ASSERT_GT(texts.size(), 200u);
  Watchdog watchdog;
  for (const Tokens &text : texts) {
    for (std::size_t n = 0; n <= text.size(); ++n) {
      watchdog.check(render_as_written(Tokens(text.begin(), text.begin() + at(n))));
      if (HasFatalFailure())
        return;
    }
  }
}

TEST(CutShort, SpoiledStatements)
{
  const std::vector<Tokens> texts = statements();
  std::mt19937 random(20261214);
  Watchdog watchdog;
  for (int round = 0; round < 10; ++round) {
    for (const Tokens &text : texts) {
      watchdog.check(render_as_written(cut_short::spoiled(text, texts, random)));
      if (HasFatalFailure())
        return;
    }
  }
}

} // namespace
} // namespace vlmoci::sql
