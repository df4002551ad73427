/*
 * Adapts the shared operation record window to the standard record. It adds a notes tab height
 * that follows the current tab, a room list at the end of set-up, and the answers the save check
 * asks for.
 */
#include "operationrecord/frmChart.h"

#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"

#include <QTabWidget>

frmChart::frmChart() : ORRecordForm(QStringLiteral("Operation Procedures Entry")) { }

void frmChart::buildControls(QWidget* w)
{
    ORRecordForm::buildControls(w);
    // The notes strip is shorter while the details tab is not shown.
    connect(SSTab2.data(), &QTabWidget::currentChanged, this, [this](int) {
        SSTab2->setMinimumHeight(SSTab2->currentIndex() == 0 ? 560 : 440);
    });
}

bool frmChart::Check_Procedure()
{
    // A blank box fails at once, without the item-code lookup.
    return !txtOPerformed->text().trimmed().isEmpty() && OR_IsItemCode(QStringLiteral("OR"), txtOPerformed->text());
}

void frmChart::askQuestions(orrecord::RecordCheck& c)
{
    // The lambdas read the boxes when called, not when assigned.
    c.procedureKnown = [this] { return Check_Procedure(); };
    c.surgeonsKnown = [this] { return Check_Surgeons(); };
    c.anesthesiologistKnown = [this] { return Check_Anesthesiologist(); };
    c.anesthesiaGiven = [this] { return Check_AnesthesiaType(); };
}

void frmChart::initialExtras()
{
    Load_ORRoomList(cboORRoom);
}
