#pragma once
// The chart's precautions alert: while the admission carries a precautions
// note the chart's "Precautions" button blinks through shades of yellow; the
// note is checked again every minute and after the entry window closes.
//
// The chart wires these to its controls (button cmdPrecautions, timers
// tmrPrecautions 60 s and tmrBlinkPrecautions 50 ms, step counter BlinkStep).
#include <QColor>
#include <QString>

class QPushButton;
class QTimer;

// The colour of a blink step (0..11): light to dark and back.
QColor Precautions_BlinkColor(int Step);

// Reads the admission's or visit's precautions note ("" for none); errors
// go to the caller.
QString Read_Precautions(const QString& IdNum);

// One check: a note that is not blank starts the blink (a running blink
// goes on); none stops it and puts the button back at rest. BlinkStep is
// left alone so a later blink resumes where it stopped. A failed read is
// reported once until a read succeeds again, and leaves the blink as it was.
void Check_Precautions(const QString& IdNum, QPushButton* Button, QTimer* Blink);

// One blink step: paints the button in the colour of BlinkStep, then moves
// BlinkStep on (0 after 11).
void Blink_Precautions(QPushButton* Button, int& BlinkStep);

// The button at rest (the style's own button colour).
void Reset_PrecautionsButton(QPushButton* Button);
