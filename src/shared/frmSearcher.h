#pragma once
// A picker over one coded list: a grid of the list that the user narrows by
// typing, from which one entry is chosen.
//
//     auto& picker = form<frmSearcher>();
//     picker.SearchCaption = "Hospitals";
//     picker.Criteria = typed;
//     picker.Query = "SELECT HospitalName, HospitalID FROM BUILD_FILE..tbcoHospital "
//                    "WHERE HospitalName LIKE ## || '%' ESCAPE '\\' ORDER BY HospitalName";
//     picker.Show(vbModal);
//     if (picker.Valid) { code = picker.Code; description = picker.Description; }
//
// Query lists the description first and the code second. Each "##" in it is
// one bound value, the search text (never pasted into the SQL text); in a
// query that says ESCAPE '\' the text's own %, _ and \ are taken literally. A query
// of the form "DB..procedure ##" calls that stored procedure with the search
// text instead.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSearcher : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblTitle{this};
    Ctl<QLabel> lblSTitle{this};
    Ctl<QLabel> lblHospital{this};
    Ctl<QLineEdit> txtSearchStr{this};
    Ctl<QGroupBox> fraList{this};
    Ctl<FlexGrid> grdDispWindow{this};
    Ctl<QPushButton> cmdSelect{this};
    Ctl<QPushButton> cmdCancel{this};

    // Set before showing.
    QString Query;
    QString Criteria;
    QString SearchCaption;

    // Read after showing.
    bool Valid = false;
    QString Code;
    QString Description;
    QString FunctionType() const { return QString(); }
    // The failure of the list's first load, which closed the window at once
    // ("" when it loaded); the caller reports it.
    QString LoadError;

    // Runs Query with the search text and shows its rows; database errors
    // reach the caller.
    void Load_List(const QString& searchText);
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectIfEnabled();
    bool m_quiet = false; // the program, not the user, moves in the list
};
