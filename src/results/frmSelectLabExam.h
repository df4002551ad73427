#pragma once
// "Select Laboratory Exam": the historical tabular print of one patient for
// a period, limited to one exam or for all exams. The chart hands over the
// patient's header values and the period before it shows the dialog; View
// prints (and may print again for another exam while the dialog is open).
#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSelectLabExam : public Form {
    Q_OBJECT
public:
    // Kept for View; set before the dialog is shown.
    QString HospNo, PName, Sex, Age, Doctor, BloodType, StartDate, EndDate;

    Ctl<QLabel> lblCode{this};
    Ctl<QLineEdit> txtCode{this};
    Ctl<QPushButton> cmdSearchExam{this};
    Ctl<QLabel> lblExam{this};
    Ctl<QLineEdit> txtExam{this};
    Ctl<QCheckBox> chkAllExams{this};
    Ctl<QPushButton> cmdView{this};
    Ctl<QPushButton> cmdCancel{this};

    void chkAllExams_Click();
    void cmdSearchExam_Click();
    void cmdView_Click();
    void cmdCancel_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
};
