#pragma once
// Resolves a code or a name typed by the user against one of four coded
// lists (admission types, vessels, hospitals, insurer memberships). One
// match is taken at once; several open the picker (frmSearcher).
//
//     clsSearcher searcher;
//     if (searcher.SearchHospital(txtHospital->text()))
//         txtHospitalID->setText(searcher.Code());
//
// Code and Description change only when a search succeeds. Failures are
// shown with the common error message and answer false.
#include <QObject>
#include <QString>

class clsSearcher : public QObject {
    Q_OBJECT
public:
    QString Code() const { return m_code; }
    QString Description() const { return m_description; }

    // An exact code, or the one type whose description begins with the text.
    bool SearchAdmissionType(const QString& Criteria);
    // The one vessel whose name begins with the text.
    bool SearchVessel(const QString& Criteria);
    // The one hospital whose name begins with the text; an empty text goes
    // straight to the picker.
    bool SearchHospital(const QString& Criteria);
    // The active membership with exactly that code; otherwise (or for an
    // empty text) the picker of active memberships by description.
    bool SearchMembership(const QString& Criteria);

private:
    // Shows the picker; true (and the pick taken) when the user chose.
    bool pick(const QString& caption, const QString& criteria, const QString& query);
    void take(const QString& code, const QString& description);

    QString m_code;
    QString m_description;
};
