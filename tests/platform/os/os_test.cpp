/*
 * Checks the file layer: finding and showing paths, the log, locks between handles and processes,
 * and replacing files so that a reader sees the old or the new content whole. The tests work in a
 * temporary folder of their own, most of them setting it up with replaceFile, which also makes
 * missing folders. Locks are tried within one process and, through the program take-locks, between
 * several. Replacements are staged beside the target and take effect on commit, so several tests
 * also look for leftovers in the folder.
 */
#include "platform/os/file_error.h"
#include "platform/os/file_lock.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "support/printing.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>

namespace nv::os {
namespace {

using namespace std::chrono_literals;

class Os : public testing::Test {
protected:
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir folder;
};

TEST_F(Os, PathsAreFoundInAnyCaseAndOnDrives) {
    replaceFile(folder.filePath("Prg/Scr_Ctm.js"), "");
    // A part that exists takes its real case, and from the first missing part on the name stays as
    // written: PRG is found as Prg, while New/File.txt is kept. The blank at the end and the slash
    // after prg are dropped.
    const std::pair<QString, QString> cases[] = {
        {"prg\\scr_ctm.JS ", "Prg/Scr_Ctm.js"},
        {"PRG/New\\File.txt", "Prg/New/File.txt"},
        {folder.filePath("prg/SCR_CTM.js"), "Prg/Scr_Ctm.js"},
        {".\\prg\\", "Prg"},
    };
    for (const auto& [written, real] : cases) {
        // Windows finds a name in any case itself, and keeps it as written.
        const QString expected = folder.filePath(real);
        EXPECT_EQ(realPath(written, folder.path()).toLower(), expected.toLower()) << written.toStdString();
        if (!test::onWindows) {
            EXPECT_EQ(realPath(written, folder.path()), expected);
        }
    }

    // Where there are no drives, each is a folder in the working folder.
    const QString drive = folder.path().left(2);
    // Without drives, d: becomes the folder drives/d, a path with no drive goes to drives/c, and a
    // share to drives/net. Going up stops at the root of the drive, so d:\..\..\x is drives/d/x
    // and cannot leave that folder.
    const std::tuple<QString, QString, QString> onDrives[] = {
        {"D:\\Bak\\1", folder.filePath("drives/d/Bak/1"), "D:/Bak/1"},
        {"d:", folder.filePath("drives/d"), "D:/"},
        {"d:\\..\\..\\x", folder.filePath("drives/d/x"), "D:/x"},
        {"\\msg\\20050222", folder.filePath("drives/c/msg/20050222"), drive + "/msg/20050222"},
        {"\\\\server\\share\\f.dbf", folder.filePath("drives/net/server/share/f.dbf"), "//server/share/f.dbf"},
    };
    for (const auto& [written, elsewhere, onWindows] : onDrives)
        EXPECT_EQ(realPath(written, folder.path()), test::onWindows ? onWindows : elsewhere) << written.toStdString();

    // Unlike realPath, which also answers for a file still to be made, existingPath gives nothing
    // when the file is absent or the name is blank.
    EXPECT_TRUE(existingPath("PRG\\scr_ctm.js", folder.path()));
    EXPECT_FALSE(existingPath("prg\\other.js", folder.path()));
    EXPECT_FALSE(existingPath(" ", folder.path()));
}

TEST_F(Os, APlainFileNameCannotLeaveItsFolder) {
    EXPECT_TRUE(isPlainFileName("客戶..1.dbf"));
    // Dots within a name are harmless, but a separator of either system, a drive or a line end is
    // refused on every system.
    for (const char* name : {"", "..", "../a", "a\\b", "c:a", "a\nb"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
}

TEST_F(Os, APathIsShownWithTheSystemsOwnSeparators) {
    // Qt and the settings write slashes; the clerk reads what the system writes.
    const std::tuple<QString, QString, QString> cases[] = {
        {"C:/Users/王小明/客戶清單.pdf", R"(C:\Users\王小明\客戶清單.pdf)", "C:/Users/王小明/客戶清單.pdf"},
        {R"(C:\office/bak\)", R"(C:\office\bak\)", R"(C:\office/bak\)"},
        {"//nas/office", R"(\\nas\office)", "//nas/office"},
        {"", "", ""},
    };
    for (const auto& [path, onWindows, elsewhere] : cases)
        EXPECT_EQ(shownPath(path), test::onWindows ? onWindows : elsewhere) << path.toStdString();
    // The path inside an error message goes through the same conversion, and the reason follows in
    // brackets.
    EXPECT_EQ(QString(FileError("無法寫入檔案", "C:/a/客戶.xlsx", "滿了").what()),
              test::onWindows ? R"(無法寫入檔案 C:\a\客戶.xlsx (滿了))" : "無法寫入檔案 C:/a/客戶.xlsx (滿了)");
}

TEST_F(Os, TheLogGoesToStandardErrorOrElseIntoItsFile) {
    // The message handler belongs to the whole process. The earlier one is kept and put back
    // before the expectations, so the tests that follow log as before.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    const QString file = folder.filePath("temp/記錄.log");
    keepLog(file, false);
    qWarning("%s", "無法連線到資料庫伺服器");
    qInfo("second");
    // From here on messages go to standard error, so the third one must be missing from the file.
    keepLog(file, true);
    qWarning("to standard error");
    qInstallMessageHandler(previous);
    EXPECT_EQ(readFile(file), "無法連線到資料庫伺服器\nsecond\n");
    EXPECT_TRUE(hasStandardError()) << "the test's output is read";
}

TEST_F(Os, SharedLocksKeepOutAnExclusiveOneUntilTheyEnd) {
    const QString path = folder.filePath("stations.lock");
    FileLock mine(path);
    ASSERT_TRUE(mine.acquire(LockMode::Shared));
    EXPECT_FALSE(mine.isHeldByOthers());
    {
        FileLock theirs(path);
        ASSERT_TRUE(theirs.acquire(LockMode::Shared));
        EXPECT_TRUE(mine.isHeldByOthers());
        // A refused change to an exclusive lock must leave the shared one in place. The handle
        // theirs still sees it two lines below.
        EXPECT_FALSE(mine.acquire(LockMode::Exclusive));
        // Opens the locked file and closes it again. With POSIX record locks, closing any handle
        // of a file drops all locks the process has on it, so the lock must not depend on them in
        // that way.
        readFile(path);
        EXPECT_TRUE(theirs.isHeldByOthers()) << "neither a refusal nor closing another handle drops a lock";
    }
    // The other handle released its lock when its block ended, so the same request now succeeds.
    EXPECT_TRUE(mine.acquire(LockMode::Exclusive));
    EXPECT_FALSE(FileLock(path).acquire(LockMode::Shared));
}

/// Starts `count` stations of take-locks at one moment and counts the rounds that took the lock and those refused.
std::pair<int, int> takeLocksAtOnce(const QString& path, const QString& mode, int count, int rounds) {
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int station = 0; station < count; ++station) {
        stations.push_back(std::make_unique<QProcess>());
        stations.back()->start(test::builtProgram("take-locks"), {path, mode, QString::number(rounds)});
    }
    // Each station prints a line once it is ready. All are awaited before any is told to go, so
    // slow starts of processes do not spread the rounds apart. Reading the line here keeps it out
    // of the results.
    for (const auto& station : stations) {
        EXPECT_TRUE(station->waitForReadyRead(-1)) << station->readAllStandardError().toStdString();
        station->readLine();
    }
    // The newline is the signal to begin.
    for (const auto& station : stations) {
        station->write("\n");
        station->waitForBytesWritten();
    }
    QStringList results;
    for (const auto& station : stations) {
        station->waitForFinished(-1);
        EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardError().toStdString();
        // Windows ends each line with CR LF.
        results += QString(station->readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
    }
    return {static_cast<int>(results.count("taken")), static_cast<int>(results.count("refused"))};
}

TEST_F(Os, StationsTakingSharedLocksAtOnceRefuseNoneButAnExclusiveHolderRefusesThemAll) {
    // Each round takes the lock and asks whether others hold it, as each opening of a store does.
    const QString path = folder.filePath("stations.lock");
    constexpr int stations = 4;
    constexpr int rounds = 100;
    // Shared locks do not exclude each other, so all 400 attempts must succeed, even while other
    // stations are asking who holds the lock.
    EXPECT_EQ(takeLocksAtOnce(path, "shared", stations, rounds), std::pair(stations * rounds, 0));

    FileLock maintenance(path);
    ASSERT_TRUE(maintenance.acquire(LockMode::Exclusive));
    // Two stations with three rounds each make 6 refusals.
    EXPECT_EQ(takeLocksAtOnce(path, "shared", 2, 3), std::pair(0, 6));
    // The same handle goes from exclusive to shared without releasing first; that still keeps out
    // exclusive locks.
    ASSERT_TRUE(maintenance.acquire(LockMode::Shared));
    EXPECT_EQ(takeLocksAtOnce(path, "exclusive", 2, 3), std::pair(0, 6));
    maintenance.release();
    // A single station is used here, since two asking for exclusive locks could refuse each other.
    EXPECT_EQ(takeLocksAtOnce(path, "exclusive", 1, 3), std::pair(3, 0));
}

TEST_F(Os, ATimedLockWaitsForItsRangeOnly) {
    const QString path = folder.filePath("table");
    // A range is a start and a length: {10, 5} covers bytes 10 to 14. So {15, 5} begins just
    // behind it and is free, while {14, 1} meets its last byte.
    FileLock holder(path, {10, 5});
    ASSERT_TRUE(holder.acquire(LockMode::Exclusive));
    EXPECT_TRUE(FileLock(path, {15, 5}).acquire(LockMode::Exclusive));

    FileLock waiter(path, {14, 1});
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(waiter.acquire(LockMode::Shared, 50ms));
    // A little less than the 50 ms asked for is accepted, as timers are not exact.
    EXPECT_GE(timer.elapsed(), 40);

    // The release may come before the waiter asks or while it waits; both must end with the lock
    // taken, long before the 30 seconds are over.
    const std::jthread releaser([&] { holder.release(); });
    EXPECT_TRUE(waiter.acquire(LockMode::Shared, 30s));
}

TEST_F(Os, FilesAndFoldersAreReplacedTogether) {
    replaceFile(folder.filePath("data/old"), "old");
    replaceFile(folder.filePath("stale"), "old");
    replaceFile(folder.filePath("key"), "old");
    QFile::setPermissions(folder.filePath("key"), QFile::ReadOwner | QFile::WriteOwner);

    Replacement replacement;
    // The call aside returns a path to write to in place of the target. A folder is replaced as a
    // whole and not merged, so the file old inside data must be gone after the commit.
    replaceFile(replacement.aside(folder.filePath("data")) + "/new", "new");
    replacement.remove(folder.filePath("stale"));
    replaceFile(replacement.aside(folder.filePath("key")), "new");
    // Until the commit the target keeps its old content.
    EXPECT_EQ(readFile(folder.filePath("key")), "old");
    replacement.commit();

    EXPECT_EQ(entries(), QStringList({"data", "key"}));
    EXPECT_EQ(QDir(folder.filePath("data")).entryList(QDir::Files), QStringList{"new"});
    EXPECT_EQ(readFile(folder.filePath("key")), "new");
    // Windows keeps no permissions for others: a file may be written or not.
    if (!test::onWindows) {
        // The new file must take over the narrow permissions of the old one, or the key would
        // become readable to others on being replaced.
        EXPECT_FALSE(QFile::permissions(folder.filePath("key")) & QFile::ReadOther);
    }
}

TEST_F(Os, AFileIsReadWholeWhileAnotherStationReplacesIt) {
    const QString path = folder.filePath("sysinit.ovl");
    const QByteArray contents[] = {"first", "second"};
    replaceFile(path, contents[0]);
    constexpr int rounds = 300;
    // Shared by three threads, hence atomic. The reading loop gives up after 3 failures so that a
    // broken build does not print hundreds of them.
    std::atomic<int> failures = 0;
    const auto replace = [&](int station) {
        for (int round = 0; round < rounds; ++round) {
            // An exception that left the thread's function would end the whole program, so it is
            // caught and counted here.
            try {
                replaceFile(path, contents[station]);
            } catch (const FileError& error) {
                ADD_FAILURE() << error.what();
                ++failures;
            }
        }
    };
    const std::jthread first(replace, 0);
    const std::jthread second(replace, 1);
    for (int round = 0; round < rounds && failures < 3; ++round) {
        try {
            const QByteArray read = readFile(path);
            EXPECT_TRUE(read == contents[0] || read == contents[1]) << read.toStdString();
        } catch (const FileError& error) {
            ADD_FAILURE() << error.what();
            ++failures;
        }
    }
}

TEST_F(Os, AFailedReplacementLeavesEverythingAsItWas) {
    replaceFile(folder.filePath("a"), "old");
    {
        // The block ends the life of the replacement before the folder is looked at, so both the
        // undoing of the first swap and the clearing of staged files are checked.
        Replacement replacement;
        replaceFile(replacement.aside(folder.filePath("a")), "new");
        const QString second = replacement.aside(folder.filePath("sub/b"));
        replaceFile(second, "new");
        // Taking the folder away first makes the second swap fail after the first one was made.
        replacement.remove(folder.filePath("sub"));
        replaceFile(replacement.aside(folder.filePath("sub/c")), "new");
        EXPECT_THROW(replacement.commit(), FileError);
    }
    EXPECT_EQ(readFile(folder.filePath("a")), "old");
    EXPECT_EQ(entries(), QStringList({"a", "sub"}));
    // The folder sub was made for the staged files. It stays, but neither b nor c nor anything
    // staged for them is left in it.
    EXPECT_TRUE(QDir(folder.filePath("sub")).isEmpty());
}

TEST_F(Os, AFileThatCannotBeWrittenIsSaidSoWhateverItsName) {
    // The message looks for the disk of the nearest folder that exists, which an empty name must reach too.
    for (const QString& name : {QString(), folder.filePath("none/deeper/file"), QString("relative/none/file")}) {
        // None of these names has an existing parent folder, so the search has to climb, and it
        // must come to an end for the empty name too.
        const FileError failure = writeFailure(name, "reason");
        EXPECT_TRUE(failure.message().contains("無法寫入檔案")) << qPrintable(name);
    }
}

/// Content written a piece at a time takes the file's place whole once the last piece is in, and not at all when
/// making a piece fails half way.
TEST_F(Os, AFileWrittenInPiecesReplacesTheOldOneWholeOrNotAtAll) {
    const QString path = folder.filePath("a");
    replaceFile(path, "old");
    // The error thrown while making a piece must reach the caller unchanged in type, with the old
    // content still in place and no partial file beside it.
    EXPECT_THROW(replaceFile(path,
                             [](const PieceWriter& write) {
                                 write("first ");
                                 throw FileError("no second piece", "a");
                             }),
                 FileError);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entries(), QStringList({"a"}));
    replaceFile(path, [](const PieceWriter& write) {
        for (const char* piece : {"first ", "second"})
            write(piece);
    });
    EXPECT_EQ(readFile(path), "first second");
}

/// A file put on the disk by a thread of its own while it is still being written holds every byte as written, and
/// the thread ends with its writer, also when the writer stops half way.
TEST_F(Os, AFileFlushedWhileItIsWrittenHoldsEveryByteAndItsFlusherEndsWithIt) {
    for (const bool stopsHalfWay : {false, true}) {
        QFile file(folder.filePath(stopsHalfWay ? "half" : "whole"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        QByteArray written;
        try {
            // Declared inside the try, so the flusher has ended before the file is synced and
            // closed below, both after the last piece and after the exception.
            WriteBehind behind(file, 4096);
            for (int piece = 0; piece < 2000; ++piece) {
                if (stopsHalfWay && piece == 1000)
                    throw FileError("stopped", file.fileName());
                // The pieces differ in length, from 1 byte for piece 0 to 388 for piece 1066,
                // whose 4 digits are repeated 97 times, so their ends fall at irregular places in
                // the file.
                const QByteArray bytes = QByteArray::number(piece).repeated(1 + piece % 97);
                ASSERT_EQ(file.write(bytes), bytes.size());
                written += bytes;
                // The flusher is told the total written so far, not the size of the last piece.
                behind.written(written.size());
            }
        } catch (const FileError&) {
            EXPECT_TRUE(stopsHalfWay);
        }
        syncToDisk(file);
        file.close();
        EXPECT_EQ(readFile(file.fileName()), written) << stopsHalfWay;
    }
}

} // namespace
} // namespace nv::os
