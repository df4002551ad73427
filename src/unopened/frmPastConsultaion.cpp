/*
 * Lists the past consultations of the patient in gHospNum and passes on the one that is
 * double-clicked. buildControls makes the window, Form_Load fills the grid from a stored
 * procedure, and a double-click gives the row's number to unopened::handOver and closes the
 * window. The column order ties these together: the headings, the widths and the added rows must
 * all follow it.
 */
#include "unopened/frmPastConsultaion.h"
#include "unopened/handover.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

// Null for an index outside the list, so a caller must test the result.
QPushButton* frmPastConsultaion::cmdOption(int Index) const
{
    return Index >= 0 && Index < m_options.size() ? m_options.at(Index).data() : nullptr;
}

QWidget* frmPastConsultaion::createWindow()
{
    return new QDialog;
}

void frmPastConsultaion::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("List of Past Consultations"));
    w->resize(760, 380);
    auto* layout = new QVBoxLayout(w);
    fraPast = addControl<QGroupBox>(w, "fraPast");
    fraPast->setTitle(QStringLiteral("Past Consultations"));
    auto* inner = new QVBoxLayout(fraPast);
    mshflexPast = addControl<FlexGrid>(fraPast, "mshflexPast");
    mshflexPast->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexPast->setSelectionBehavior(QAbstractItemView::SelectRows);
    inner->addWidget(mshflexPast);
    layout->addWidget(fraPast, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_options.clear();
    const char* captions[] = {"&Select", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto* b = addControl<QPushButton>(w, QStringLiteral("cmdOption_%1").arg(i).toLatin1().constData());
        b->setText(QString::fromLatin1(captions[i]));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        m_options << b;
        if (i == 1)
            markCancelButton(b);
        // i is captured by value, as the loop variable is gone when a click comes.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    layout->addLayout(buttons);
    connect(mshflexPast, &FlexGrid::DblClick, this, [this] { mshflexPast_DblClick(); });
}

void frmPastConsultaion::Form_Load()
{
    FlexGrid& g = *mshflexPast;
    g.beginFill();
    g.Clear();
    g.clearRows();
    g.setFormatString(QStringLiteral("  |<ADM Number|<ER Number|<Consultation Date  |<Service            |< Doctor's Name                   "));
    const int width = g.width() * 15; // the grid's width in twips
    // The widths grow with the grid: 700 pixels make 10500 twips, so adm is 808 + 500 = 1308, the
    // date 2508 and the doctor 3924.
    const int adm = qRound(width / 13.0) + 500;
    g.setColWidth(colBlank, 1);
    g.setColWidth(colIdNum, adm);
    g.setColWidth(colERNum, qRound(width / 13.0) + 400);
    g.setColWidth(colDate, adm + 1200);
    g.setColWidth(colService, adm + 1200);
    g.setColWidth(colDoctor, adm * 3);
    // A failed query is caught here, so endFill below is still reached.
    Guarded([&g] {
        const RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..sp_Get_ERPastConsultation"), {gHospNum});
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const QDateTime date = rs.value(r, 2).toDateTime();
            // The tabs separate the cells, so the empty first part fills colBlank and the rest
            // must keep the column order. A missing or unreadable date gives an empty cell.
            g.AddItem(QStringList{QString(), rs.value(r, 0).toString().trimmed(), rs.value(r, 1).toString().trimmed(),
                                  date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString(),
                                  rs.value(r, 3).toString().trimmed(), rs.value(r, 4).toString().trimmed()}
                          .join(QLatin1Char('\t')));
        }
    });
    g.endFill();
    g.fitColumns({colBlank});
}

void frmPastConsultaion::mshflexPast_DblClick()
{
    const int row = mshflexPast->Row();
    if (!mshflexPast->isDataRow(row) || mshflexPast->TextMatrix(row, colIdNum).trimmed().isEmpty())
        return;
    // Handed over before Unload, while the grid still holds the row.
    unopened::handOver(gHospNum, mshflexPast->TextMatrix(row, colIdNum));
    Unload();
}

void frmPastConsultaion::cmdOption_Click(int Index)
{
    Q_UNUSED(Index);
    Unload();
}
