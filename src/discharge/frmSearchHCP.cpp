/*
 * Lists a station's active home care plan templates by the start of their description and hands
 * the one double-clicked to the opening window. The opener sets SearchText before showing;
 * Form_Load clears the former pick and fills the grid, and typing refills it while AutoSearch is
 * ticked. A double-click reads the full template by the code kept in a zero-width column, stores
 * it, marks it as picked and closes. Cancelling closes with nothing picked.
 */
#include "discharge/frmSearchHCP.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"
#include "platform/db/likepattern.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns in the order in which Load_HCPTemplates joins the cells of a row; the two have to
// change together.
enum Column { colFixed,
              colCode,
              colDescription,
              colStatus };

// Gives an empty string for NULL. Load_HCPTemplates has a parameter of the same name, which is why
// it calls this one as ::text.
QString text(const RecordSet& rs, const char* field)
{
    const Field f = rs.Fields(QString::fromLatin1(field));
    return f.isNull() ? QString() : f.toString();
}

} // namespace

QWidget* frmSearchHCP::createWindow()
{
    return new QDialog;
}

void frmSearchHCP::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Search Home Care Plan"));
    w->resize(620, 420);
    auto* layout = new QVBoxLayout(w);
    auto* title = new QLabel(QStringLiteral("Home Care Plan Templates"), w);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    txtSearchStr = addControl<QLineEdit>(w, "txtSearchStr");
    layout->addWidget(txtSearchStr);
    auto* records = new QGroupBox(QStringLiteral("Records List"), w);
    auto* rv = new QVBoxLayout(records);
    grdDispWindow = addControl<FlexGrid>(records, "grdDispWindow");
    rv->addWidget(grdDispWindow);
    layout->addWidget(records, 1);
    layout->addWidget(new QLabel(QStringLiteral("Double-Click on Table to Select, Cancel to abort"), w));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total Records Listed:"), w));
    chkAutoSearch = addControl<QCheckBox>(w, "chkAutoSearch");
    chkAutoSearch->setText(QStringLiteral("AutoSearch"));
    chkAutoSearch->setToolTip(QStringLiteral("List again while typing"));
    bottom->addWidget(chkAutoSearch);
    bottom->addStretch(1);
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("&Cancel"));
    markCancelButton(cmdCancel);
    cmdCancel->setAutoDefault(false);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);

    connect(grdDispWindow, &FlexGrid::DblClick, this, [this] { grdDispWindow_DblClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // With AutoSearch the list follows the typing.
    connect(txtSearchStr, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Reacts to typing but not to setText, so putting SearchText into the box in Form_Load
        // does not list twice.
        if (chkAutoSearch->isChecked())
            Load_HCPTemplates(typed);
    });
    txtSearchStr->installEventFilter(this);
}

// Enter in the search box never picks nor closes: it is dropped (set to 0).
void frmSearchHCP::txtSearchStr_KeyPress(int& KeyAscii)
{
    // 13 is the carriage return; a value of 0 tells eventFilter to swallow the key.
    if (KeyAscii == 13)
        KeyAscii = 0;
}

// Catches both Enter keys in the search box and passes them to txtSearchStr_KeyPress as 13.
// Returning true keeps the key from the box and from the dialog behind it.
bool frmSearchHCP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr.data() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            int ascii = 13;
            txtSearchStr_KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmSearchHCP::Form_Load()
{
    // The former pick is dropped first, so a window closed without a choice reports none.
    Picked = false;
    Template = HCPTemplate();
    txtSearchStr->setText(SearchText);
    Load_HCPTemplates(SearchText);
}

// Refills the grid with the templates whose description begins with the given text. Row 0 holds
// the headings, so templates start at row 1.
void frmSearchHCP::Load_HCPTemplates(const QString& text)
{
    Guarded([&] {
        FlexGrid& g = *grdDispWindow;
        g.beginFill();
        g.Clear();
        g.clearRows();
        g.setCols(4);
        g.setTextMatrix(0, colCode, QStringLiteral("Code"));
        g.setTextMatrix(0, colDescription, QStringLiteral("Description"));
        g.setTextMatrix(0, colStatus, QStringLiteral("Status"));
        // The search text is bound as a parameter, and ESCAPE makes the backslash the escape
        // character of the pattern. The filter on Status = 1 means that the listed rows read
        // ACTIVE.
        RecordSet rs = db().open(QStringLiteral("SELECT Code, Description, CASE WHEN Status = 1 THEN 'ACTIVE' ELSE 'INACTIVE' END AS Status"
                                                " FROM STATION..tbHCPInterpretation"
                                                " WHERE StationID = ? AND Description LIKE ? ESCAPE '\\' AND Status = 1"
                                                " ORDER BY Description, Code"),
                                 {gStationID.toString(), likeBeginsWith(text)});
        for (; !rs.Eof(); rs.MoveNext())
            g.AddItem(QStringList{QString(), ::text(rs, "Code"), ::text(rs, "Description"), ::text(rs, "Status")}.join(QLatin1Char('\t')));
        g.endFill();
        g.setColWidth(colFixed, 80);
        // The code is hidden by its zero width but stays readable for the double-click.
        g.setColWidth(colCode, 0);
        g.setColWidth(colDescription, 5000);
        g.setColWidth(colStatus, 1000);
        // An empty list disables the grid; otherwise the first template is made the current row.
        const bool any = g.Rows() > 1 && !g.TextMatrix(1, colCode).isEmpty();
        g.setEnabled(any);
        if (any)
            g.setRow(1);
    });
}

void frmSearchHCP::grdDispWindow_DblClick()
{
    FlexGrid& g = *grdDispWindow;
    const int row = g.Row();
    // Refuses the heading row, a row outside the grid and a row without a code.
    if (row < 1 || row >= g.Rows() || g.TextMatrix(row, colCode).isEmpty())
        return;
    // The template is put together in a local copy and handed over only after the read succeeded,
    // so a failure leaves the window open with no pick. If the row has gone meanwhile, the pick
    // still carries the code and description from the grid, with the other texts empty.
    const bool read = Guarded([&] {
        HCPTemplate t;
        t.Code = g.TextMatrix(row, colCode);
        t.Description = g.TextMatrix(row, colDescription);
        const RecordSet rs = db().open(QStringLiteral("SELECT ActivityLevel, DietInstruction, Treatment, WhatToObserve, Consideration"
                                                      " FROM STATION..tbHCPInterpretation WHERE Code = ?"),
                                       {t.Code});
        if (!rs.Eof()) {
            t.ActivityLevel = text(rs, "ActivityLevel");
            t.DietInstruction = text(rs, "DietInstruction");
            t.Treatment = text(rs, "Treatment");
            t.WhatToObserve = text(rs, "WhatToObserve");
            t.Consideration = text(rs, "Consideration");
        }
        Template = t;
    });
    if (!read)
        return;
    // Set before closing, as the opener reads it afterwards.
    Picked = true;
    Unload();
}

void frmSearchHCP::cmdCancel_Click()
{
    Unload();
}
