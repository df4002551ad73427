/*
 * Runs a stored procedure and lays its records out as text in a grid inside a dialog with a Close
 * button. The constructor takes the caption, the procedure's name and a function that builds its
 * arguments. buildControls has to create the grid before a load can fill it; the first load and
 * later refreshes both go through Reload.
 */
#include "shared/alertlist.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/modCommon.h"

#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

AlertListForm::AlertListForm(QString caption, QString procedure, QVariantList (*arguments)())
    : m_caption(std::move(caption)), m_procedure(std::move(procedure)), m_arguments(arguments)
{
}

QWidget* AlertListForm::createWindow()
{
    return new QDialog;
}

void AlertListForm::buildControls(QWidget* window)
{
    window->setWindowTitle(m_caption);
    window->resize(820, 420);
    auto* layout = new QVBoxLayout(window);
    mshflexList = addControl<FlexGrid>(window, "mshflexList");
    layout->addWidget(mshflexList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void AlertListForm::Form_Load()
{
    Reload();
}

void AlertListForm::Reload()
{
    // Without a grid there is nothing to fill, so a call before the controls exist does nothing.
    if (!mshflexList)
        return;
    try {
        // The argument function runs again on each reload, and a null one means no arguments. A
        // call that throws here leaves the grid's earlier contents alone, because clearing comes
        // after it.
        const RecordSet rs = db().call(m_procedure, m_arguments ? m_arguments() : QVariantList());
        FlexGrid& g = *mshflexList;
        g.Clear();
        g.setCols(rs.FieldCount() + 1);
        // Row 0 holds the field names: 3 records give 4 rows, and none still gives 2, the header
        // and one blank row.
        g.setRows(std::max(2, rs.RecordCount() + 1));
        g.setColWidth(0, 1);
        QList<int> keys;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QString name = rs.FieldNames().at(c);
            g.setTextMatrix(0, c + 1, name);
            // Codes, transaction numbers and time tags are keys, not for reading.
            if (name.endsWith(QLatin1String("Code"), Qt::CaseInsensitive) || name.compare(QLatin1String("TransNum"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("TimeTag"), Qt::CaseInsensitive) == 0)
                keys << c + 1;
        }
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < rs.FieldCount(); ++c) {
                const QVariant& v = rs.value(r, c);
                // 15:05 on 7 March 2024 reads "03/07/2024 03:05 PM".
                const QString text = v.typeId() == QMetaType::QDateTime
                    ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))
                    : v.toString();
                g.setTextMatrix(r + 1, c + 1, text);
            }
        // The keys are grid columns, not field numbers: field 0 is column 1.
        g.fitColumns(keys);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
