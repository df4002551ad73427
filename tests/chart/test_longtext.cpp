// Text longer than its column, as a nurse meets it: a note longer than a
// note may be is refused at "Save" with the common message, nothing is
// stored and the note stays on screen to be shortened; a note at the limit
// is stored whole. Single-line boxes saved to one column take no more than
// the column holds.
#include "chart/frmPostDiet.h"
#include "chart/pgNursesNotes.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "schedule/frmBuildORRooms.h"
#include "shared/globals.h"
#include "chart/chart_fixture.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "platform/ui/columnlimit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using chartfixture::signAs;

class TestLongText : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurseWithColleague();
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("000101"), .idNum = QStringLiteral("240301")}));
    }

    void cleanup() { Forms::destroyAll(); }

    void noteSave_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        // Letters of two bytes each: the limit counts characters.
        QTest::newRow("at the limit") << hospitaldb::kLongTextWidth << true;
        QTest::newRow("one over") << hospitaldb::kLongTextWidth + 1 << false;
    }
    void noteSave()
    {
        QFETCH(int, length);
        QFETCH(bool, stored);
        pgNursesNotes page(chartfixture::globalsChart());
        page.Load_NurseShifts();
        page.Get_NurseNotes();
        // A pasted text: typing it key by key would take the test minutes.
        ui::typeInto(&page, QStringLiteral("txtNotesEntry"), QStringLiteral("x"));
        const QString note = QStringLiteral("é").repeated(length);
        page.txtNotesEntry->selectAll();
        page.txtNotesEntry->insertPlainText(note);

        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        if (!stored)
            ms.expect(QStringLiteral("The text entered for Notes is too long: at most 65535 characters."),
                      QStringLiteral("Notification"), vbInformation, vbOK);
        ui::press(&page, QStringLiteral("cmdSaveNotes_0"));
        ms.verifyDone();

        const RecordSet rs = db().open(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes"));
        if (stored) {
            QCOMPARE(rs.RecordCount(), 1);
            QCOMPARE(rs.Fields("Notes").toString(), note);
            QCOMPARE(page.txtNotesEntry->toPlainText(), QString());
        } else {
            QCOMPARE(rs.RecordCount(), 0);
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 0);
            QCOMPARE(page.txtNotesEntry->toPlainText(), note);
            // Shortened, the same note goes through.
            page.txtNotesEntry->setPlainText(note.left(hospitaldb::kLongTextWidth));
            MessageScript again;
            signAs(again, QStringLiteral("NURSE01"));
            ui::press(&page, QStringLiteral("cmdSaveNotes_0"));
            again.verifyDone();
            QCOMPARE(db().scalar(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes")).toString(),
                     note.left(hospitaldb::kLongTextWidth));
        }
    }

    // Each box takes what its column holds, and typing stops there.
    void boxLimits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("width");
        QTest::newRow("diet remarks") << "frmPostDiet"
                                      << "txtRemarks" << 255;
        QTest::newRow("new room name") << "frmBuildORRooms"
                                       << "txtRoomName" << 50;
        QTest::newRow("room name edited") << "frmBuildORRooms"
                                          << "txtNameEdit" << 50;
    }
    void boxLimits()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, width);
        MessageScript ms; // the windows open without a word
        Form* f = nullptr;
        if (window == QLatin1String("frmPostDiet"))
            f = &form<frmPostDiet>();
        else
            f = &form<frmBuildORRooms>();
        f->Load();
        auto* edit = f->window()->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QCOMPARE(lengthLimit(edit), width);
        edit->setReadOnly(false);
        for (QWidget* w = edit; w; w = w->parentWidget()) // the edit frame waits for a chosen room
            w->setEnabled(true);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("X").repeated(width + 5));
        QCOMPARE(edit->text(), QStringLiteral("X").repeated(width));
        // A pasted text that does not fit is refused whole, never cut.
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Y").repeated(width + 1));
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("X").repeated(width));
        edit->clear();
        edit->paste();
        QCOMPARE(edit->text(), QString());
    }
};

QTEST_MAIN(TestLongText)
#include "test_longtext.moc"
