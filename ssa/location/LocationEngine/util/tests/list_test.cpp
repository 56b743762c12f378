// Lists and string lists.
#include "le_list.h"
#include "util/list_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> texts(const List *list)
{
  std::vector<std::string> out;
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    const char *text = static_cast<const char *>(ListGet(list, i));
    out.push_back(text != nullptr ? text : "<null>");
  }
  return out;
}

List *strings(std::initializer_list<const char *> items, int32_t case_sensitive = 1)
{
  List *list = StrListNew(case_sensitive);
  for (const char *item : items)
    StrListAdd(list, item);
  return list;
}

TEST(List, GrowsBySixteenKeepingAFreeSlot)
{
  List *list = ListNew();
  EXPECT_EQ(list->capacity, 16);
  for (int i = 1; i <= 15; ++i)
    ASSERT_EQ(ListAdd(list, malloc(1)), 0);
  EXPECT_EQ(list->capacity, 16);
  ASSERT_EQ(ListAdd(list, malloc(1)), 0); // the 16th
  EXPECT_EQ(list->capacity, 32);
  EXPECT_EQ(ListGetCount(list), 16);
  ListDelete(list); // frees the items with free()
}

TEST(List, CursorPopRemoveAndPurge)
{
  List *list = strings({"a", "b", "c", "d"});
  ListReset(list);
  EXPECT_STREQ(static_cast<char *>(ListGetNext(list)), "a");
  EXPECT_STREQ(static_cast<char *>(ListGetNext(list)), "b");
  char *popped = static_cast<char *>(ListPop(list));
  EXPECT_STREQ(popped, "d");
  free(popped);
  EXPECT_EQ(ListRemove(list, 3, 1), -1);
  EXPECT_EQ(ListRemove(list, 0, 1), 0);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"b", "c"}));
  ListFreeElt(list, 0);
  EXPECT_EQ(ListGetCount(list), 2);
  EXPECT_EQ(ListGet(list, 0), nullptr);
  ListPurgeFreed(list);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"c"}));
  EXPECT_EQ(ListGet(list, 1), nullptr);
  EXPECT_EQ(ListGet(list, -1), nullptr);
  ListRemoveAll(list);
  EXPECT_EQ(ListGetCount(list), 0);
  EXPECT_EQ(ListGetNext(list), nullptr);
  EXPECT_EQ(ListPop(list), nullptr);
  ListDelete(list);
  ListDelete(nullptr);
}

TEST(List, FindLooksAtEveryStrideItem)
{
  List *list = strings({"k1", "x", "k2", "x", "x", "v"});
  int32_t index = 0;
  EXPECT_STREQ(static_cast<char *>(ListFind(list, "x", 1, &index)), "x");
  EXPECT_EQ(index, 1);
  EXPECT_STREQ(static_cast<char *>(ListFind(list, "x", 2, &index)), "x");
  EXPECT_EQ(index, 4);
  EXPECT_EQ(ListFind(list, "v", 2, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(ListFind(list, "x", 0, &index), nullptr);
  List *plain = ListNew();
  ListAdd(plain, strdup("x"));
  EXPECT_EQ(ListFind(plain, "x", 1, &index), nullptr); // no compare callback
  ListDelete(plain);
  ListDelete(list);
}

TEST(StrList, SortsInEitherOrder)
{
  List *sensitive = strings({"b", "B", "a", nullptr});
  ListSort(sensitive);
  EXPECT_EQ(texts(sensitive), (std::vector<std::string>{"<null>", "B", "a", "b"}));
  List *insensitive = strings({"b", "C", "a"}, 0);
  ListSort(insensitive);
  EXPECT_EQ(texts(insensitive), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(StrListAdd(insensitive, nullptr), 1);
  ListDelete(sensitive);
  ListDelete(insensitive);
}

TEST(StrList, UniquesAreSortedCopies)
{
  List *list = strings({"b", "a", "b", "c"});
  List *uniques = ListReturnUniques(list);
  EXPECT_EQ(texts(uniques), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b", "b", "c"}));
  EXPECT_NE(ListGet(uniques, 0), ListGet(list, 0));
  List *folded = strings({"B", "a", "b"}, 0);
  List *folded_uniques = ListReturnUniques(folded);
  EXPECT_EQ(ListGetCount(folded_uniques), 2);
  char **copies = StrListReturnList(list);
  ASSERT_NE(copies, nullptr);
  EXPECT_STREQ(copies[3], "c");
  for (int i = 0; i < 4; ++i)
    free(copies[i]);
  free(copies);
  for (List *each : {list, uniques, folded, folded_uniques})
    ListDelete(each);
}

} // namespace
