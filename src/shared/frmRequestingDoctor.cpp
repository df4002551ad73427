/*
 * Asks for the requesting doctor by code and hands code and name back in gRequestingDoctorID and
 * gRequestingDoctorName. Ask_RequestingDoctor stores the attending doctor, whom Form_Load may
 * propose, and shows the form modally. Pressing Enter in the code box, leaving the boxes or
 * clicking OK leads to Check_Code, which looks the code up or, for code "0", accepts a typed name.
 * m_checked and m_checkedCode remember the last result so that an unchanged code is not looked up
 * twice. The globals stay empty unless OK succeeds.
 */
#include "shared/frmRequestingDoctor.h"

#include "components/clsCodeSearch.h"
#include "components/clsKeyPress.h"
#include "platform/ui/fit.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kNotification = QStringLiteral("Notification");
} // namespace

// Uses the shared key filter when there is one, and otherwise converts the character itself: 97
// (a) becomes 65 (A). Zero, negative values and codes beyond 16 bits do not fit a QChar character
// and come back unchanged.
int Upper_Key(int keyAscii)
{
    if (gKeyFilter)
        return gKeyFilter->AllUppers(keyAscii);
    if (keyAscii > 0 && keyAscii < 0x10000)
        keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
    return keyAscii;
}

// Walks the window's focus chain from the given widget to the first enabled, visible one that
// accepts Tab. The chain is circular, so the loop ends on returning to the start, and the focus
// then stays where it was.
void Focus_Next(QWidget* from)
{
    if (!from)
        return;
    QWidget* top = from->window();
    for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain()) {
        if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(top) && top->isAncestorOf(n)) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QWidget* frmRequestingDoctor::createWindow()
{
    return new QDialog;
}

void frmRequestingDoctor::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Enter Requesting Doctor"));
    auto* layout = new QGridLayout(dlg);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Index order is not screen order: element 1 is the narrow box on the left, element 0 the wide
    // one to its right.
    txtRequestingDoctor[1] = addControl<QLineEdit>(w, "txtRequestingDoctor_1");
    fitToChars(txtRequestingDoctor[1], 7);
    Label2 = addControl<QLabel>(w, "Label2");
    Label2->setText(QStringLiteral("-"));
    txtRequestingDoctor[0] = addControl<QLineEdit>(w, "txtRequestingDoctor_0");
    txtRequestingDoctor[0]->setMinimumWidth(320);
    cmdReqDoc = addControl<QToolButton>(w, "cmdReqDoc");
    cmdReqDoc->setToolTip(QStringLiteral("Search"));
    cmdReqDoc->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdOK = addControl<QPushButton>(w, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    // Keeps QDialog from choosing OK as the default button that Enter presses.
    cmdOK->setAutoDefault(false);
    layout->addWidget(txtRequestingDoctor[1], 0, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(txtRequestingDoctor[0], 0, 2);
    layout->addWidget(cmdReqDoc, 0, 3);
    layout->addWidget(cmdOK, 1, 2, 1, 2, Qt::AlignRight);

    connect(cmdReqDoc.data(), &QToolButton::clicked, this, &frmRequestingDoctor::cmdReqDoc_Click);
    connect(cmdOK.data(), &QPushButton::clicked, this, &frmRequestingDoctor::cmdOK_Click);
    // textEdited is not emitted by setText(), so a user's edit voids the last check while the text
    // filled in by searchDoctor does not.
    connect(codeBox(), &QLineEdit::textEdited, this, [this] { m_checked = false; });
    connect(nameBox(), &QLineEdit::textEdited, this, [this] { m_checked = false; });
    codeBox()->installEventFilter(this);
    nameBox()->installEventFilter(this);
}

void Ask_RequestingDoctor(const QString& attendingDoctor)
{
    frmRequestingDoctor& dialog = form<frmRequestingDoctor>();
    // Must come before Show, because Form_Load reads the value while the window loads.
    dialog.setAttendingDoctor(attendingDoctor);
    dialog.Show(vbModal);
}

void frmRequestingDoctor::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Forgotten after each showing, so that one patient's attending doctor is not proposed the
    // next time.
    m_attendingDoctor.clear();
}

void frmRequestingDoctor::Form_Load()
{
    m_checked = false;
    m_checkedCode.clear();
    // With a default allowed, the attending doctor's code is filled in and the tab order starts at
    // OK, ready to confirm. Otherwise the order starts at the empty code box and ends at OK.
    if (!gSettings->NoDefaultRequestingDR()) {
        codeBox()->setText(m_attendingDoctor);
        QWidget::setTabOrder(cmdOK, codeBox());
        QWidget::setTabOrder(codeBox(), nameBox());
        QWidget::setTabOrder(nameBox(), cmdReqDoc);
        cmdOK->setFocus();
    } else {
        QWidget::setTabOrder(codeBox(), nameBox());
        QWidget::setTabOrder(nameBox(), cmdReqDoc);
        QWidget::setTabOrder(cmdReqDoc, cmdOK);
        codeBox()->setFocus();
    }
    // The name can be typed only for code "0"; Check_Code enables the box then.
    nameBox()->setEnabled(false);
    // Emptied at the start, so closing the window without OK hands back no doctor.
    gRequestingDoctorID.clear();
    gRequestingDoctorName.clear();
    if (!codeBox()->text().trimmed().isEmpty()) {
        Check_Code();
        // The proposed doctor is confirmed by Enter on OK.
        if (m_checked && cmdOK)
            cmdOK->setFocus();
    }
}

// Looks the code up among the doctors and, when found, replaces both boxes with the code and name
// from the record. Returns false after a message if the code is unknown, the search throws or
// there is no gCodeSearch. The loaded state is tested after the search, in case the window went
// while it ran; callers test it again for the same reason.
bool frmRequestingDoctor::searchDoctor(const QString& code)
{
    bool found = false;
    try {
        if (gCodeSearch) {
            clsDoctorRecord* doctor = gCodeSearch->DoctorRecord();
            found = gCodeSearch->SearchListing(code, clsCodeSearch::kDoctors);
            if (found && isLoaded()) {
                codeBox()->setText(doctor->ResultCode());
                nameBox()->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
            }
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
    if (!found) {
        MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
        return false;
    }
    return true;
}

// Validates the code box and records the outcome. Code "0" stands for a doctor without a lookup:
// it needs a name typed by hand. Any other code must be found by searchDoctor, and the name box is
// locked.
bool frmRequestingDoctor::Check_Code()
{
    // m_checking stops a second check from starting inside the first, since the focus changes and
    // messages below can send focus events back to eventFilter. Such a nested call returns false.
    if (!isLoaded() || m_checking)
        return false;
    m_checking = true;
    bool ok = false;
    const QString code = codeBox()->text().trimmed();
    if (code != QLatin1String("0")) {
        nameBox()->setEnabled(false);
        ok = searchDoctor(code);
        // The message may have outlasted the window, so the box is tested before it gets the
        // focus.
        if (!ok && codeBox())
            codeBox()->setFocus();
    } else {
        nameBox()->setEnabled(true);
        nameBox()->setFocus();
        if (nameBox()->text().isEmpty()) {
            MsgBox(QStringLiteral("Please provide the name of the requesting doctor."), vbExclamation, kNotification);
            if (nameBox())
                nameBox()->setFocus();
        } else {
            ok = true;
        }
    }
    if (isLoaded()) {
        m_checked = ok;
        // Read again after the search, which may have replaced the typed text with the record's
        // code; cmdOK_Click compares against this value.
        m_checkedCode = codeBox()->text();
    }
    m_checking = false;
    return ok;
}

void frmRequestingDoctor::cmdReqDoc_Click()
{
    if (!isLoaded())
        return;
    if (searchDoctor(codeBox()->text().trimmed()) && isLoaded()) {
        // A successful search counts as a check, so OK does not repeat the lookup.
        m_checked = true;
        m_checkedCode = codeBox()->text();
    }
}

void frmRequestingDoctor::cmdOK_Click()
{
    if (!isLoaded())
        return;
    if (codeBox()->text().isEmpty() || nameBox()->text().isEmpty()) {
        MsgBox(QStringLiteral("Please provide requesting doctor."), vbInformation, kNotification);
        return;
    }
    // A code typed after the last check (the check that leaving the box
    // runs) is checked before it is handed back.
    if ((!m_checked || m_checkedCode != codeBox()->text()) && !Check_Code())
        return;
    // Reached only with both boxes filled and the code checked; set before Unload closes the
    // window.
    gRequestingDoctorID = codeBox()->text();
    gRequestingDoctorName = nameBox()->text();
    Unload();
}

bool frmRequestingDoctor::eventFilter(QObject* watched, QEvent* event)
{
    // However the window goes (Esc, the close box), the showing ends here, so
    // the next one starts from the design state and empty results.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (isLoaded() && (watched == codeBox() || watched == nameBox())) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (box == codeBox()) {
                    // The name belongs to the previous code. Clearing it makes code "0" ask for a
                    // name and leaves no old name beside a code that is not found.
                    nameBox()->clear();
                    Check_Code();
                } else {
                    Focus_Next(box);
                }
                return true;
            }
            const QString text = key->text();
            if (text.size() == 1 && text.at(0).isPrint()) {
                const int upper = Upper_Key(text.at(0).unicode());
                // A character that is already upper case, or has no case, goes on to the box as
                // usual. Otherwise the key press is swallowed and its upper-case form inserted,
                // with textEdited raised so that the last check is voided.
                if (upper != text.at(0).unicode()) {
                    box->insert(QString(QChar(char16_t(upper))));
                    emit box->textEdited(box->text());
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving a box for another control of the window checks the code;
            // a message box or another window taking the focus does not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
                && !m_checking && !(m_checked && m_checkedCode == codeBox()->text())) {
                // Moving between the two boxes does not start a check, so code and name can both
                // be filled in first; the check runs when the focus moves on to another control.
                QWidget* next = window() ? window()->focusWidget() : nullptr;
                if (next != codeBox() && next != nameBox())
                    Check_Code();
            }
        }
    }
    return Form::eventFilter(watched, event);
}
