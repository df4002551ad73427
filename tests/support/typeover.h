#pragma once
// After an entry window refuses what was typed in a cell, its editor stays
// on the cell: the text typed next, key by key and without selecting
// anything first, replaces the refused one, and Enter takes it.
#include "platform/ui/celleditor.h"

#include <QLineEdit>
#include <QtTest>

template <class Window>
void typeOverTheRefused(Window& f, int col, const QString& typed)
{
    QVERIFY2(f.Editor()->isEditing(), "the cell editor is not open");
    QCOMPARE(f.Editor()->col(), col);
    QTest::keyClicks(f.txtEntry, typed);
    QCOMPARE(f.txtEntry->text(), typed);
    QTest::keyClick(f.txtEntry, Qt::Key_Return);
}
