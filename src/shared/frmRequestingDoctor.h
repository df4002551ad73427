#pragma once
// Asks for the doctor who requested what is being posted: a doctor code
// found by the code search, or the code "0" with a name typed by hand. The
// attending doctor of the patient posted for is proposed unless the
// department switch NoDefaultRequestingDR says otherwise.
//
//     Ask_RequestingDoctor(patient.AttendingDoctorCode);
//     if (gRequestingDoctorID.isEmpty()) return;   // closed without OK
//
// Only OK hands a doctor back (gRequestingDoctorID / gRequestingDoctorName).
#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Upper-cases a typed key through the key filter component (or directly
// when the program runs without it). Returns the key code.
int Upper_Key(int keyAscii);

// Moves the focus on from a control as the Tab key would.
void Focus_Next(QWidget* from);

// Shows the dialog modally for a patient whose attending doctor has that
// code ("" for none).
void Ask_RequestingDoctor(const QString& attendingDoctor);

class frmRequestingDoctor : public Form {
    Q_OBJECT
public:
    // The attending doctor's code of the patient posted for ("" for none),
    // proposed when the dialog opens; forgotten when it unloads, so that an
    // opening never proposes another patient's doctor.
    void setAttendingDoctor(const QString& code) { m_attendingDoctor = code; }

    // Index 0 is the wide name box, index 1 the short code box.
    Ctl<QLineEdit> txtRequestingDoctor[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QLabel> Label2{this};
    Ctl<QToolButton> cmdReqDoc{this};
    Ctl<QPushButton> cmdOK{this};

    // The check that runs on Enter in the code box and whenever the focus
    // leaves either box. True when the boxes hold a doctor that may be taken.
    bool Check_Code();
    void cmdReqDoc_Click();
    void cmdOK_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* codeBox() const { return txtRequestingDoctor[1]; }
    QLineEdit* nameBox() const { return txtRequestingDoctor[0]; }
    // Fills both boxes from the code search; false (after the message) when
    // the code is not found or the search failed.
    bool searchDoctor(const QString& code);

    // The code box's text when its check last succeeded; OK runs the check
    // again for anything else, so an unchecked code is never handed back.
    QString m_checkedCode;
    QString m_attendingDoctor;
    bool m_checked = false;
    bool m_checking = false;
};
