/*
 * These tests pin down how four list containers behave: a list of integer pairs, a string list
 * that carries objects, and two lists whose Assign copies the objects they hold. Errors are
 * checked by message: an action runs inside ErrorText, which turns a thrown ETwError into text to
 * compare. The pair list tests mostly start from the same three unsorted pairs and compare only
 * the items, in index order. Each test builds its own lists, so no state passes from one to
 * another.
 */
#include <climits>
#include <ostream>

#include <gtest/gtest.h>

#include "foundation/PersistentList.h"
#include "foundation/PersistentStringList.h"
#include "foundation/StringList.h"
#include "foundation/TwTupleList.h"

namespace
{
    // A model-like element: parameterless constructor and Assign.
    class TNamedScore
    {
    public:
        TNamedScore() = default;

        TNamedScore(const QString& name, int score)
            : Name(name)
            , Score(score)
        {}

        // Copies both fields by value, so a copy filled through it can change without touching its
        // source.
        void Assign(const TNamedScore& source)
        {
            Name = source.Name;
            Score = source.Score;
        }

        QString Name;
        int Score = 0;
    };

    // Returns an empty text when the action throws nothing. Only ETwError is caught; another
    // exception type leaves the helper and fails the test.
    QString ErrorText(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const ETwError& e) {
            return e.Message();
        }
        return QString();
    }

    // Leaves the values out, so two lists with equal items but different values compare as equal
    // here.
    std::vector<std::intptr_t> Items(const TTwTupleList& list)
    {
        std::vector<std::intptr_t> items;
        for (int i = 0; i < list.Count(); ++i) {
            items.push_back(list.GetItem(i));
        }
        return items;
    }

    // The items go in out of order, giving indexes 0, 1 and 2 to 5, 1 and 3 in an unsorted list.
    // Each value is ten times its item, so a mix-up of the two shows.
    void AddSample(TTwTupleList& list)
    {
        list.Add(5, 50);
        list.Add(1, 10);
        list.Add(3, 30);
    }
} // namespace

struct TDuplicateCase
{
    const char* Name;
    TDuplicates Rule;
    // -1 stands for an Add that threw before it could return an index.
    int ExpectedIndex;
    int ExpectedCount;
    const char* ExpectedError;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TDuplicateCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class TupleListDuplicates : public ::testing::TestWithParam<TDuplicateCase>
{
};

TEST_P(TupleListDuplicates, AddToSortedList)
{
    const TDuplicateCase& c = GetParam();
    TTwTupleList list;
    list.SetSorted(true);
    list.SetDuplicates(c.Rule);
    // The three items differ, so this step succeeds under each of the duplicate rules; only the
    // later second 3 puts the rule to work.
    AddSample(list);
    ASSERT_EQ(Items(list), (std::vector<std::intptr_t> {1, 3, 5}));
    // Starts at -1 because a throwing Add skips the assignment inside the lambda and leaves this
    // value in place.
    int index = -1;
    const QString error = ErrorText([&] { index = list.Add(3, 99); });
    EXPECT_EQ(error, QString::fromUtf8(c.ExpectedError));
    EXPECT_EQ(index, c.ExpectedIndex);
    EXPECT_EQ(list.Count(), c.ExpectedCount);
}

// In the sorted items 1, 3, 5 the item 3 sits at index 1. Ignoring reports that index and keeps
// three pairs, accepting also reports 1 but grows the list to four.
INSTANTIATE_TEST_SUITE_P(
    Lists,
    TupleListDuplicates,
    ::testing::Values(TDuplicateCase {"Ignore", dupIgnore, 1, 3, ""},
                      TDuplicateCase {"Error", dupError, -1, 3, "List does not allow duplicates ($00)"},
                      TDuplicateCase {"Accept", dupAccept, 1, 4, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Lists, TupleListErrors)
{
    TTwTupleList list;
    AddSample(list);
    EXPECT_EQ(ErrorText([&] { list.Delete(7); }), QStringLiteral("List index out of bounds (7)"));
    EXPECT_EQ(ErrorText([&] { list.GetValue(-1); }), QStringLiteral("List index out of bounds (-1)"));
    // With three pairs the highest index Insert takes is 3, which appends; 4 would leave a gap.
    EXPECT_EQ(ErrorText([&] { list.Insert(4, 0, 0); }), QStringLiteral("List index out of bounds (4)"));
    list.Insert(3, 9, 90);
    list.SetSorted(true);
    // Index 0 is in range here, so the refusal comes from the sorting alone: a position chosen by
    // the caller could break the order.
    EXPECT_EQ(ErrorText([&] { list.Insert(0, 2, 20); }), QStringLiteral("Operation not allowed on sorted list"));
}

TEST(Lists, TupleListSearchAndSort)
{
    TTwTupleList list;
    AddSample(list);
    // The list is now 5, 1, 3, 3, so a search for 3 has two candidates, at indexes 2 and 3.
    list.Add(3, 31);
    EXPECT_EQ(list.IndexOf(3), 2); // the first pair with the item
    EXPECT_EQ(list.IndexOfValue(10), 1);
    EXPECT_EQ(list.IndexOfValue(77), -1);
    list.SetSorted(true);
    EXPECT_EQ(Items(list), (std::vector<std::intptr_t> {1, 3, 3, 5}));
    // Switching sorting off keeps the current order 1, 3, 3, 5; the exchange then swaps only the
    // two ends.
    list.SetSorted(false);
    list.Exchange(0, 3);
    EXPECT_EQ(Items(list), (std::vector<std::intptr_t> {5, 3, 3, 1}));
    // Extreme keys order correctly: the comparison never subtracts.
    TTwTupleList extremes;
    extremes.Add(INT_MAX, 0);
    extremes.Add(INT_MIN, 0);
    extremes.Add(0, 0);
    extremes.SetSorted(true);
    EXPECT_EQ(Items(extremes), (std::vector<std::intptr_t> {INT_MIN, 0, INT_MAX}));
    int index = -1;
    EXPECT_TRUE(extremes.Find(INT_MAX, index));
    EXPECT_EQ(index, 2);
    // On a miss Find still sets the index, to the place where the item would go: 7 belongs after 0
    // and before INT_MAX, so 2.
    EXPECT_FALSE(extremes.Find(7, index));
    EXPECT_EQ(index, 2);
}

TEST(Lists, TupleListNotices)
{
    TTwTupleList list;
    int changing = 0;
    int changed = 0;
    list.SetOnChanging([&] { ++changing; });
    list.SetOnChange([&] { ++changed; });
    // Clearing a list that is already empty raises neither notice.
    list.Clear();
    EXPECT_EQ(changing + changed, 0);
    AddSample(list);
    list.PutValue(0, 7);
    // Three adds and one PutValue make four pairs of notices.
    EXPECT_EQ(changing, 4);
    EXPECT_EQ(changed, 4);
    // Clearing three pairs counts as one change, not three, and also gives the storage back.
    list.Clear();
    EXPECT_EQ(changing, 5);
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(Lists, TupleListAssignAppendsUnderTargetRules)
{
    TTwTupleList source;
    AddSample(source);
    source.SetSorted(true);
    source.SetDuplicates(dupError);
    TTwTupleList target;
    target.Add(3, 0);
    target.Assign(source);
    // The target's own 3 and the source's 3 both survive although the source forbids duplicates.
    // The pairs are therefore added while the target still has its own settings, and sorting and
    // the duplicate rule are taken over afterwards.
    EXPECT_EQ(Items(target), (std::vector<std::intptr_t> {1, 3, 3, 5}));
    EXPECT_TRUE(target.Sorted());
    EXPECT_EQ(target.Duplicates(), dupError);
    EXPECT_GE(target.Capacity(), target.Count());
}

TEST(Lists, StringListSortAndDuplicates)
{
    TStringList<TNamedScore> list;
    list.AddObject(QStringLiteral("station"), std::make_unique<TNamedScore>(QStringLiteral("b"), 2));
    list.AddObject(QStringLiteral("Exam"), std::make_unique<TNamedScore>(QStringLiteral("a"), 1));
    list.Add(QStringLiteral("candidate"));
    // The order ignores case: by plain character codes "Exam" would come before "candidate". The
    // objects move with their strings, which the checks on Objects confirm.
    list.SetSorted(true);
    EXPECT_EQ(list.ToStringList(),
              QStringList({QStringLiteral("candidate"), QStringLiteral("Exam"), QStringLiteral("station")}));
    EXPECT_EQ(list.Objects(1)->Name, QStringLiteral("a"));
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.IndexOf(QStringLiteral("EXAM")), 1);
    EXPECT_EQ(list.Add(QStringLiteral("exam")), 1); // dupIgnore
    EXPECT_EQ(list.Count(), 3);
    list.SetDuplicates(dupError);
    EXPECT_EQ(ErrorText([&] { list.Add(QStringLiteral("STATION")); }),
              QStringLiteral("String list does not allow duplicates"));
    EXPECT_EQ(ErrorText([&] { list.Insert(0, QStringLiteral("x")); }),
              QStringLiteral("Operation not allowed on sorted list"));
    EXPECT_EQ(ErrorText([&] { list.Delete(3); }), QStringLiteral("List index out of bounds (3)"));
    list.SetCaseSensitive(true);
    // The exact comparison no longer matches "Exam", so dupError does not apply and the string is
    // inserted before "station".
    EXPECT_EQ(list.Add(QStringLiteral("exam")), 2); // now a different string, after "Exam"
    list.SetSorted(false);
    list.Insert(0, QStringLiteral("first"));
    EXPECT_EQ(list.Strings(0), QStringLiteral("first"));
    // Extract hands the object to the caller and removes its entry, so the string can no longer be
    // found.
    std::unique_ptr<TNamedScore> taken = list.Extract(list.IndexOf(QStringLiteral("station")));
    EXPECT_EQ(taken->Score, 2);
    EXPECT_EQ(list.IndexOf(QStringLiteral("station")), -1);
}

TEST(Lists, PersistentStringListCopiesItsObjects)
{
    TPersistentStringList<TNamedScore> source;
    source.AddObject(QStringLiteral("Airway"), std::make_unique<TNamedScore>(QStringLiteral("Airway"), 3));
    source.Add(QStringLiteral("No topic object"));
    TPersistentStringList<TNamedScore> copy;
    // This entry must vanish: here Assign replaces the content, unlike the pair list's Assign,
    // which adds to it.
    copy.Add(QStringLiteral("replaced"));
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Strings(0), QStringLiteral("Airway"));
    EXPECT_EQ(copy.Objects(1), nullptr);
    // Distinct pointers show that the object was copied; a shared one would let the next write
    // change the source's score too.
    ASSERT_NE(copy.Objects(0), source.Objects(0));
    copy.Objects(0)->Score = 9;
    EXPECT_EQ(source.Objects(0)->Score, 3);
}

TEST(Lists, PersistentListAssignAppendsCopies)
{
    TPersistentList<TNamedScore> source;
    source.Add(std::make_unique<TNamedScore>(QStringLiteral("pass"), 50));
    source.Add(nullptr);
    source.Add(std::make_unique<TNamedScore>(QStringLiteral("merit"), 70));
    TPersistentList<TNamedScore> target;
    target.Assign(source);
    // The second call adds to the first, giving pass, merit, pass, merit, so index 2 holds "pass"
    // again.
    target.Assign(source);
    ASSERT_EQ(target.Count(), 4); // null entries are skipped, every copy held twice
    EXPECT_EQ(target.Items(2)->Name, QStringLiteral("pass"));
    target.Items(0)->Score = 1;
    EXPECT_EQ(source.Items(0)->Score, 50);
    // The comparison must give a negative, zero or positive number; the bool in the last branch
    // becomes 1 or 0. With the first score set to 1 the order is 1, 50, 70, 70.
    target.Sort(
        [](const TNamedScore& a, const TNamedScore& b) { return a.Score < b.Score ? -1 : (a.Score > b.Score); });
    EXPECT_EQ(target.Items(0)->Score, 1);
    EXPECT_EQ(target.Items(3)->Score, 70);
    EXPECT_EQ(ErrorText([&] { target.Items(4); }), QStringLiteral("Argument out of range"));
    // Remove looks the entry up by its pointer and returns the index it had.
    EXPECT_EQ(target.Remove(target.Items(0)), 0);
    EXPECT_EQ(target.Count(), 3);
}
