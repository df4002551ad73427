#include "shared/windowlinks.h"

ChartLink& chartLink()
{
    static ChartLink link = [] {
        ChartLink l;
        l.load = [] {};
        l.isLoaded = [] { return false; };
        l.unload = [] {};
        l.admissionNumber = [] { return QString(); };
        l.hospitalNumber = [] { return QString(); };
        l.patientName = [] { return QString(); };
        l.room = [] { return QString(); };
        l.showNewRoom = [](const QString&) {};
        l.admittingDiagnosis = [] { return QString(); };
        l.caption = [] { return QString(); };
        l.setCaption = [](const QString&) {};
        l.clinicalText = [] { return static_cast<QTextEdit*>(nullptr); };
        l.laboratoryList = [] { return static_cast<QListWidget*>(nullptr); };
        l.orderGrid = [] { return static_cast<FlexGrid*>(nullptr); };
        l.hasPendingRequests = [] { return false; };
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

PatientListLink& patientListLink()
{
    static PatientListLink link = [] {
        PatientListLink l;
        l.isLoaded = [] { return false; };
        l.listsInPatients = [] { return false; };
        l.patientTypeChosen = [](int) { return false; };
        l.returnFromChart = [] {};
        l.currentHospitalNumber = [] { return QString(); };
        l.currentAdmissionNumber = [] { return QString(); };
        l.search = [] {};
        return l;
    }();
    return link;
}

MainWindowLink& mainWindowLink()
{
    static MainWindowLink link = [] {
        MainWindowLink l;
        l.checkScheduleRequests = [] {};
        l.enableMenuItem = [](const QString&, bool) {};
        l.searchAdmitted = [] {};
        return l;
    }();
    return link;
}

ClientRecordLink& clientRecordLink()
{
    static ClientRecordLink link = [] {
        ClientRecordLink l;
        l.showOperationRecord = [](const QString&, const QString&, const QString&) {};
        return l;
    }();
    return link;
}
