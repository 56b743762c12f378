#include "sql/translate.h"

namespace vlmoci::sql {

TranslationCache::TranslationCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

std::shared_ptr<const TranslationResult> TranslationCache::get(std::string_view oracle_sql) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = index_.find(oracle_sql); found != index_.end()) {
      order_.splice(order_.begin(), order_, found->second);
      return found->second->second;
    }
  }
  // Translate outside the lock; two threads may translate the same text once
  // each, and the first to finish is kept.
  auto result = std::make_shared<const TranslationResult>(translate(oracle_sql));
  if (!result->ok()) return result;

  std::lock_guard lock(mutex_);
  if (auto found = index_.find(oracle_sql); found != index_.end()) return found->second->second;
  order_.emplace_front(std::string(oracle_sql), result);
  index_.emplace(order_.front().first, order_.begin());
  if (order_.size() > capacity_) {
    index_.erase(order_.back().first);
    order_.pop_back();
  }
  return result;
}

TranslationCache& shared_translation_cache() {
  static TranslationCache cache;
  return cache;
}

}  // namespace vlmoci::sql
