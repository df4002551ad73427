#pragma once
// The patient's statement of account: a connection object and the statement
// itself, created afresh at each use.
#include "components/registry.h"

class clsOpenConnection : public Component {
    Q_OBJECT
public:
    // True when the log-on values name a database.
    bool EstablishedConnection(const QString& server, const QString& database, const QString& password)
    {
        Q_UNUSED(password);
        return !server.isEmpty() || !database.isEmpty();
    }
};

class clsSOA : public Component {
    Q_OBJECT
public:
    QString AdmissionNumber;
    QString HospitalNumber;
    QString UserID;
    QString UserName;
    // Shows the statement of account; it comes with the receivables screens.
    void ShowSOA(const QString& idNum) { Q_UNUSED(idNum); }
};
