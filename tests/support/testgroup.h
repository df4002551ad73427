#pragma once
// A program whose table of cases takes long runs as several tests of
// CTest, one per group of its rows, side by side, so that no one run takes
// long on a busy machine (tests/CMakeLists.txt registers them from a list
// of groups): QUILLMERE_TEST_GROUP names the group of this run and
// QUILLMERE_TEST_GROUPS every group registered. Run by hand without them,
// the program takes every row.
//
// A row's group is a name the program gives it (the hospital it runs at,
// say), or one of the numbered groups 1..N, N being how many numbered
// groups are registered: `numbered` picks it by a key's checksum, `dealt`
// by the row's place in its table, `ofCurrentTest` by the order the
// functions and rows run in. A row added later falls in a group by itself;
// `uncovered` tells a program with groups of its own naming whether the
// groups registered take every row it has.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testgroup {

// This run's group; empty when the program runs whole.
inline QString current()
{
    return qEnvironmentVariable("QUILLMERE_TEST_GROUP");
}

// Every group registered; empty when the program runs whole.
inline QStringList registered()
{
    return qEnvironmentVariable("QUILLMERE_TEST_GROUPS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// How many of the groups registered are numbered (1..N).
inline int numberedCount()
{
    int n = 0;
    for (const QString& g : registered()) {
        bool number = false;
        (void)g.toInt(&number);
        n += number ? 1 : 0;
    }
    return n;
}

// The numbered group of `key`: the same for the same key on every machine
// (a checksum of its bytes, not Qt's seeded hash).
inline QString numbered(const QString& key)
{
    const int n = numberedCount();
    if (n == 0)
        return QStringLiteral("1");
    return QString::number(qChecksum(key.toUtf8()) % n + 1);
}

// The numbered group of a table's `index`-th row: the rows dealt out in
// turn, so that the groups of a table whose rows take alike get alike.
inline QString dealt(int index)
{
    const int n = numberedCount();
    return QString::number(n == 0 ? 1 : index % n + 1);
}

// The numbered group of the test function that runs now (of its row, in a
// table), for a program whose functions or rows go their own ways: asked
// once in its init(), which runs before each of them in the same order in
// every run, it deals them out to the groups in turn.
inline QString ofCurrentTest()
{
    static int asked = 0;
    return dealt(asked++);
}

// Whether this run takes the rows of `group`.
inline bool takes(const QString& group)
{
    const QString own = current();
    return own.isEmpty() || own == group;
}

// The groups of `groups` (the program's rows' groups) that no registered
// test runs, and the numbered groups 1..N missing from the registered ones;
// empty when every row runs in some test.
inline QStringList uncovered(const QStringList& groups)
{
    const QStringList all = registered();
    QStringList missing;
    for (int i = 1; i <= numberedCount(); ++i)
        if (!all.contains(QString::number(i)))
            missing << QString::number(i);
    for (const QString& g : groups)
        if (!all.contains(g) && !missing.contains(g))
            missing << g;
    return missing;
}

} // namespace testgroup
