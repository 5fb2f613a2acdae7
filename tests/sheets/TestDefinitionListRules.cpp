/*
 * Pins down the exact wording of the messages about deleting a sheet definition, and the place and
 * extension of its archive file.
 */
#include <gtest/gtest.h>

#include "sheets/DefinitionListRules.h"
#include "tests/support/TestEnvironment.h"

TEST(DefinitionListRules, InUseWarningCountsInTheExaminationTerm)
{
    // A count of 1 keeps the term as passed; 3 appends an "s" to it.
    EXPECT_EQ(DefinitionInUseWarning(1, QStringLiteral("OSCE")),
              QStringLiteral("Selected definition cannot be deleted because it is in use by 1 OSCE."));
    EXPECT_EQ(DefinitionInUseWarning(3, QStringLiteral("Exam")),
              QStringLiteral("Selected definition cannot be deleted because it is in use by 3 Exams."));
}

TEST(DefinitionListRules, DeleteQuestionNamesTheArchiveOnlyWhenThereIsOne)
{
    EXPECT_EQ(DeleteDefinitionQuestion(true),
              QStringLiteral("Are you sure you want to delete selected definition and associated file ?"));
    EXPECT_EQ(DeleteDefinitionQuestion(false), QStringLiteral("Are you sure you want to delete selected definition ?"));
}

TEST(DefinitionListRules, ArchivesLieInTheFolderOfAllVersions)
{
    // Stays in scope until both paths are built. The flag picks the extension: true gives .cdf,
    // false .sdf.
    const TestSupport::TTempHome home;
    EXPECT_TRUE(DefinitionArchiveFile(true, QStringLiteral("osce")).endsWith(QStringLiteral("/All Versions/osce.cdf")));
    EXPECT_TRUE(DefinitionArchiveFile(false, QStringLiteral("std")).endsWith(QStringLiteral("/All Versions/std.sdf")));
}
