#include "memory/discardable.h"
#include "status/qran_status.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Counts its loads and fills itself with a marker.
class Counted : public CWindowsDiscardableArray<int32_t>
{
public:
  int Load() override
  {
    ++loads;
    for (uint32_t i = 0; i < Count(); ++i)
      (*this)[i] = static_cast<int32_t>(i * 10);
    return 1;
  }
  int loads = 0;
};

CQranXBase RaisedBy(void (*operation)())
{
  try {
    operation();
  } catch (const CQranX &raised) {
    return raised;
  }
  return {};
}

TEST(QranDiscardable, BlockIsFilledOnceAndIndexedWhileLocked)
{
  Counted block;
  block.SetCount(4);
  ASSERT_TRUE(block.LockFilled());
  EXPECT_EQ(block[3], 30);
  block.Unlock();
  EXPECT_EQ(block.GetLPSTR(), nullptr);
  ASSERT_TRUE(block.LockFilled());
  EXPECT_EQ(block.loads, 1);
  EXPECT_EQ(block[1], 10);
  block.Unlock();
}

TEST(QranDiscardable, FailuresRaiseExtended44WithTheirKind)
{
  struct Case {
    void (*operation)();
    int32_t kind;
    const char *text;
  };
  const Case cases[] = {
      {[] {
         Counted block;
         block.Alloc();
       },
       1, "info1: 0, info2: 0"},
      {[] {
         Counted block;
         block.SetCount(2);
         block.Lock();
       },
       2, "info1: 0, info2: 0"},
      {[] {
         Counted block;
         block.SetCount(2);
         block.LockFilled();
         (void)block[2];
       },
       3, "info1: 2, info2: 2"},
      {[] {
         Counted block;
         block.SetCount(2);
         block.LockFilled();
         block.Unlock();
         (void)block[0];
       },
       3, "info1: 2, info2: 0"},
  };
  for (const Case &c : cases) {
    const CQranXBase raised = RaisedBy(c.operation);
    EXPECT_EQ(raised.status, 1);
    EXPECT_EQ(raised.extended, 44);
    EXPECT_EQ(raised.info, c.kind);
    EXPECT_STREQ(raised.text, c.text);
  }
}

} // namespace
