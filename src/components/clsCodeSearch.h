#pragma once
// The code search: one picker over the hospital's catalogues (doctors, other
// revenue items, and whatever kinds other files register through
// codesearchkinds.h).
//
//     clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
//     if (gCodeSearch->SearchListing("", clsCodeSearch::kDoctors))   // the user picks
//         txtCode->setText(doctor->ResultCode());
//
//     gCodeSearch->OtherSectionID = "OR";
//     bool known = gCodeSearch->SearchListing(typed, clsCodeSearch::kOtherRevenue, false); // no window
//
// Interactive (SearchMode True, or true passed to the call): a text that is a
// code of the kind is taken at once; otherwise the pick list opens, narrowed
// to the codes and names that begin with the text (an empty text lists
// everything), and the answer is True when the user picked an entry.
// Not interactive: True when the text is a code of the kind, without a
// window. A True answer fills the kind's record from the catalogue row; a
// False one leaves every record as it was. Database errors reach the caller.
#include "components/registry.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

struct CodeSearchKind;

// What the last successful search of a kind found, read by field name
// (case-insensitive). The typed accessors are the names callers read most.
class clsCodeSearchRecord : public QObject {
    Q_OBJECT
public:
    // Null when the field is not one of the kind's.
    QVariant Value(const QString& field) const { return m_fields.value(field.toLower()); }
    // The field as text; "" for Null or an unknown field.
    QString Text(const QString& field) const;
    bool hasField(const QString& field) const { return m_fields.contains(field.toLower()); }

    QString ResultCode() const { return Text(QStringLiteral("ResultCode")); }
    QString LastName() const { return Text(QStringLiteral("LastName")); }
    QString FirstName() const { return Text(QStringLiteral("FirstName")); }
    QString MiddleName() const { return Text(QStringLiteral("MiddleName")); }
    QString OtherRevenue() const { return Text(QStringLiteral("OtherRevenue")); }
    // RateA .. RateI of an other-revenue item: Rate('A').
    QVariant Rate(QChar letter) const { return Value(QStringLiteral("Rate") + letter); }
    QString Diet() const { return Text(QStringLiteral("Diet")); }
    QString Remarks() const { return Text(QStringLiteral("Remarks")); }
    QString Frequency() const { return Text(QStringLiteral("Frequency")); }

    void clear() { m_fields.clear(); }
    void setValue(const QString& field, const QVariant& value) { m_fields.insert(field.toLower(), value); }

private:
    QHash<QString, QVariant> m_fields;
};

// The doctor's record (kind 1) under the name its callers know.
using clsDoctorRecord = clsCodeSearchRecord;

class clsCodeSearch : public Component {
    Q_OBJECT
public:
    clsCodeSearch();
    ~clsCodeSearch() override;

    QString MTS_Server;
    // The mode of a search that does not say (see above), shared by every
    // window: True from the program's start-up, set by the callers whose
    // rules set it (the operation records' code checks leave it False until
    // a pick or their save sets it True again) and kept until the next one
    // does. A caller that means one mode whatever others left says so in
    // its call.
    bool SearchMode = false;
    Connection* connection = nullptr; // the design's Connection property
    QString CompanyName;
    bool AffiliatedOnly = false;
    // The other-revenue section that kind 21 lists ("OR", "EA", "DR", ...);
    // empty lists every section.
    QString OtherSectionID;

    static constexpr int kDoctors = 1;
    static constexpr int kOtherRevenue = 21;

    void Initialize_Classes() { m_initialised = true; }
    bool initialised() const { return m_initialised; }
    void setConnection(Connection& c) { connection = &c; }

    // A kind's record by its name ("DoctorRecord", "DietRecord", ...). It
    // exists from the first call on, so callers take it before the search
    // and read it after a True result.
    clsCodeSearchRecord* Record(const QString& name);
    clsCodeSearchRecord* DoctorRecord() { return Record(QStringLiteral("DoctorRecord")); }
    clsCodeSearchRecord* OtherRevenueRecord() { return Record(QStringLiteral("OtherRevenueRecord")); }
    clsCodeSearchRecord* DietRecord() { return Record(QStringLiteral("DietRecord")); }
    clsCodeSearchRecord* DosageRecord() { return Record(QStringLiteral("DosageRecord")); }

    // In the mode of SearchMode.
    virtual bool SearchListing(const QString& searchText, int kind);
    // In the mode given.
    virtual bool SearchListing(const QString& searchText, int kind, bool interactive);

    // The rows the pick list shows for a text (every row for an empty one).
    RecordSet listing(int kind, const QString& searchText);

private:
    Connection& conn() { return connection ? *connection : db(); }
    RecordSet byCode(const CodeSearchKind& kind, const QString& code);
    void take(const CodeSearchKind& kind, const RecordSet& row);

    bool m_initialised = false;
    QHash<QString, std::shared_ptr<clsCodeSearchRecord>> m_records;
};
