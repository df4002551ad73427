#include "caserate/descriptiondialog.h"

#include "caserate/frmHBPSCaseRate.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

QWidget* DescriptionDialog::createWindow()
{
    return new QDialog;
}

void DescriptionDialog::addButtons(QWidget* w, QGridLayout* grid, int row, QLineEdit* box, std::function<bool(QKeyEvent*)> keyPress)
{
    cmdOk = addControl<QPushButton>(w, "cmdOk");
    cmdOk->setText(QStringLiteral("OK"));
    cmdOk->setAutoDefault(false);
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    markCancelButton(cmdCancel);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &DescriptionDialog::cmdCancel_Click);
    m_upperBox = box;
    m_keyPress = std::move(keyPress);
    box->installEventFilter(this);
}

void DescriptionDialog::cmdCancel_Click()
{
    form<frmHBPSCaseRate>().blnCanceled = true;
    Unload();
}

bool DescriptionDialog::typeCapitals(QKeyEvent* key)
{
    const QString typed = key->text();
    if (gSettings->DisableAutoUCaseHBPS() || typed.size() != 1 || !typed.at(0).isLower())
        return false;
    m_upperBox->insert(typed.toUpper());
    return true;
}

bool DescriptionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_upperBox && event->type() == QEvent::KeyPress && m_keyPress && m_keyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}
