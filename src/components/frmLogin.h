#pragma once
// The log-in dialog of the current-user component: the user's ID and
// password, OK and Cancel, a line that says what went wrong with the
// database and, on the demo database, how to log in.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLineEdit* txtUserID;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblMessage; // why the database cannot be used (hidden when it can)
    QLabel* lblDemo; // the demo users (hidden unless the demo database is in use)

    // The database cannot be used: says why and leaves only Cancel.
    void showDatabaseError(const QString& description);
    void showDemoHint(const QString& text);
    // The log-in of this user ended: his ID shown and fixed, the reason
    // said, the password asked.
    void askAgainFor(const QString& userId, const QString& why);
};
