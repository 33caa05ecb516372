#include "platform/CInstanceHandOver.h"
#include "platform/CSingleInstance.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <future>
#include <memory>
#include <thread>

namespace {

constexpr auto kHelperFolderVariable = "ORDOVA_TEST_LOCK_FOLDER";
constexpr int kHelperWaitMs = 30000;

} // namespace

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    TempFolder dir;
    auto first = std::make_unique<CSingleInstance>("Ordova", dir.path());
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->IsHeld());
    EXPECT_TRUE(first->TryAcquire());

    CSingleInstance second("Ordova", dir.path());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(CSingleInstance("Other", dir.path()).TryAcquire());

    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, LockOfAKilledProcessIsTakenOver)
{
    TempFolder dir;
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHelperFolderVariable, dir.path());
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SingleInstanceHelper.HoldsTheLockForAnotherProcess"});
    ASSERT_TRUE(helper.waitForStarted());
    QByteArray output;
    while (!output.contains("held") && helper.waitForReadyRead(kHelperWaitMs))
        output += helper.readAllStandardOutput();
    ASSERT_TRUE(output.contains("held")) << output.constData();

    CSingleInstance instance("Ordova", dir.path());
    EXPECT_FALSE(instance.TryAcquire());

    helper.kill();
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_TRUE(instance.TryAcquire());
}

TEST(SingleInstance, MissingRuntimeFolderLetsTheProgramRunUnguarded)
{
    TempFolder dir;
    CSingleInstance instance("Ordova", dir.file("no/such/folder"));
    EXPECT_TRUE(instance.TryAcquire());
    EXPECT_FALSE(instance.IsHeld());
}

TEST(SingleInstance, LockLivesInTheRuntimeFolder)
{
    EXPECT_EQ(CSingleInstance().LockFilePath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Ordova.lock");
}

// Run by the test above in a process of its own; does nothing otherwise.
TEST(SingleInstanceHelper, HoldsTheLockForAnotherProcess)
{
    const QString folder = qEnvironmentVariable(kHelperFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "only runs as a helper process";
    CSingleInstance instance("Ordova", folder);
    ASSERT_TRUE(instance.TryAcquire());
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(kHelperWaitMs));
}

// A later start asks the running one to show itself and learns that it did;
// with nobody listening (the running one is busy starting, or gone) it
// learns that too, and in time. A socket left by a program that crashed is
// taken over by the next holder of the lock.
TEST(InstanceHandOver, ALaterStartAsksTheRunningOneToShowItself)
{
    TempFolder dir;
    CInstanceHandOver nobody(QStringLiteral("Ordova"), dir.path());
    EXPECT_FALSE(nobody.AskToShow(200));

    QFile leftOver(nobody.SocketPath());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    CInstanceHandOver running(QStringLiteral("Ordova"), dir.path());
    ASSERT_TRUE(running.Listen());
    int requests = 0;
    QObject::connect(&running, &CInstanceHandOver::showRequested, [&requests] { ++requests; });

    // The later start blocks on its answer; the running one answers from
    // its event loop.
    auto asked = std::async(std::launch::async, [&dir] {
        return CInstanceHandOver(QStringLiteral("Ordova"), dir.path()).AskToShow();
    });
    const QDeadlineTimer deadline(kHelperWaitMs);
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(asked.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(requests, 1);
}
