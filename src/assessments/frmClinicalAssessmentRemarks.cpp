/*
 * Runs the dialog that takes a remark and, when DeptID is the laboratory's, a specimen for one
 * examination. The caller sets ExamID and DeptID first; Form_Load then clears the two result
 * globals and looks up the examination's specimen, which a click in the list may replace. The
 * specimen code goes to its global at once, the remark at Ok. Ok refuses a laboratory line without
 * a specimen.
 */
#include "assessments/frmClinicalAssessmentRemarks.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
bool isLab(const QString& dept)
{
    return dept == QLatin1String("LB");
}
} // namespace

QWidget* frmClinicalAssessmentRemarks::createWindow()
{
    return new QDialog;
}

void frmClinicalAssessmentRemarks::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Remarks and Lab Specimen"));
    auto* v = new QVBoxLayout(w);
    fraSpecimen = addControl<QGroupBox>(w, "fraSpecimen");
    auto* fs = new QHBoxLayout(fraSpecimen);
    auto* caption = new QLabel(QStringLiteral("Specimen"), fraSpecimen);
    caption->setObjectName(QStringLiteral("lblSpecimen_0"));
    fs->addWidget(caption);
    lblSpecimen1 = addControl<QLabel>(fraSpecimen, "lblSpecimen_1");
    lblSpecimen1->setFrameShape(QFrame::Panel);
    fs->addWidget(lblSpecimen1, 1);
    cmdSpecimen = addControl<QToolButton>(fraSpecimen, "cmdSpecimen");
    cmdSpecimen->setText(QStringLiteral("..."));
    fs->addWidget(cmdSpecimen);
    v->addWidget(fraSpecimen);

    Picture1 = addControl<QFrame>(w, "Picture1");
    auto* fp = new QVBoxLayout(Picture1);
    auto* heading = new QLabel(QStringLiteral("Click on the list to select a specimen"), Picture1);
    heading->setObjectName(QStringLiteral("lblHeading"));
    fp->addWidget(heading);
    mshflexSpecimen = addControl<FlexGrid>(Picture1, "mshflexSpecimen");
    mshflexSpecimen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexSpecimen->setMinimumHeight(120);
    fp->addWidget(mshflexSpecimen);
    // Stays hidden until cmdSpecimen_Click has filled the list.
    Picture1->hide();
    v->addWidget(Picture1);

    auto* remarks = new QLabel(QStringLiteral("Remarks"), w);
    remarks->setObjectName(QStringLiteral("lblSpecimen_2"));
    v->addWidget(remarks);
    txtRemarks = addControl<QPlainTextEdit>(w, "txtRemarks");
    txtRemarks->setMaximumHeight(80);
    // At most 100 characters.
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtRemarks->toPlainText();
        // setPlainText raises textChanged again, but the text is then 100 long and fails this
        // test, so the handler stops there. A pasted text of 130 characters keeps its first 100.
        if (t.size() > 100) {
            txtRemarks->setPlainText(t.left(100));
            // setPlainText leaves the cursor at the start, so it is moved for typing to go on at
            // the end.
            txtRemarks->moveCursor(QTextCursor::End);
        }
    });
    v->addWidget(txtRemarks);
    cmdOption = addControl<QPushButton>(w, "cmdOption");
    cmdOption->setText(QStringLiteral("&Ok"));
    // Keeps QDialog from making this its default button, which Enter would press.
    cmdOption->setAutoDefault(false);
    v->addWidget(cmdOption);

    w->installEventFilter(this);
    connect(cmdSpecimen, &QToolButton::clicked, this, [this] { Guarded([this] { cmdSpecimen_Click(); }); });
    connect(mshflexSpecimen, &FlexGrid::Click, this, [this] { mshflexSpecimen_Click(); });
    connect(cmdOption, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOption_Click(); }); });
}

// Leaves the heading, one blank data row and three columns, the first two without width: the
// specimen code in column 1 is for the handlers, not the user. cmdSpecimen_Click relies on the
// blank row for its first record.
void frmClinicalAssessmentRemarks::resetList()
{
    FlexGrid& g = *mshflexSpecimen;
    g.clearRows();
    g.setCols(3);
    g.setRows(2);
    g.setColWidth(0, 0);
    g.setColWidth(1, 0);
    g.setColWidth(2, 3000);
    g.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void frmClinicalAssessmentRemarks::Form_Load()
{
    // Cleared first, so that an earlier examination's answers cannot be taken for this one's.
    gClinicalRemarkText.clear();
    gClinicalSpecimenCode.clear();
    lblSpecimen1->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    resetList();
    // Outside the laboratory the specimen code stays empty, and Ok does not ask for it.
    if (!isLab(DeptID)) {
        fraSpecimen->setEnabled(false);
        fraSpecimen->hide();
        return;
    }
    fraSpecimen->setEnabled(true);
    fraSpecimen->show();
    QString code;
    lblSpecimen1->setText(Get_LabExamSpecimen(ExamID.trimmed(), code));
    gClinicalSpecimenCode = code;
    cmdSpecimen_Click();
}

void frmClinicalAssessmentRemarks::Form_Activate()
{
    if (isLab(DeptID))
        Guarded([this] { cmdSpecimen_Click(); });
}

// A click on the dialog's background closes the specimen list.
void frmClinicalAssessmentRemarks::Form_Click()
{
    if (Picture1)
        Picture1->hide();
}

bool frmClinicalAssessmentRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::MouseButtonPress)
        Form_Click();
    return Form::eventFilter(watched, event);
}

// Rebuilds the list on each call, since loading, activation, the button and a refused Ok all come
// here. With gMultiSpecimen off the list is hidden and no query is made.
void frmClinicalAssessmentRemarks::cmdSpecimen_Click()
{
    resetList();
    if (!gMultiSpecimen) {
        Picture1->hide();
        return;
    }
    FlexGrid& g = *mshflexSpecimen;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {ExamID.trimmed()});
    for (; !rs.Eof(); rs.MoveNext()) {
        int r = 1;
        // The first record takes the blank row; once row 1 has a code, further records get new
        // rows. Three records with codes fill rows 1, 2 and 3, and the grid grows from 2 to 4
        // rows, heading included.
        if (!g.TextMatrix(1, 1).isEmpty()) {
            g.setRows(g.Rows() + 1);
            r = g.Rows() - 1;
        }
        g.setTextMatrix(r, 1, rs.Fields(QStringLiteral("Code")).toString());
        g.setTextMatrix(r, 2, rs.Fields(QStringLiteral("Description")).toString());
    }
    Picture1->show();
}

void frmClinicalAssessmentRemarks::mshflexSpecimen_Click()
{
    FlexGrid& g = *mshflexSpecimen;
    const int r = g.Row();
    // The heading and the blank row of an empty list are no specimens, so a click there changes
    // nothing.
    if (!g.isDataRow(r) || g.TextMatrix(r, 1).isEmpty())
        return;
    gClinicalSpecimenCode = g.TextMatrix(r, 1);
    lblSpecimen1->setText(g.TextMatrix(r, 2));
    Picture1->hide();
}

void frmClinicalAssessmentRemarks::cmdOption_Click()
{
    // A refusal keeps ExamID and DeptID, because the list is queried again with ExamID.
    if (isLab(DeptID) && (gClinicalSpecimenCode.isEmpty() || lblSpecimen1->text().isEmpty())) {
        MsgBox(QStringLiteral("Please select specimen."), vbExclamation, QStringLiteral("Notification"));
        cmdSpecimen_Click();
        return;
    }
    const QString remark = txtRemarks->toPlainText().trimmed();
    // A blank remark is not stored; the global keeps the empty text from Form_Load.
    if (!remark.isEmpty()) {
        QString cleaned = remark;
        // Makes the remark a single line: "patient's diet", a line break and "soft" become
        // "patient`s diet soft".
        cleaned.replace(QLatin1Char('\''), QLatin1Char('`'));
        cleaned.replace(QLatin1Char('\r'), QLatin1Char(' '));
        cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
        gClinicalRemarkText = cleaned;
    }
    // With DeptID empty, an activation that still arrives before the window is gone queries
    // nothing.
    ExamID.clear();
    DeptID.clear();
    Unload();
}
