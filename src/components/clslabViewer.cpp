#include "components/clslabViewer.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

Connection& connectionOf(const LabResultViewer& v)
{
    return v.sqlconnection ? *v.sqlconnection : db();
}

QString dateText(const Field& f)
{
    const QDateTime d = f.toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : f.toString();
}

enum Col { ColExam, ColResult, ColUnit, ColNormal, ColFlag, ColSection, ColDate, ColRequest, ColCount };

} // namespace

RecordSet LabResultViewer::Results() const
{
    const bool byRequest = !RequestNum.trimmed().isEmpty();
    return connectionOf(*this).open(
        QStringLiteral("SELECT RequestNum, ExamName, Result, Unit, NormalValues, Flag, Section, Specimen, ResultDate,"
                       " MedTech, Pathologist, Reference"
                       " FROM LABORATORY..tbLabResults"
                       " WHERE IdNum = ? AND %1 = ? ORDER BY Section, ResultDate, ResultID")
            .arg(byRequest ? QStringLiteral("RequestNum") : QStringLiteral("Reference")),
        {IDNumber.trimmed(), byRequest ? RequestNum.trimmed() : CSNumber.trimmed()});
}

void LabResultViewer::Log_Printed(const RecordSet& shown) const
{
    Connection& c = connectionOf(*this);
    QSet<QString> done;
    Transaction t(c);
    for (const auto& row : shown.rows()) {
        const QString request = row.at(0).toString().trimmed();
        if (request.isEmpty() || done.contains(request))
            continue;
        done.insert(request);
        c.execute(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, IdNum, PrintedByStation, PrintedBy, PrintedDate)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  {request, IDNumber.trimmed(), PrintedByStation ? QStringLiteral("Y") : QStringLiteral("N"), UserID,
                   Clock::now()});
    }
    t.commit();
}

void LabResultViewer::Show_Results()
{
    RecordSet rs = Results();
    if (rs.RecordCount() == 0) {
        MsgBox(RequestNum.trimmed().isEmpty() ? QStringLiteral("No laboratory results for charge slip ") + CSNumber.trimmed() + QStringLiteral(".")
                                              : QStringLiteral("No laboratory results for request ") + RequestNum.trimmed() + QStringLiteral("."),
               vbInformation, QStringLiteral("Notification"));
        return;
    }

    // A viewer opened from a modal window must sit above it.
    QDialog dlg(QApplication::activeModalWidget());
    dlg.setObjectName(QStringLiteral("frmLabResultViewer"));
    dlg.setWindowTitle(QStringLiteral("Laboratory Result"));
    auto* layout = new QVBoxLayout(&dlg);

    auto* head = new QGridLayout;
    const std::pair<const char*, QString> particulars[] = {
        {"Patient", PatientName.trimmed()}, {"Hospital No.", HospitalNumber.trimmed()}, {"Adm. No.", IDNumber.trimmed()},
        {"Room", RoomNumber.trimmed()},     {"Age / Sex", (Age.trimmed() + QStringLiteral(" / ") + Sex.trimmed())},
        {"Charge Slip", CSNumber.trimmed()}};
    int i = 0;
    for (const auto& [caption, value] : particulars) {
        auto* c = new QLabel(QString::fromLatin1(caption) + QLatin1Char(':'), &dlg);
        auto* v = new QLabel(value, &dlg);
        v->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        head->addWidget(c, i / 3, (i % 3) * 2);
        head->addWidget(v, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout->addLayout(head);

    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdResults"));
    grid->setFormatString(QStringLiteral("<Examination|<Result|<Unit|<Normal Values|^Flag|<Section|<Result Date|<Request No."));
    grid->beginFill();
    grid->setRows(rs.RecordCount() + 1);
    for (int r = 0; !rs.Eof(); rs.MoveNext(), ++r) {
        const int row = r + 1;
        grid->setTextMatrix(row, ColExam, rs.Fields(QStringLiteral("ExamName")).toString());
        grid->setTextMatrix(row, ColResult, rs.Fields(QStringLiteral("Result")).toString());
        grid->setTextMatrix(row, ColUnit, rs.Fields(QStringLiteral("Unit")).toString());
        grid->setTextMatrix(row, ColNormal, rs.Fields(QStringLiteral("NormalValues")).toString());
        const QString flag = rs.Fields(QStringLiteral("Flag")).toString().trimmed();
        grid->setTextMatrix(row, ColFlag, flag);
        grid->setTextMatrix(row, ColSection, rs.Fields(QStringLiteral("Section")).toString());
        grid->setTextMatrix(row, ColDate, dateText(rs.Fields(QStringLiteral("ResultDate"))));
        grid->setTextMatrix(row, ColRequest, rs.Fields(QStringLiteral("RequestNum")).toString());
        // A value outside its normal values stands out.
        if (!flag.isEmpty()) {
            grid->setCellFontBold(row, ColResult, true);
            grid->setCellForeColor(row, ColResult, QColor(255, 0, 0));
        }
    }
    grid->endFill();
    grid->fitColumns();
    layout->addWidget(grid, 1);

    rs.MoveFirst();
    auto* signers = new QLabel(QStringLiteral("Medical Technologist: ") + rs.Fields(QStringLiteral("MedTech")).toString()
                                   + QStringLiteral("     Pathologist: ") + rs.Fields(QStringLiteral("Pathologist")).toString(),
                               &dlg);
    signers->setObjectName(QStringLiteral("lblSigners"));
    layout->addWidget(signers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Print"), &dlg);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setEnabled(!DisablePrintButton);
    auto* close = new QPushButton(QStringLiteral("&Close"), &dlg);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    dlg.resize(900, 480);

    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    QObject::connect(print, &QPushButton::clicked, &dlg, [this, &dlg, grid, &rs] {
        try {
            QPrinter printer;
            QPrintDialog ask(&printer, &dlg);
            ask.setObjectName(QStringLiteral("dlgPrint"));
            if (ShowModal(&ask) != QDialog::Accepted)
                return;
            QString html = QStringLiteral("<h3>LABORATORY RESULT</h3><p>") + PatientName.toHtmlEscaped()
                           + QStringLiteral(" &nbsp; ") + IDNumber.toHtmlEscaped() + QStringLiteral("</p><table border=1 cellspacing=0>");
            for (int r = 0; r < grid->Rows(); ++r) {
                html += QStringLiteral("<tr>");
                for (int c = 0; c < ColRequest; ++c)
                    html += QStringLiteral("<td>") + grid->TextMatrix(r, c).toHtmlEscaped() + QStringLiteral("</td>");
                html += QStringLiteral("</tr>");
            }
            QTextDocument doc;
            doc.setHtml(html + QStringLiteral("</table>"));
            doc.print(&printer);
            Log_Printed(rs);
        } catch (const std::exception& e) {
            ReportFailure(FailureDescription(&e));
        }
    });
    ShowModal(&dlg);
}
