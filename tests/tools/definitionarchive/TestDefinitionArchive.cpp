/*
 * Feeds MakeDefinitionArchive sources that it must refuse. Each row of the table gives an archive
 * name and the texts of two source files; the test writes the files to a fresh folder, expects an
 * ETwError whose message contains the row's reason, and then checks that no archive was left
 * there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/base/TwError.h"
#include "tools/definitionarchive/DefinitionArchive.h"

namespace
{
    struct TBadSource
    {
        const char* Name;
        // File name of the archive to make; its base name and its extension are both under test.
        const char* Archive;
        QByteArray Ini;
        QByteArray Areas;
        // A part of the expected message, enough to tell this refusal from the others.
        const char* Reason;
    };

    // GoogleTest finds this by the namespace of the type and shows the name in its messages;
    // without it, it would print the raw bytes of the struct.
    void PrintTo(const TBadSource& source, std::ostream* out)
    {
        *out << source.Name;
    }

    // Goes with an archive named "form". It ends inside [Definition], so a row can append a line
    // to that section, as PictureWithoutDecode does with Image=form.png.
    const QByteArray GoodIni = "[Definition]\r\nFile=form\r\n";
    const QByteArray GoodAreas = "[Lines]\r\nKind=Response\r\nRect=50,100,480,120\r\nRespRect=487,100,787,120\r\n";

    class BadDefinitionSources : public ::testing::TestWithParam<TBadSource>
    {
    protected:
        QString Write(const char* name, const QByteArray& text)
        {
            const QString fileName = FDir.filePath(QString::fromLatin1(name));
            QFile file(fileName);
            // EXPECT and not ASSERT, which returns without a value and so does not compile in a
            // function that returns one. The file is closed, and its text flushed, when the
            // function returns.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            return fileName;
        }

        QTemporaryDir FDir;
    };

    // A source the build cannot pack stops it with the reason, and leaves no archive that would install wrongly.
    TEST_P(BadDefinitionSources, AreRefusedWithTheReasonAndNoArchive)
    {
        const TBadSource& source = GetParam();
        const QString archive = FDir.filePath(QString::fromLatin1(source.Archive));
        try {
            MakeDefinitionArchive(archive, Write("form.sdi", source.Ini), Write("areas.ini", source.Areas), {});
            // FAIL leaves the test at once, so the check for a leftover archive below runs only
            // after a refusal.
            FAIL() << "packed";
        } catch (const ETwError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(source.Reason))) << error.Message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(archive));
    }

    // Rows reuse the good texts where they can, so that the one spoiled value causes the refusal:
    // "other.sdf" fails only because GoodIni says File=form.
    INSTANTIATE_TEST_SUITE_P(
        Sources,
        BadDefinitionSources,
        ::testing::Values(
            TBadSource {"ArchiveNamedOtherwise", "other.sdf", GoodIni, GoodAreas, "not named like its definition"},
            TBadSource {"NotADefinitionArchive", "form.zip", GoodIni, GoodAreas, "neither a sheet"},
            TBadSource {"UnknownKind", "form.sdf", GoodIni, "[A]\r\nKind=Heading\r\n", "Kind=Heading is not one of"},
            TBadSource {"UnknownPerson", "form.cdf", GoodIni, "[A]\r\nKind=Header\r\nPerson=Nurse\r\n", "Person=Nurse"},
            TBadSource {"ThreeNumbersForARectangle",
                        "form.sdf",
                        GoodIni,
                        "[A]\r\nKind=Header\r\nRect=1,2,3\r\n",
                        "Rect=1,2,3 is not four numbers"},
            TBadSource {"PictureWithoutDecode",
                        "form.sdf",
                        GoodIni + "Image=form.png\r\n",
                        GoodAreas,
                        "gives no page to draw"}),
        [](const ::testing::TestParamInfo<TBadSource>& info) { return std::string(info.param.Name); });
} // namespace
