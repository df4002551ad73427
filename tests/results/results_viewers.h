#pragma once
// The report viewers a result page opened, oldest first, as the tests read
// them: template file, caption, whether printing and export are locked, and
// the report's parameters by name.
#include "shared/frmReportViewer.h"

#include <QFileInfo>
#include <QWidget>
#include <QStringList>

namespace resultsviewers {

struct Shown {
    QString file, caption;
    bool locked = false;
    std::shared_ptr<reports::Report> report;
};

inline QList<Shown> shown()
{
    QList<Shown> out;
    for (frmReportViewer* v : frmReportViewer::openViewers())
        if (v->isLoaded() && v->window()->isVisible())
            out.append(Shown{QFileInfo(v->report()->name()).fileName(), v->Caption(), v->DisablePrintExport != 0, v->report()});
    return out;
}

// "file|caption" per open viewer.
inline QStringList shownForms()
{
    QStringList out;
    for (const Shown& s : shown())
        out << s.file + QLatin1Char('|') + s.caption;
    return out;
}

} // namespace resultsviewers
