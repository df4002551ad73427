/*
 * Shows five amounts as read-only text in a small dialog. The setters only store doubles in the
 * object, and Form_Load turns them into text when the window loads, so a setter called while the
 * window is open does not change what is displayed. Nothing is calculated here: the balance and
 * the net bill appear just as they were set, whether or not they agree with the other amounts.
 */
#include "shared/frmCdfViewing.h"

#include "platform/vb/vb.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString amountText(double value)
{
    // The part after the semicolon serves negative values, which get parentheses instead of a
    // minus sign: 1234.5 gives 1,234.50 and -1234.5 gives (1,234.50).
    return vb::Format(value, QStringLiteral("#,##0.00;(#,##0.00)"));
}

} // namespace

QWidget* frmCdfViewing::createWindow()
{
    return new QDialog;
}

void frmCdfViewing::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("CDF"));
    auto* layout = new QVBoxLayout(w);

    auto* frame = new QGroupBox(QStringLiteral("CDF Details"), w);
    frame->setObjectName(QStringLiteral("Frame1"));
    layout->addWidget(frame);
    auto* rows = new QFormLayout(frame);

    // Rows appear in the order of the calls below, and the returned box is what binds each member
    // to its control.
    const auto addAmount = [&](const char* name, const QString& label) {
        auto* box = addControl<QLineEdit>(frame, name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        rows->addRow(new QLabel(label, frame), box);
        return box;
    };
    txtHospBill = addAmount("txtHospBill", QStringLiteral("Hospital Bill :"));
    txtTotalCDF = addAmount("txtTotalCDF", QStringLiteral("Total CDF :"));
    txtPaidCDF = addAmount("txtPaidCDF", QStringLiteral("Utilized CDF :"));
    txtCDFBalance = addAmount("txtCDFBalance", QStringLiteral("CDF Balance :"));
    txtNetHospBill = addAmount("txtNetHospBill", QStringLiteral("Net Hospital Bill After CDF :"));

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmCdfViewing::Form_Load()
{
    txtHospBill->setText(amountText(m_hospBill));
    txtTotalCDF->setText(amountText(m_totalCDF));
    txtPaidCDF->setText(amountText(m_paidCDF));
    txtCDFBalance->setText(amountText(m_cdfBalance));
    txtNetHospBill->setText(amountText(m_netHospBill));
}

void frmCdfViewing::cmdClose_Click()
{
    Unload();
}
