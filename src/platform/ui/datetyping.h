#pragma once
// What a user types into a date or time box, read the way people write it:
// "12/13/2026", "12132026", "0330P", "3:30 pm", "15:30".
//
//     QDateTime v = typedDateTime("0330P", "hh:mm:ss AP", box->dateTime());
//     if (v.isValid()) box->setDateTime(v);
//
// The numbers typed fill the display format's number fields in order
// (month, day, year, hours, minutes, seconds as the format places them).
// Numbers are separated by anything that is not a digit; a run of digits
// without separators is cut by the fields' widths, an odd run giving its
// first field one digit ("330" is 3:30). "A"/"AM" or "P"/"PM" anywhere
// sets the half of the day; an hour past 12 is read on the 24-hour clock.
// A four-digit year field takes two digits as this century's. Fields not
// typed (yet) keep the value of `current`. An impossible value (a 13th
// month, February 30th, no number at all) gives an invalid QDateTime.
#include <QDateTime>
#include <QString>

QDateTime typedDateTime(const QString& typed, const QString& displayFormat, const QDateTime& current);
