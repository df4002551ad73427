#pragma once
// The mark-up dialog as a user works it: the first mark-up of the list
// ticked and chosen.
#include "entry/frmMarkUp.h"
#include "platform/ui/form.h"
#include "support/messagescript.h"

#include <QDialog>
#include <QtTest>

inline void pickFirstMarkUp(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmMarkUp"), [](QDialog*) {
        frmMarkUp& m = form<frmMarkUp>();
        m.chkMarkup->setChecked(true);
        m.mshFlexMarkUp->setRow(1);
        QTest::mouseClick(m.cmdOption.data(), Qt::LeftButton);
        return 0;
    });
}
