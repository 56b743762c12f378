// Query information on a channel. Peers from release 89000 on know XPath
// entries but not document-property requests, so the requests travel as
// XPath entries marked "DOC PROP:<value>" and turn back into requests on
// arrival.
#include "vlm_channel_composite.h"

#include "channel/channel_dispatch.h"
#include "vlm_query_values.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

VLS_CHANNEL_FORWARD(write_query_info)
VLS_CHANNEL_FORWARD(read_query_info)

using namespace vlm::channel;

namespace
{

constexpr size_t kMarkerLength = sizeof CH_DOC_PROP_MARKER - 1;
constexpr size_t kDocPropTextSize = 32;

bool carries_doc_props(const CHANLSYS *channel)
{
  return channel->release >= CH_DOC_PROP_RELEASE;
}

// The XPath lists of `copy` extended by its document-property requests.
// The arrays and the marker texts belong to this object; the other texts
// stay the caller's.
class MergedXpaths
{
public:
  ~MergedXpaths()
  {
    for (int32_t j = 0; j < made_; ++j)
      std::free(exprs_[first_ + j]);
    std::free(exprs_);
    std::free(tables_);
    std::free(columns_);
  }

  bool merge(VL_QUERYINFO &copy)
  {
    const int32_t n = copy.num_xpath_exprs > 0 ? copy.num_xpath_exprs : 0;
    const int32_t d = copy.num_doc_props;
    const auto total = static_cast<size_t>(n) + static_cast<size_t>(d);
    exprs_ = static_cast<char **>(std::calloc(total, sizeof(char *)));
    tables_ = static_cast<char **>(std::calloc(total, sizeof(char *)));
    columns_ = static_cast<char **>(std::calloc(total, sizeof(char *)));
    if (exprs_ == nullptr || tables_ == nullptr || columns_ == nullptr)
      return false;
    for (int32_t i = 0; i < n; ++i) {
      exprs_[i] = copy.xpath_exprs[i];
      tables_[i] = copy.xpath_tables[i];
      columns_[i] = copy.xpath_columns[i];
    }
    first_ = n;
    for (int32_t j = 0; j < d; ++j) {
      char *text = static_cast<char *>(std::calloc(1, kDocPropTextSize));
      if (text == nullptr)
        return false;
      std::snprintf(text, kDocPropTextSize, CH_DOC_PROP_MARKER "%d", copy.doc_props[j]);
      exprs_[n + j] = text;
      ++made_;
      tables_[n + j] = copy.doc_prop_tables[j];
      columns_[n + j] = copy.doc_prop_columns[j];
    }
    copy.num_xpath_exprs = n + d;
    copy.xpath_exprs = exprs_;
    copy.xpath_tables = tables_;
    copy.xpath_columns = columns_;
    return true;
  }

private:
  char **exprs_ = nullptr;
  char **tables_ = nullptr;
  char **columns_ = nullptr;
  int32_t first_ = 0;
  int32_t made_ = 0;
};

bool is_doc_prop(const char *expression)
{
  return expression != nullptr && std::strncmp(expression, CH_DOC_PROP_MARKER, kMarkerLength) == 0;
}

// The request value after the marker; 0 when the text holds no number.
int32_t doc_prop_value(const char *expression)
{
  errno = 0;
  const long value = std::strtol(expression + kMarkerLength, nullptr, 10);
  if (errno != 0 || value < INT32_MIN || value > INT32_MAX)
    return 0;
  return static_cast<int32_t>(value);
}

// Frees XPath entries from `first` on and ends the list there.
void cut_xpaths(VL_QUERYINFO *info, int32_t first)
{
  for (int32_t i = first; i < info->num_xpath_exprs; ++i) {
    std::free(info->xpath_exprs[i]);
    std::free(info->xpath_tables[i]);
    std::free(info->xpath_columns[i]);
    info->xpath_exprs[i] = info->xpath_tables[i] = info->xpath_columns[i] = nullptr;
  }
  info->num_xpath_exprs = first;
}

// Turns the marked XPath entries, from the first marked one on, into
// document-property requests.
int split_doc_props(VL_QUERYINFO *info)
{
  int32_t first = 0;
  while (first < info->num_xpath_exprs && !is_doc_prop(info->xpath_exprs[first]))
    ++first;
  if (first == info->num_xpath_exprs)
    return 0;
  const int32_t d = info->num_xpath_exprs - first;
  auto *values = static_cast<int32_t *>(std::calloc(static_cast<size_t>(d), sizeof(int32_t)));
  auto *tables = static_cast<char **>(std::calloc(static_cast<size_t>(d), sizeof(char *)));
  auto *columns = static_cast<char **>(std::calloc(static_cast<size_t>(d), sizeof(char *)));
  if (values == nullptr || tables == nullptr || columns == nullptr) {
    std::free(values);
    std::free(tables);
    std::free(columns);
    cut_xpaths(info, first);
    return VLS_NO_MEMORY_INTERNAL;
  }
  for (int32_t j = 0; j < d; ++j) {
    const int32_t i = first + j;
    values[j] = is_doc_prop(info->xpath_exprs[i]) ? doc_prop_value(info->xpath_exprs[i]) : 0;
    std::free(info->xpath_exprs[i]);
    info->xpath_exprs[i] = nullptr;
    tables[j] = info->xpath_tables[i];
    columns[j] = info->xpath_columns[i];
    info->xpath_tables[i] = info->xpath_columns[i] = nullptr;
  }
  info->num_xpath_exprs = first;
  info->num_doc_props = d;
  info->doc_props = values;
  info->doc_prop_tables = tables;
  info->doc_prop_columns = columns;
  return 0;
}

// Hands `use` the record in the form it travels to the channel's peer
// (null for a null record): its document-property requests merged into
// the XPath list for peers that take them so. -999 when the merge cannot
// allocate; else what `use` returns.
template <class Use> int with_sent_form(const CHANLSYS *channel, const VL_QUERYINFO *info, Use &&use)
{
  VL_QUERYINFO copy{};
  if (info != nullptr)
    copy = *info;
  MergedXpaths merged;
  const bool requests =
      copy.num_doc_props > 0 && copy.doc_props != nullptr && copy.doc_prop_tables != nullptr &&
      copy.doc_prop_columns != nullptr &&
      (copy.num_xpath_exprs <= 0 || (copy.xpath_exprs && copy.xpath_tables && copy.xpath_columns));
  if (requests && carries_doc_props(channel) && !merged.merge(copy))
    return VLS_NO_MEMORY_INTERNAL;
  return use(info != nullptr ? &copy : nullptr);
}

} // namespace

extern "C" VL_ERROR_CODE CH_write_query_info(CHANLSYS *channel, const VL_QUERYINFO *info)
{
  return with_sent_form(channel, info, [&](const VL_QUERYINFO *sent) {
    log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_query_info(log, sent, dir); });
    const int32_t release = channel->release;
    return on_transport(channel,
                        [&](auto *io) { return transport::write_query_info(io, release, sent); });
  });
}

extern "C" int CH_query_info_fits(const CHANLSYS *channel, const VL_QUERYINFO *info)
{
  return with_sent_form(channel, info, [&](const VL_QUERYINFO *sent) {
           return VLS_query_info_fits(channel->release, sent, CH_is_xdr_type(channel));
         }) == 1
             ? 1
             : 0;
}

extern "C" VL_ERROR_CODE CH_read_query_info(CHANLSYS *channel, VL_QUERYINFO *info)
{
  const int32_t release = channel->release;
  int status = on_transport(
      channel, [&](auto *io) { return transport::read_query_info(io, release, info); });
  if (status == 0 && carries_doc_props(channel))
    status = split_doc_props(info);
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_query_info(log, info, dir); });
}
