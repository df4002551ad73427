/*
 * Gives the windows shared helpers for error messages, the server clock, audit rows, text handling
 * and property tests. Get_ServerDate and Get_HolidayGreeting leave their results in globals, so
 * they have to run before those globals are read. Database failures in these two and in
 * Save_StationLog pass to the caller, while Show_RVSList shows its own and Unload_AllForms and
 * Set_AffiliatedOnly only log theirs. Text for the chart goes through chartLink, whereas
 * Insert_FormattedText does the same kind of insertion directly on a box it is given.
 */
#include "shared/modCommon.h"

#include "components/clsRVS.h"
#include "hospitaldb/approle.h"

#include "platform/ui/guard.h"

#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QColor>
#include <QMainWindow>
#include <QMetaProperty>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

// The sibling components are written apart; their calls are made here only
// once their classes exist.
#if __has_include("components/clsCodeSearch.h")
#include "components/clsCodeSearch.h"
#define QUILLMERE_HAVE_CODESEARCH 1
#endif

void Show_Error(const QString& description)
{
    ShowCommonError(description);
}

void Show_Error(const std::exception& e)
{
    Show_Error(QString::fromStdString(e.what()));
}

// Get_ServerDate runs this same read, so the alias Tdate has to stay in step with the field name
// it looks up.
Connection::Read serverDateRead() { return {QStringLiteral("select GETDATE() AS Tdate"), {}}; }

void Get_ServerDate()
{
    const Connection::Read read = serverDateRead();
    RecordSet rs = db().open(read.sql, read.params);
    gServerDate = rs.Fields(QStringLiteral("Tdate")).toDateTime();
}

void Save_StationLog(const QString& IdNum, const QString& Remarks, const QString& UserID, const QString& StationID)
{
    // The server takes the row only from a connection in the session of the
    // log-in, which a reconnected connection has to be told again.
    hospitaldb::carrySession(db());
    // Date and host name are worked out by the server; only the four bound values come from the
    // caller, in the order of the question marks.
    db().execute(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                                "Values(?, GetDate(), ?, ?, Host_Name(), ?)"),
                 {IdNum, Remarks, UserID, StationID});
}

// Both branches write all three globals, so a greeting from an earlier call cannot linger once the
// procedure returns no row.
bool Get_HolidayGreeting()
{
    const RecordSet rs = db().call(QStringLiteral("Build_file..Build_GetHolidayToday"));
    if (rs.Eof()) {
        gIsHoliday = false;
        gHolidayName.clear();
        gHolidayGreeting.clear();
    } else {
        gIsHoliday = true;
        gHolidayName = rs.Fields(QStringLiteral("HolidayName")).toString();
        gHolidayGreeting = rs.Fields(QStringLiteral("HolidayGreeting")).toString();
    }
    return gIsHoliday;
}

int Get_ProcParamCount(const QString& Database, const QString& ProcName)
{
    // The procedures are ours: their registry knows each one's parameters,
    // and asking it leaves the connection as it was.
    const ProcedureInfo* p = procedures::find(Database + QStringLiteral("..") + ProcName);
    // The lookup key has the form "STATION..sp_OR_SaveChargePrint". A result of 0 means either an
    // unknown procedure or one without parameters.
    return p ? int(p->parameters.size()) : 0;
}

bool Has_Property(const QObject* Obj, const QString& PropertyName)
{
    if (!Obj)
        return false;
    const QString wanted = PropertyName.toUpper();
    const QMetaObject* mo = Obj->metaObject();
    // The meta-object lists inherited properties too, but not dynamic ones added at run time with
    // setProperty.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isReadable() && QString::fromLatin1(p.name()).toUpper() == wanted)
            return true;
    }
    return false;
}

bool Field_Exists(const RecordSet& rs, const QString& FieldName)
{
    return !FieldName.isEmpty() && rs.hasField(FieldName);
}

bool Has_Field(const RecordSet& rs, const QString& FieldName)
{
    const QString wanted = FieldName.toUpper();
    for (const QString& name : rs.FieldNames())
        if (name.toUpper() == wanted)
            return true;
    return false;
}

// Name is taken by value, so a caller may pass the same string as input and as one of the outputs.
// "A, B, C, D" gives last "A", first "B" and middle "C, D".
void Split_Name(QString Name, QString& LastName, QString& FirstName, QString& MiddleName)
{
    const int first = Name.indexOf(QLatin1Char(','));
    if (first < 0) {
        LastName = Name.trimmed();
        FirstName.clear();
        MiddleName.clear();
        return;
    }
    LastName = Name.left(first).trimmed();
    const QString rest = Name.mid(first + 1).trimmed();
    const int second = rest.indexOf(QLatin1Char(','));
    if (second < 0) {
        FirstName = rest;
        MiddleName.clear();
    } else {
        FirstName = rest.left(second).trimmed();
        MiddleName = rest.mid(second + 1).trimmed();
    }
}

QString Pad_Text(const QString& Text, int Width, int Alignment)
{
    if (Alignment != 1)
        return QString();
    const QString trimmed = vb::Trim(Text);
    // Only a text that needs padding comes back trimmed. With " ab ", Width 5 gives "ab" and three
    // blanks, but Width 2 gives " ab " with its outer blanks, because the trimmed length 2 is not
    // below 2.
    if (trimmed.size() < Width)
        return trimmed + QString(Width - trimmed.size(), QLatin1Char(' '));
    return Text;
}

// The caller's variant is changed in place and holds a string afterwards, whatever type it had. A
// Null passed through here first then counts as blank in Is_Blank.
QString Null_ToSpace(QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        Value = QStringLiteral(" ");
    else
        Value = vb::CStr(Value);
    return Value.toString();
}

bool Is_Blank(const QVariant& Value)
{
    return vb::Trim(vb::CStr(Value)).isEmpty();
}

void Digits_KeyPress(int& KeyAscii)
{
    // 48 to 57 are the character codes of 0 to 9, and 8 is backspace.
    const bool digit = KeyAscii >= 48 && KeyAscii <= 57;
    if (!digit && KeyAscii != 8 && KeyAscii != 0)
        KeyAscii = 0;
}

void Append_ClinicalText(const QString& Text, int FontSize, const QString& FontName, const QColor& Color, bool Bold,
                         bool Prepend)
{
    chartLink().load();
    chartLink().appendClinicalText(Text, FontSize, FontName, Color, Bold, Prepend);
}

void Insert_FormattedText(QTextEdit& box, const QString& Text, int FontSize, const QString& FontName, const QColor& Color,
                          bool Bold, bool Prepend)
{
    QTextCharFormat format;
    format.setFontFamilies({FontName});
    format.setForeground(Color);
    format.setFontPointSize(FontSize);
    format.setFontWeight(Bold ? QFont::Bold : QFont::Normal);

    QTextCursor cursor = box.textCursor();
    // The texts are written with "\r\n" line ends; the box wants one break.
    QString text = Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // insertText replaces the selection, so the selected text is read first and written back
    // together with the new text. It takes on the new format as well and loses its own.
    const QString selected = cursor.selectedText();
    cursor.insertText(Prepend ? text + selected : selected + text, format);
    // textCursor() returned a copy. Setting it back moves the box's insertion point behind the
    // inserted text, which is what keeps successive calls in order.
    box.setTextCursor(cursor);
}

void Unload_AllForms()
{
    // Unloading changes the list of loaded forms and may delete other forms, so the loop walks a
    // copy. The QPointers turn null for deleted forms, which the check below skips.
    QList<QPointer<Form>> forms;
    for (Form* f : Forms::loaded())
        forms << f;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        Form* f = *it;
        if (!f || !f->isLoaded() || qobject_cast<QMainWindow*>(f->window()))
            continue;
        try {
            f->Unload();
        } catch (...) {
            // Caught inside the loop, so one window that fails to unload does not keep the rest
            // open.
            LogDroppedFailure("unloading a window");
        }
    }
}

namespace {

// Picks at compile time whichever way the class offers: a setter, a public member, or a Qt
// property for a QObject. A class with none of these still compiles and the call does nothing.
template <class T>
void setAffiliatedOnly(T* search, bool value)
{
    if constexpr (requires { search->setAffiliatedOnly(value); })
        search->setAffiliatedOnly(value);
    else if constexpr (requires { search->AffiliatedOnly = value; })
        search->AffiliatedOnly = value;
    else if constexpr (std::is_base_of_v<QObject, T>)
        search->setProperty("AffiliatedOnly", value);
}

} // namespace

void Show_RVSList()
{
    try {
        // Throwing here sends a missing component down the same path as a failing one, so the user
        // gets the common message in both cases.
        if (!gRVS)
            throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
        // Browsing the list is all the toolbar asks: a code picked stays in
        // the component's members, a list closed without one changes nothing.
        gRVS->List();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void Set_AffiliatedOnly(bool Value)
{
    try {
        // With the switch off nothing is passed on, not even false, so a limit set earlier stays
        // as it is.
        if (!gSettings->SearchAffiliatedOnly() || !gCodeSearch)
            return;
#ifdef QUILLMERE_HAVE_CODESEARCH
        setAffiliatedOnly(gCodeSearch, Value);
#else
        Q_UNUSED(Value);
#endif
    } catch (...) {
        LogDroppedFailure("limiting the code search to affiliated doctors");
    }
}
