/*
 * Opens the printed form that belongs to a heart-station request. ViewHeartResult reads the
 * request's log-book entry, FormOf maps its form type and treadmill protocol to a template and
 * title, and the template is then opened and shown with the request number as its parameter.
 */
#include "results/clsHeartViewer.h"

#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/modReports.h"

#include <QVariant>

clsHeartViewer& HeartViewer()
{
    // A function-local static is built on the first call, so callers share one object and must not
    // delete it.
    static clsHeartViewer viewer;
    return viewer;
}

clsHeartViewer::Form clsHeartViewer::FormOf(const QString& FormType, const QVariant& TreadmillType)
{
    auto form = [](const char* file, const char* title) { return Form{QString::fromLatin1(file), QString::fromLatin1(title)}; };
    if (FormType == QLatin1String("A"))
        return form("ResultECHO.rpt", "ECHOCARDIOGRAM");
    if (FormType == QLatin1String("D"))
        return form("ResultECG.rpt", "ELECTROCARDIOGRAM");
    if (FormType == QLatin1String("E")) {
        // The treadmill protocol: 1 Bruce, 2 modified Bruce, 3 low
        // performance, 4 elderly; another (or none) has no form.
        const char* files[] = {"ResultTreadMill_Bruce.rpt", "ResultTreadMill_ModBruce.rpt", "ResultTreadMill_LowPerf.rpt",
                               "ResultTreadMill_Elderly.rpt"};
        // A null type never reaches toInt, so ok stays false and null ends at the same exit as
        // text that is no number.
        bool ok = false;
        const int protocol = TreadmillType.isNull() ? 0 : TreadmillType.toString().trimmed().toInt(&ok);
        if (!ok || protocol < 1 || protocol > 4)
            return {};
        // Protocols count from 1 and the array from 0: " 3 " is trimmed to 3 and picks files[2],
        // the low-performance form.
        return form(files[protocol - 1], "Treadmill Exercise Test Provisional Report Form");
    }
    if (FormType == QLatin1String("F"))
        return form("ResultDobutamine.rpt", "DOBUTAMINE ECHOCARDIOGRAPHY");
    if (FormType == QLatin1String("G"))
        return form("ResultHOLTER.rpt", "Holter Report");
    if (FormType == QLatin1String("H"))
        return form("ResultVenousLower.rpt", "Lower Extremity Venous Duplex Scan Report");
    if (FormType == QLatin1String("I"))
        return form("ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report");
    if (FormType == QLatin1String("K"))
        return form("ResultCarotid.rpt", "Carotid Artery Duplex Scan Report");
    if (FormType == QLatin1String("L"))
        return form("ResultStressEcho.rpt", "Stress Echocardiography Report");
    return {};
}

void clsHeartViewer::ViewHeartResult(const QString& RequestNum)
{
    Guarded([&] {
        // Only the first row is read, so when a request has several entries the one with the
        // lowest LogID decides the form.
        const RecordSet rs =
            db().open(QStringLiteral("SELECT FormType, TreadmillType FROM Cardio..tbHrtLogBook WHERE RequestNum = ? ORDER BY LogID"), {RequestNum});
        if (rs.Eof())
            return;
        const Form f = FormOf(rs.Fields(QStringLiteral("FormType")).toString(), rs.Fields(QStringLiteral("TreadmillType")).Value());
        if (f.file.isEmpty())
            return;
        Open_Report(Report_Path(f.file), {RequestNum});
        Show_Report(false, f.title, false, false, false);
    });
}
