#pragma once
// The common procedures every window calls.
#include "platform/db/connection.h"

#include <QString>
#include <exception>

// The system's one failure report: the description, two line breaks and
// "Please notify your IT department.", titled "Notification".
void Show_Error(const QString& description);
// The same for a caught exception (DbError and vb::VbError carry the description).
void Show_Error(const std::exception& e);

// Reads the server's date and time into gServerDate; errors go to the caller.
void Get_ServerDate();
// Its read, for a window that asks for it ahead with its others (ReadAhead).
Connection::Read serverDateRead();

// Writes one audit row on db(). A failure goes to the caller and fails the
// action: a change that must leave a trace writes its row in the change's
// own transaction.
void Save_StationLog(const QString& IdNum, const QString& Remarks, const QString& UserID, const QString& StationID);

class QObject;
class QVariant;
class QColor;
class RecordSet;
class QTextEdit;

// Runs Build_file..Build_GetHolidayToday: with a row, gIsHoliday is true and
// gHolidayName / gHolidayGreeting hold the row's name and greeting (Null as
// ""); without one, all three are cleared. Returns gIsHoliday. Errors go to
// the caller.
bool Get_HolidayGreeting();

// The number of parameters of a stored procedure of the hospital database
// (Database "STATION", ProcName "sp_OR_SaveChargePrint"); 0 for a procedure
// that does not exist. Callers pick between two argument lists by it.
int Get_ProcParamCount(const QString& Database, const QString& ProcName);

// True when the object offers a readable property of that name (compared
// without regard to case); false for no object.
bool Has_Property(const QObject* Obj, const QString& PropertyName);

// True when the record set has a field of that name; never fails.
bool Field_Exists(const RecordSet& rs, const QString& FieldName);
// The same test by walking the field names, compared in upper case.
bool Has_Field(const RecordSet& rs, const QString& FieldName);

// Splits "Last, First, Middle" at its first two commas, each part trimmed;
// missing parts come back empty. A third comma stays in the middle name.
void Split_Name(QString Name, QString& LastName, QString& FirstName, QString& MiddleName);

// Alignment 1: the trimmed text padded with blanks to Width when shorter,
// else the text unchanged (never cut). Other alignments give "".
QString Pad_Text(const QString& Text, int Width, int Alignment);

// Replaces a Null by a single blank and any other value by its text, and
// returns the new text.
QString Null_ToSpace(QVariant& Value);

// True when the value's text, trimmed, is empty. Null is an error (vb::VbError).
bool Is_Blank(const QVariant& Value);

// For a key-press handler: drops every key (sets it to 0) except the digits,
// backspace and 0.
void Digits_KeyPress(int& KeyAscii);

// Writes Text into the chart's clinical summary box (frmFinal's rtbClinical)
// at the insertion point in the given font, colour, size and weight; with a
// selection, the selection is kept and Text goes after it (before it with
// Prepend). Successive calls build the box's content in order.
void Append_ClinicalText(const QString& Text, int FontSize, const QString& FontName, const QColor& Color,
                         bool Bold, bool Prepend = false);
// The same into any text box.
void Insert_FormattedText(QTextEdit& box, const QString& Text, int FontSize, const QString& FontName, const QColor& Color,
                          bool Bold, bool Prepend);

// Unloads every loaded window, the last loaded first, except the main window
// (which is the one closing). Errors are ignored.
void Unload_AllForms();

// Shows the relative value scale list of gRVS; a failure shows the common
// error message.
void Show_RVSList();

// When the department switch SearchAffiliatedOnly is on, limits the code
// search's doctor lists to affiliated doctors (or lifts the limit). Errors
// are ignored.
void Set_AffiliatedOnly(bool Value);
