#pragma once
// Asks for the doctor who requested what is being posted: a doctor code
// found by the code search, or the code "0" with a name typed by hand. The
// patient's attending doctor is proposed unless the department switch
// NoDefaultRequestingDR says otherwise.
//
//     form<frmRequestingDoctor>().Show(vbModal);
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

class frmRequestingDoctor : public Form {
    Q_OBJECT
public:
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
    bool m_checked = false;
    bool m_checking = false;
};
