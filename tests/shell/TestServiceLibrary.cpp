/*
 * Checks that TServiceLibrary loads a shared library by file name, passes its three calls on with
 * their arguments, and stays usable when nothing was loaded. One test reads the calls back from a
 * recording library, one binds the configured real library, and two cover a missing file and a
 * library that lacks the exports.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/ServiceLibrary.h"
#include "tests/shell/ServiceRecorder.h"

TEST(ServiceLibrary, TheThreeCallsReachTheLibraryLoadedByFileName)
{
    TServiceRecorder recorder;
    recorder.Take();
    const TServiceLibrary library(TServiceRecorder::FileName());
    ASSERT_TRUE(library.IsLoaded()) << library.ErrorString().toStdString();
    EXPECT_EQ(library.ShowSplashAbout(0, TServiceLibrary::SplashFadeIn), 0);
    EXPECT_EQ(library.HideSplashAbout(TServiceLibrary::HideFadeOut), 1);
    library.CheckForUpdates(0, WId(77), TServiceLibrary::UpdateOnActivation);
    EXPECT_EQ(recorder.Take(),
              QStringList({QStringLiteral("ShowSplashAbout(0,1)"),
                           QStringLiteral("HideSplashAbout(1)"),
                           QStringLiteral("CheckForUpdates(0,window,7)")}));
}

TEST(ServiceLibrary, TheRealLibraryBindsItsThreeExports)
{
    const TServiceLibrary library(QStringLiteral(CORBELIN_LIBRARY));
    EXPECT_TRUE(library.IsLoaded()) << library.ErrorString().toStdString();
}

TEST(ServiceLibrary, WithoutTheLibraryEveryCallDoesNothing)
{
    // A fresh temporary folder is empty, so the path below names a file that cannot exist.
    QTemporaryDir dir;
    const TServiceLibrary library(dir.filePath(QStringLiteral("libcorbelin.so")));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.ErrorString().isEmpty());
    // Without a library the answer is -1, distinct from the 0 and 1 that the recording library
    // returns above.
    EXPECT_EQ(library.ShowSplashAbout(0, 1), -1);
    EXPECT_EQ(library.HideSplashAbout(1), -1);
    EXPECT_EQ(library.CheckForUpdates(0, 0, 7), -1);
}

TEST(ServiceLibrary, ALibraryWithoutTheExportsIsNotUsed)
{
    // Any shared library without the three names, such as Qt's core library.
    const TServiceLibrary library(QStringLiteral("libQt6Core.so.6"));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(library.ErrorString().contains(QStringLiteral("lacks")));
}
