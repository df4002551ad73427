#include "shared/windowlinks.h"

ChartLink& chartLink()
{
    static ChartLink link = [] {
        ChartLink l;
        l.load = [] {};
        l.isLoaded = [] { return false; };
        l.admissionNumber = [] { return QString(); };
        l.admittingDiagnosis = [] { return QString(); };
        l.caption = [] { return QString(); };
        l.setCaption = [](const QString&) {};
        l.clinicalText = [] { return static_cast<QTextEdit*>(nullptr); };
        l.laboratoryList = [] { return static_cast<QListWidget*>(nullptr); };
        l.orderGrid = [] { return static_cast<FlexGrid*>(nullptr); };
        return l;
    }();
    return link;
}

ChargeEntryLink& chargeEntryLink()
{
    static ChargeEntryLink link = [] {
        ChargeEntryLink l;
        l.load = [] {};
        l.entryGrid = [] { return static_cast<FlexGrid*>(nullptr); };
        return l;
    }();
    return link;
}
