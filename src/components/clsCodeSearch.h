#pragma once
// Code pickers for doctors, diets, services, stations, dosages, examinations
// and other revenue items. The pickers grow with the screens that use them;
// a kind without its picker yet finds nothing.
#include "components/registry.h"
#include "platform/db/connection.h"

#include <QString>

// The doctor found by the last doctor search (kind 1).
class clsDoctorRecord : public QObject {
    Q_OBJECT
public:
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

class clsCodeSearch : public Component {
    Q_OBJECT
public:
    QString MTS_Server;
    bool SearchMode = false;
    Connection* connection = nullptr;   // the design's Connection property
    QString CompanyName;
    bool AffiliatedOnly = false;
    QString OtherSectionID;

    static constexpr int kDoctors = 1;

    void Initialize_Classes() { m_initialised = true; }
    bool initialised() const { return m_initialised; }
    void setConnection(Connection& c) { connection = &c; }

    // The record of the doctor found by the last doctor search; callers take
    // it before the search and read it after a True result.
    clsDoctorRecord* DoctorRecord() { return &m_doctor; }

    // Finds an entry of a kind (1 doctors, 6 diets, 9 services, ...) for a
    // search text; True when one entry was found or picked.
    //
    // Doctors: the text is a doctor code, matched exactly; failing that, a
    // last name whose beginning matches exactly one doctor. An empty text, or
    // a name that several doctors share, finds nothing. Database errors reach
    // the caller.
    virtual bool SearchListing(const QString& searchText, int kind)
    {
        if (kind != kDoctors)
            return false;
        const QString text = searchText.trimmed();
        if (text.isEmpty())
            return false;
        Connection& c = connection ? *connection : db();
        static const QString select = QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor ");
        RecordSet rs = c.open(select + QStringLiteral("WHERE DoctorID = ?"), {text});
        if (rs.Eof()) {
            rs = c.open(select + QStringLiteral("WHERE LastName LIKE ? ESCAPE '\\' ORDER BY DoctorID LIMIT 2"),
                        {escapeLike(text) + QLatin1Char('%')});
            if (rs.RecordCount() != 1)
                return false;
        }
        m_doctor.ResultCode = rs.Fields(QStringLiteral("DoctorID")).toString();
        m_doctor.LastName = rs.Fields(QStringLiteral("LastName")).toString();
        m_doctor.FirstName = rs.Fields(QStringLiteral("FirstName")).toString();
        m_doctor.MiddleName = rs.Fields(QStringLiteral("MiddleName")).toString();
        return true;
    }

private:
    // A typed % or _ is a letter of the name, not a wildcard.
    static QString escapeLike(QString s)
    {
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('%'), QLatin1String("\\%"));
        s.replace(QLatin1Char('_'), QLatin1String("\\_"));
        return s;
    }

    bool m_initialised = false;
    clsDoctorRecord m_doctor;
};
