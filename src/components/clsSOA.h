#pragma once
// The patient's statement of account: a connection object and the statement
// itself, created afresh at each use. The statement is the ledger report by
// department with the hospital bill and the medical fees; the program that
// hosts the component gives it the way to show that report (setViewer).
#include "components/registry.h"

#include <functional>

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
    // Shows the statement of the admission.
    void ShowSOA(const QString& idNum);

    using Viewer = std::function<void(const clsSOA& soa, const QString& idNum)>;
    static void setViewer(Viewer viewer);
};
