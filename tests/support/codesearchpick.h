#pragma once
// The code search's pick list as a user works it: the row of a code
// clicked, then Select.
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

// What the pick list showed when it opened: its search text and the codes
// it listed.
struct CodeSearchShown {
    QString search;
    QStringList codes;
};

// Expects the pick list a look-up opens next: the user clicks the row whose
// code is `code` and presses Select, or Cancel when `code` is empty. The
// test fails when the list does not show the code.
inline void expectCodePick(MessageScript& ms, const QString& code, CodeSearchShown* shown = nullptr)
{
    ms.expectModal(QStringLiteral("frmCodeSearch"), [code, shown](QDialog* dlg) {
        auto* list = ui::control<FlexGrid>(dlg, QStringLiteral("grdList"));
        if (!list)
            return int(QDialog::Rejected);
        if (shown) {
            shown->search = ui::control<QLineEdit>(dlg, QStringLiteral("txtSearch"))->text();
            for (int r = list->FixedRows(); r < list->Rows(); ++r)
                shown->codes << list->TextMatrix(r, 0);
        }
        if (code.isEmpty()) {
            ui::press(dlg, QStringLiteral("cmdCancel"));
            return dlg->result();
        }
        const int row = scenario::findRow(list, 0, code);
        if (row < 0) {
            QTest::qFail(qPrintable(QStringLiteral("the pick list does not show ") + code), __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        scenario::clickCell(list, row, 1);
        ui::press(dlg, QStringLiteral("cmdSelect"));
        return dlg->result();
    });
}
