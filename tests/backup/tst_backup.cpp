#include "backup/backup_file.h"
#include "backup/line_diff.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace
{

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The backup file's format, its reader and writer, and the line diff of verify.
class TstBackup : public QObject
{
    Q_OBJECT

private slots:
    void readerSplitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("si0 1\r\nptc 1\r\n")
                               << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("LF only") << QByteArray("si0 1\nptc 1\n")
                                 << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("CR only") << QByteArray("si0 1\rptc 1\r")
                                 << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("last line without ending")
            << QByteArray("si0 1\r\nptc 1") << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("NUL ends the text")
            << QByteArray("si0 1\r\nptc 1\0ptw 1 5\r\n", 20) << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("empty lines are lines")
            << QByteArray("\r\n\n\rsi0 1\n\n") << QStringList{{}, {}, {}, u"si0 1"_s, {}};
        QTest::newRow("LF CR is two endings")
            << QByteArray("a\n\rb") << QStringList{u"a"_s, {}, u"b"_s};
        QTest::newRow("no trimming")
            << QByteArray(" si0 1 \t\r\nifp \r\n") << QStringList{u" si0 1 \t"_s, u"ifp "_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("NUL first") << QByteArray("\0si0 1\r\n", 8) << QStringList{};
        QTest::newRow("bytes above 127 unchanged")
            << QByteArray("isp \xB5\xFF\r\n") << QStringList{u"isp \u00B5\u00FF"_s};
    }
    void readerSplitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(backupLinesFromBytes(bytes), lines);
    }

    void writerEndsEveryLineWithCrLf()
    {
        const QStringList lines{u"si0 1"_s, u"ifp "_s, u"od 10 20"_s, u"isp \u00B5"_s, u"ptc 1"_s};
        QCOMPARE(backupFileBytes(lines),
                 QByteArray("si0 1\r\nifp \r\nod 10 20\r\nisp \xB5\r\nptc 1\r\n"));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"backup.txt"_s);
        QVERIFY(writeFile(path, QByteArray(300, 'x')));
        const SaveOutcome saved = saveBackupFile(path, lines);
        QVERIFY(saved.saved);
        QVERIFY(saved.error.isEmpty());
        // The whole content is replaced and reads back as it was written.
        QCOMPARE(fileBytes(path), backupFileBytes(lines));
        QCOMPARE(readBackupFile(path), lines);
    }

    void saveThatCannotCreateKeepsNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"missing/backup.txt"_s);
        const SaveOutcome saved = saveBackupFile(path, {u"si0 0"_s});
        QVERIFY(!saved.saved);
        QCOMPARE(saved.error, u"Cannot create file "_s + path);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!readBackupFile(path));
        QCOMPARE(cannotOpenFileText(path), u"Cannot open file "_s + path);
    }

    // A write that fails after part of the file is out, as on a full disk, leaves the
    // previous file whole.
    void saveFailingHalfwayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"backup.txt"_s);
        const QByteArray old("si0 1\r\nptc 1\r\n");
        QVERIFY(writeFile(path, old));
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines.append(u"ptw 1 "_s + QString::number(i));

        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
        rlimit small = previous;
        small.rlim_cur = 1000;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const SaveOutcome saved = saveBackupFile(path, lines);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved.saved);
        QCOMPARE(saved.error, u"Cannot create file "_s + path);
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"backup.txt"_s});
    }

    void lineDiffOrdersLikeAUnifiedDiff_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("diff");
        const QStringList file{u"si0 0"_s,   u"ifp 1000"_s, u"ptc 1"_s,
                               u"ptw 1 5"_s, u"ptw 1 6"_s,  u"ptc 2"_s};
        QTest::newRow("equal") << file << file << QStringList{};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("one changed value, one missing entry")
            << file << QStringList{u"si0 0"_s, u"ifp 2000"_s, u"ptc 1"_s, u"ptw 1 5"_s, u"ptc 2"_s}
            << QStringList{u"- ifp 1000"_s, u"+ ifp 2000"_s, u"- ptw 1 6"_s};
        QTest::newRow("an added line")
            << QStringList{u"a"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << QStringList{u"+ b"_s};
        QTest::newRow("a run of changes keeps removals first")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
            << QStringList{u"a"_s, u"x"_s, u"y"_s, u"d"_s}
            << QStringList{u"- b"_s, u"- c"_s, u"+ x"_s, u"+ y"_s};
        QTest::newRow("everything changed") << QStringList{u"a"_s} << QStringList{u"b"_s, u"c"_s}
                                            << QStringList{u"- a"_s, u"+ b"_s, u"+ c"_s};
        QTest::newRow("the shortest script")
            << QStringList{u"a"_s, u"b"_s, u"a"_s} << QStringList{u"b"_s, u"a"_s, u"b"_s}
            << QStringList{u"- a"_s, u"+ b"_s};
    }
    void lineDiffOrdersLikeAUnifiedDiff()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, diff);
        QCOMPARE(lineDiff(from, to), diff);
    }
};

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
