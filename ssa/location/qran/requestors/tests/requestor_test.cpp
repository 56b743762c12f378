#include "container/metafile.h"
#include "requestors/record_requestors.h"
#include "sample_database.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace qran_test;

class Requestors : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const std::string path = folder_.file("sample.qran");
    ASSERT_TRUE(DatabaseContainer(SampleDatabase()).Write(path));
    database_ = std::make_unique<CQRAN>(nullptr, new CQRANGenMetafile(nullptr, path));
    ASSERT_EQ(database_->GetStatus(), 0);
  }

  // The ordinals of every item a requestor hands out over the sample's box.
  static std::vector<int32_t> Ordinals(CQranRequestor &requestor)
  {
    requestor.Start();
    std::vector<int32_t> ordinals;
    while (requestor.Loop(1) > 0)
      ordinals.push_back(requestor.GetOrdNo());
    EXPECT_TRUE(requestor.IsFinished());
    EXPECT_EQ(requestor.GetResultPtr(), nullptr);
    return ordinals;
  }

  _ESRect Rect() const
  {
    const _ESIPoint c = SampleDatabasePlaces().corner;
    return {static_cast<float>(c.x + 100), static_cast<float>(c.y - 100),
            static_cast<float>(c.x + 200), static_cast<float>(c.y - 200)};
  }

  VlmTempFolder folder_{"qran-requestors"};
  std::unique_ptr<CQRAN> database_;
};

TEST_F(Requestors, OrdinalsByKind)
{
  // Primary chains 1 to 4, then the secondary chain after them.
  CChainRequestor chains(*database_, Rect());
  EXPECT_EQ(Ordinals(chains), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  CChainCFCCRequestor classes(*database_, Rect());
  EXPECT_EQ(Ordinals(classes), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(classes.GetResultSize(), -1);
  CStreetRequestor streets(*database_, Rect());
  EXPECT_EQ(Ordinals(streets), (std::vector<int32_t>{1, 2, 3}));
  CShapeRequestor shapes(*database_, Rect());
  EXPECT_EQ(Ordinals(shapes).size(), 5u);
  EXPECT_EQ(shapes.GetResultSize(), -1);
}

TEST_F(Requestors, NamesAreFilledOncePerStreet)
{
  CChainRequestor chains(*database_, Rect());
  chains.Start();
  ASSERT_EQ(chains.Loop(1), 1);
  _QRANStreetChain first{};
  chains.VerboseResultFunc(&first);
  EXPECT_STREQ(first.street_name, "MAIN");
  // The second chain of MAIN keeps the names; OAK's chain gets its own.
  ASSERT_EQ(chains.Loop(1), 1);
  _QRANStreetChain second = first;
  chains.VerboseResultFunc(&second);
  EXPECT_STREQ(second.street_name, "MAIN");
  EXPECT_EQ(second.left_from, 201);
  ASSERT_EQ(chains.Loop(1), 1);
  _QRANStreetChain third = second;
  chains.VerboseResultFunc(&third);
  EXPECT_STREQ(third.street_name, "OAK");
}

} // namespace
