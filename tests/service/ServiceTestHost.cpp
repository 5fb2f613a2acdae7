/*
 * Gives the tests their application data, one shared library object and a way to wait for queued
 * events. The environment is registered during static initialisation, so googletest runs its SetUp
 * before the first test, and a test's first call of Library() loads the library with that data
 * already in place.
 */
#include "tests/service/ServiceTestHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariant>

namespace ServiceTestHost
{
    namespace
    {
        class THostEnvironment final : public ::testing::Environment
        {
        public:
            void SetUp() override
            {
                QCoreApplication::setApplicationName(QStringLiteral("Exams"));
                QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick Test"));
                QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1.7"));
                QCoreApplication::instance()->setProperty("InternalName", QStringLiteral("EXAMS"));
                QCoreApplication::instance()->setProperty("LegalCopyright", QStringLiteral("Copyright (C) Test"));
            }
        };

        // googletest owns and deletes the object; the pointer exists just so that its initialiser
        // runs.
        [[maybe_unused]] ::testing::Environment* const Environment =
            ::testing::AddGlobalTestEnvironment(new THostEnvironment);
    } // namespace

    TCorbelinLibrary& Library()
    {
        static TCorbelinLibrary library;
        return library;
    }

    bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        const QDeadlineTimer deadline(milliseconds);
        // The condition is tested before the deadline, so what the last round of events brought
        // about still counts.
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }
} // namespace ServiceTestHost
