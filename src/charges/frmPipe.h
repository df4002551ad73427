#pragma once
// "PIPE IN": oxygen from the wall pipe, charged by the hour. For one oxygen
// item it opens the admission's pipe (ON) with its starting time, or shows
// the open pipe with its running total and stops it (OFF). The caller sets
// Code and Description; the patient is the chart's unless IdNum and HospNum
// are set.
#include "platform/ui/form.h"

#include <QDateTime>
#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmPipe : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblCode{this};
    Ctl<QLabel> lblDescription{this};
    Ctl<QLineEdit> txtTank{this};
    Ctl<QLineEdit> txtStart{this};
    Ctl<QLineEdit> txtEnd{this};
    Ctl<QLabel> lblConsumed{this};
    Ctl<QRadioButton> optOn{this}; // Option1(0) "ON"
    Ctl<QRadioButton> optOff{this}; // Option1(1) "OFF"
    Ctl<QPushButton> lblSave{this};
    Ctl<QPushButton> lblExit{this};
    Ctl<QToolButton> imgLegend{this};

    // Kept for callers that hand the dialog their line, as the tank dialog's.
    FlexGrid* Grid = nullptr;
    int SelectedRow = 0;
    QString Code;
    QString Description;
    QString HospNum;
    QString IdNum;

    void lblSave_Click();

    // Whole hours between two moments, counted on the clock face: each is cut
    // to its hour first (10:59 to 11:01 is 1, 10:01 to 10:59 is 0).
    static qint64 ClockHours(const QDateTime& from, const QDateTime& to);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    QString admission() const;
    QString hospitalNumber() const;
    QString m_slip; // drawn by the last ON save
    bool m_pipeOpen = false;
};
