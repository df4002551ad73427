#pragma once
// Names up to two doctors for the insurer's claim signature form, tells at
// once whether a doctor's accreditation is missing or expired, and prints the
// form (Mode 1 the template without patient data, 2 the complete form for
// the current admission).
//
//     form<frmCSFDoctors>().Mode = 2;
//     form<frmCSFDoctors>().Show(vbModal);
#include "platform/ui/form.h"

#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmCSFDoctors : public Form {
    Q_OBJECT
public:
    // Two rows, index 0 "Doctor 1:" above index 1 "Doctor 2:".
    Ctl<QLabel> lblDoctor[2]{Ctl<QLabel>(this), Ctl<QLabel>(this)};
    Ctl<QLineEdit> txtRequestingDoctorCode[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QToolButton> cmdReqDoc[2]{Ctl<QToolButton>(this), Ctl<QToolButton>(this)};
    Ctl<QLineEdit> txtRequestingDoctor[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QPushButton> cmdPrint{this};
    Ctl<QPushButton> cmdClose{this};

    // 1 the template, 2 the complete form; any other value prints nothing.
    qint16 Mode = 0;

    void cmdReqDoc_Click(int index);
    bool txtRequestingDoctorCode_KeyPress(int Index, QKeyEvent* key);
    void cmdPrint_Click();
    void cmdClose_Click();
    // The Enter key in a code box.
    void Lookup_Doctor(int index);

    // The doctor's insurer number / accreditation expiry (mm/dd/yyyy) from
    // the doctor master; "" when there is none. A database error is shown
    // and gives "".
    static QString Get_PhilHealthNum(const QString& code);
    static QString Get_PHICExpireDate(const QString& code);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findDoctor(int index, const QString& code);
};
