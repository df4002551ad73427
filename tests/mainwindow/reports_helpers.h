#pragma once
// What the report tests of the main window share: the patient list with one
// chosen row, the prompts answered with February 2024, the viewer a command
// opened, and the printed text checked.
#include "mainwindow/frmSearch.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace reporttest {

// A fresh database and program state, and the hospital every report heads with.
inline void freshStart()
{
    testdb::fresh();
    Reset_Globals();
    Forms::destroyAll();
    gReport.reset();
    gHospitalName = QStringLiteral("ST. BRIGID GENERAL HOSPITAL");
    gHospitalAddress = QStringLiteral("12 MABINI ST., ILOILO CITY");
}

// The viewers are modeless and outlive the command that opened them.
inline void closeReports()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmReportViewer"))
            w->close();
    Forms::destroyAll();
    gReport.reset();
}

// The patient list with one row, current, for the admission number.
inline void choosePatientInList(const QString& idNum, const QString& hospNum)
{
    frmSearch& list = form<frmSearch>();
    {
        // The list's own loading of the ward is not under test here.
        MessageScript loading;
        loading.allowAny();
        list.Load();
    }
    FlexGrid* g = list.MSHFlexList;
    g->setRows(2);
    g->setTextMatrix(1, 1, hospNum);
    g->setTextMatrix(1, 2, idNum);
    g->setRow(1);
}

// The modeless viewer on screen, if any.
inline QWidget* viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmReportViewer"))
            return w;
    return nullptr;
}

inline QString viewerCaption() { return viewer() ? viewer()->windowTitle() : QString(); }

// How a command asks for what it needs. The test answers February 2024 in
// every prompt (the 15th where it asks for one date) and starting case
// number 7; `ok` false closes the prompt instead. `caption` gets its title.
enum Ask { None,
           Period,
           Month,
           MonthDate,
           Year };

inline void answer(MessageScript& ms, Ask ask, QString& caption, bool ok)
{
    const QString button = ok ? QStringLiteral("cmdOption_0") : QStringLiteral("cmdOption_1");
    switch (ask) {
    case None:
        return;
    case Period:
        ms.expectModal(QStringLiteral("frmReport"), [&caption, button](QDialog* d) {
            caption = d->windowTitle();
            d->findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(QDate(2024, 2, 1));
            d->findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(QDate(2024, 2, 29));
            d->findChild<QPushButton*>(button)->click();
            return int(QDialog::Rejected);
        });
        return;
    case Month:
        ms.expectModal(QStringLiteral("frmReportMonth"), [&caption, button](QDialog* d) {
            caption = d->windowTitle();
            d->findChild<QDateEdit*>(QStringLiteral("dtpMonth"))->setDate(QDate(2024, 2, 1));
            d->findChild<QLineEdit*>(QStringLiteral("txtCase"))->setText(QStringLiteral("7"));
            d->findChild<QPushButton*>(button)->click();
            return int(QDialog::Rejected);
        });
        return;
    case MonthDate:
    case Year:
        ms.expectModal(QStringLiteral("frmReportDate"), [&caption, button](QDialog* d) {
            caption = d->windowTitle();
            d->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->setDate(QDate(2024, 2, 15));
            d->findChild<QPushButton*>(button)->click();
            return int(QDialog::Rejected);
        });
        return;
    }
}

// Every text of `present` is in the printed report, none of `absent`.
inline void verifyPrinted(const QString& text, const QStringList& present, const QStringList& absent)
{
    for (const QString& s : present)
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing from:\n") + text));
    for (const QString& s : absent)
        QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" printed in:\n") + text));
}

} // namespace reporttest
