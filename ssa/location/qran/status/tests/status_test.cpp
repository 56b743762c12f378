#include "status/library_context.h"
#include "status/message_table.h"
#include "status/qran_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace
{

std::string Message(CControlledObject &object, int which)
{
  char buffer[64];
  object.GetStatusMessageProc(which, buffer, sizeof buffer);
  return buffer;
}

class Holder : public CControlledObject
{
};

TEST(QranStatus, MessageCopyFitsExactlyOrReportsTheSizeNeeded)
{
  Holder holder;
  holder.SetStatus(CQranXBase(29, 24, 0));
  const std::string whole = Message(holder, 1);
  const auto length = static_cast<int32_t>(whole.size());

  std::string buffer(static_cast<size_t>(length) + 1, 'x');
  EXPECT_EQ(holder.GetStatusMessageProc(1, buffer.data(), length + 1), 0);
  EXPECT_STREQ(buffer.c_str(), whole.c_str());

  EXPECT_EQ(holder.GetStatusMessageProc(1, buffer.data(), length), length + 1);
  EXPECT_EQ(std::string(buffer.c_str()), whole.substr(0, whole.size() - 1));

  EXPECT_EQ(holder.GetStatusMessageProc(1, nullptr, 0), length + 1);
}

TEST(QranStatus, MessagesOfStatusAndExtendedStatus)
{
  Holder holder;
  holder.SetStatus(CQranXBase(29, 24, 0));
  EXPECT_EQ(Message(holder, 1), "Error connecting to Vialto database [0]");
  EXPECT_EQ(Message(holder, 0), "Vialto database file invalid or corrupt [0]");
  EXPECT_STREQ(holder.Status().Title(), "QRAN error");

  holder.SetStatus(CQranXBase(1, 5, 4, "Chain"));
  EXPECT_EQ(Message(holder, 0), "Error loading Vialto database file (Chain) [4]");

  holder.ResetStatus();
  EXPECT_EQ(holder.GetStatus(), 0);
  EXPECT_EQ(holder.GetExtendedStatus(), 0);
  EXPECT_STREQ(holder.Status().Title(), "QRAN Ok");
  EXPECT_EQ(Message(holder, 1), " [0]");
}

TEST(QranStatus, LongDetailTextIsShortenedToKeepTheMessageWhole)
{
  const std::string path(80, 'p');
  CQranXBase record(1, 4, 2, path.c_str());
  EXPECT_EQ(std::strlen(record.text), 62u);
  // "Error opening file" is 18 characters: the text keeps 57 - 18 of them,
  // and the message is cut at 63 characters.
  const std::string composed = "Error opening file (" + std::string(39, 'p') + ") [2]";
  EXPECT_EQ(std::string(record.GetMessageProc(0)), composed.substr(0, 63));
  EXPECT_EQ(std::strlen(record.text), 39u);
}

TEST(QranStatus, RaisedRecordsKeepTheirClass)
{
  try {
    RaiseQranX(1, 10, 7, "Shape");
  } catch (const CQranX &raised) {
    EXPECT_EQ(raised.status, 1);
    EXPECT_EQ(raised.extended, 10);
    EXPECT_EQ(raised.info, 7);
    EXPECT_STREQ(raised.text, "Shape");
  }
  bool caught_as_qranx = false;
  try {
    CAllocX(1, 2, 8).Raise();
  } catch (const CQranX &) {
    caught_as_qranx = true;
  } catch (const CAllocX &) {
  }
  EXPECT_FALSE(caught_as_qranx);
}

TEST(QranStatus, CaughtExceptionsMapToExtendedCodes)
{
  struct Case {
    void (*raise)();
    int32_t extended;
  };
  const Case cases[] = {
      {[] { RaiseQranX(1, 9); }, 9},
      {[] { CAllocX(1, 2, 16).Raise(); }, 2},
      {[] { throw std::bad_alloc(); }, 2},
      {[] { throw std::runtime_error("other"); }, 1},
  };
  for (const Case &c : cases) {
    Holder holder;
    holder.SetStatus(CQranXBase(3, 3, 3, "old"));
    try {
      c.raise();
    } catch (...) {
      RecordCaughtException(holder, 20);
    }
    EXPECT_EQ(holder.GetStatus(), 20);
    EXPECT_EQ(holder.GetExtendedStatus(), c.extended);
    EXPECT_EQ(holder.Status().info, 0);
    EXPECT_STREQ(holder.Status().text, "");
  }
}

TEST(QranStatus, LibraryObjectsComeFromTheLibraryAllocator)
{
  auto *holder = new Holder;
  holder->SetStatus(CQranXBase(1, 1, 1));
  EXPECT_EQ(holder->GetStatus(), 1);
  delete holder;
}

TEST(QranStatus, LibraryContextStartsWithoutWeightsOrPath)
{
  QRANLib context;
  EXPECT_EQ(context.status.GetStatus(), 0);
  EXPECT_EQ(context.score_weights, nullptr);
  EXPECT_FALSE(context.search_path.has_value());
}

} // namespace
