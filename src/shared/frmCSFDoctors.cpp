/*
 * Takes two doctor codes, fills in the names, warns about accreditation and prints one of two
 * reports. Enter in a code box and the search button both end in the same search, which writes the
 * code and name back into the row. Printing then reads the boxes as they stand and fetches the
 * insurer numbers by code. Message boxes and searches can outlast the window, so the handlers test
 * again that the form or control still exists before touching it.
 */
#include "shared/frmCSFDoctors.h"

#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/fit.h"
#include "platform/vb/vb.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kNotification = QStringLiteral("Notification");

// Reads one column of a doctor's row as text. No row, a Null and a database error all give "", the
// last after showing the error.
QString doctorColumn(const QString& column, const QString& code)
{
    try {
        // A column name can't be a bound parameter, so it is joined into the statement; pass only
        // fixed names, as the two callers below do. The code itself is bound.
        const RecordSet rs = db().open(QStringLiteral("SELECT ") + column
                                           + QStringLiteral(" FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
                                       {code});
        if (rs.Eof())
            return QString();
        const Field f = rs.Fields(column);
        if (f.isNull())
            return QString();
        const QVariant v = f.Value();
        // Dates are given one fixed text form, which the search shows in its message and converts
        // back for the comparison.
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return vb::Format(v, QStringLiteral("mm/dd/yyyy"));
        return f.toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}
} // namespace

QString frmCSFDoctors::Get_PhilHealthNum(const QString& code)
{
    return doctorColumn(QStringLiteral("PhilHealthNum"), code);
}

QString frmCSFDoctors::Get_PHICExpireDate(const QString& code)
{
    return doctorColumn(QStringLiteral("PHICExpireDate"), code);
}

QWidget* frmCSFDoctors::createWindow()
{
    return new QDialog;
}

void frmCSFDoctors::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Search Doctors"));
    auto* layout = new QGridLayout(dlg);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    static const char* const labels[2] = {"lblDoctor_0", "lblDoctor_1"};
    static const char* const codes[2] = {"txtRequestingDoctorCode_0", "txtRequestingDoctorCode_1"};
    static const char* const buttons[2] = {"cmdReqDoc_0", "cmdReqDoc_1"};
    static const char* const names[2] = {"txtRequestingDoctor_0", "txtRequestingDoctor_1"};
    for (int i = 0; i < 2; ++i) {
        lblDoctor[i] = addControl<QLabel>(w, labels[i]);
        lblDoctor[i]->setText(i == 0 ? QStringLiteral("Doctor 1:") : QStringLiteral("Doctor 2:"));
        txtRequestingDoctorCode[i] = addControl<QLineEdit>(w, codes[i]);
        fitToChars(txtRequestingDoctorCode[i], 8);
        // The filter lets this form handle Enter and capitals before the line edit sees the key.
        txtRequestingDoctorCode[i]->installEventFilter(this);
        cmdReqDoc[i] = addControl<QToolButton>(w, buttons[i]);
        cmdReqDoc[i]->setToolTip(QStringLiteral("Search"));
        cmdReqDoc[i]->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
        txtRequestingDoctor[i] = addControl<QLineEdit>(w, names[i]);
        txtRequestingDoctor[i]->setMinimumWidth(312);
        // The name is normally filled by the search; code "0" opens the box for typing.
        txtRequestingDoctor[i]->setEnabled(false);
        layout->addWidget(lblDoctor[i], i, 0);
        layout->addWidget(txtRequestingDoctorCode[i], i, 1);
        layout->addWidget(cmdReqDoc[i], i, 2);
        layout->addWidget(txtRequestingDoctor[i], i, 3);
        connect(cmdReqDoc[i].data(), &QToolButton::clicked, this, [this, i] { cmdReqDoc_Click(i); });
    }
    cmdPrint = addControl<QPushButton>(w, "cmdPrint");
    cmdPrint->setText(QStringLiteral("&Print"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in a name box
    // could press Print.
    cmdPrint->setAutoDefault(false);
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdPrint);
    row->addWidget(cmdClose);
    layout->addLayout(row, 2, 0, 1, 4);
    connect(cmdPrint.data(), &QPushButton::clicked, this, &frmCSFDoctors::cmdPrint_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmCSFDoctors::cmdClose_Click);
}

// Searches for the code, fills row i and then reports on the accreditation. A code that isn't
// found leaves the row as it was.
void frmCSFDoctors::findDoctor(int i, const QString& code)
{
    try {
        bool found = false;
        // The record is null only when there is no search component; then found stays false and
        // the function returns before using it.
        clsDoctorRecord* doctor = gCodeSearch ? gCodeSearch->DoctorRecord() : nullptr;
        if (gCodeSearch)
            found = gCodeSearch->SearchListing(code, clsCodeSearch::kDoctors);
        if (!found) {
            MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
            return;
        }
        // The form may have been unloaded while the search ran, and its boxes would be gone.
        if (!isLoaded())
            return;
        txtRequestingDoctorCode[i]->setText(doctor->ResultCode());
        txtRequestingDoctor[i]->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());

        // Must come before the comparison with gServerDate below, so that the expiry is judged by
        // the server's day and not the workstation's.
        Get_ServerDate();
        const QString expiry = Get_PHICExpireDate(doctor->ResultCode());
        const QString name = txtRequestingDoctor[i] ? txtRequestingDoctor[i]->text().toUpper() : QString();
        if (expiry.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Doctor ") + name + QStringLiteral(" is not PhilHealth accredited."), vbInformation,
                   kNotification);
        } else {
            // Still valid on the day it expires.
            const QDate expires = vb::CDate(expiry).date();
            // With an expiry of 03/10/2025, a server date of 03/10/2025 gives no message and
            // 03/11/2025 gives the expired one.
            if (expires < gServerDate.date())
                MsgBox(QStringLiteral("PhilHealth accreditation of doctor ") + name + QStringLiteral(" expired last ")
                           + expiry + QLatin1Char('.'),
                       vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Code "0" stands for a doctor who is typed in by name: the name box opens and no search is made.
// Any other code closes the name box again and goes to the search.
void frmCSFDoctors::Lookup_Doctor(int i)
{
    if (!isLoaded())
        return;
    const QString code = txtRequestingDoctorCode[i]->text().trimmed();
    if (code == QLatin1String("0")) {
        txtRequestingDoctor[i]->setEnabled(true);
        txtRequestingDoctor[i]->setFocus();
        if (txtRequestingDoctor[i]->text().isEmpty()) {
            MsgBox(QStringLiteral("Please provide the name of the requesting doctor."), vbExclamation, kNotification);
            // The message box runs its own event loop, so the control is tested again before it
            // gets the focus back.
            if (txtRequestingDoctor[i])
                txtRequestingDoctor[i]->setFocus();
        }
        return;
    }
    txtRequestingDoctor[i]->setEnabled(false);
    findDoctor(i, code);
}

void frmCSFDoctors::cmdReqDoc_Click(int i)
{
    if (!isLoaded())
        return;
    // The button goes straight to the search and leaves the enabled state of the name box alone.
    findDoctor(i, txtRequestingDoctorCode[i]->text().trimmed());
}

void frmCSFDoctors::cmdPrint_Click()
{
    if (!isLoaded())
        return;
    try {
        const QString name0 = txtRequestingDoctor[0]->text();
        const QString name1 = txtRequestingDoctor[1]->text();
        // Dashes are dropped for the report, so "12-345-6" prints as "123456". A code without a
        // doctor row gives an empty number.
        const QString number0 = Get_PhilHealthNum(txtRequestingDoctorCode[0]->text()).remove(QLatin1Char('-'));
        const QString number1 = Get_PhilHealthNum(txtRequestingDoctorCode[1]->text()).remove(QLatin1Char('-'));
        QString caption;
        if (Mode == 1) {
            // The values go to the report by position: both names first, then both numbers. The
            // complete form takes the same four, followed by gIdNum and an empty text.
            Open_Report(Report_Path(QStringLiteral("CSFTemplateWithMD.rpt")), {name0, name1, number0, number1});
            caption = QStringLiteral("PhilHealth CSF Template");
        } else if (Mode == 2) {
            Open_Report(Report_Path(QStringLiteral("CSFCompleteWithMD.rpt")),
                        {name0, name1, number0, number1, gIdNum, QString()});
            caption = QStringLiteral("PhilHealth CSF");
        }
        // Any other Mode opens no report, but the form still unloads below.
        if (Mode == 1 || Mode == 2)
            Show_Report(false, caption, false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
        // After an error the form stays open with its entries, so printing can be tried again.
        return;
    }
    Unload();
}

void frmCSFDoctors::cmdClose_Click()
{
    Unload();
}

bool frmCSFDoctors::eventFilter(QObject* watched, QEvent* event)
{
    // Escape or the title bar hides the dialog without passing through the Close button, so the
    // unload is done here. Spontaneous hides, such as minimising, are left alone.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        // The box is compared first, so the key handler runs only for the row that received the
        // key.
        for (int i = 0; i < 2; ++i)
            if (watched == txtRequestingDoctorCode[i].data() && txtRequestingDoctorCode_KeyPress(i, static_cast<QKeyEvent*>(event)))
                return true;
    }
    return Form::eventFilter(watched, event);
}

// Enter looks the typed code up; letters go in capitals. True when the key
// was handled here.
bool frmCSFDoctors::txtRequestingDoctorCode_KeyPress(int Index, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The name is cleared before the lookup, so a failed search can't leave the previous
        // doctor's name beside a new code. It also means that Enter on "0" finds an empty name and
        // asks for one.
        txtRequestingDoctor[Index]->clear();
        Lookup_Doctor(Index);
        return true;
    }
    const QString text = key->text();
    // Backspace, arrows and shortcuts carry no single printable character and go on to the line
    // edit.
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    const int upper = Upper_Key(text.at(0).unicode());
    // A character that is already a capital, or has none, is left to normal typing.
    if (upper == text.at(0).unicode())
        return false;
    // Typing "a" inserts "A" at the cursor, replacing any selection. Returning true stops the line
    // edit from adding the "a" as well.
    txtRequestingDoctorCode[Index]->insert(QString(QChar(char16_t(upper))));
    return true;
}
