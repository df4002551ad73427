// The main window's and the patient list's registration for the lower
// layers, which refresh and read them without knowing their classes.
#include "mainwindow/mainlinks.h"

#include "chart/chartlinks.h"
#include "charges/chargelinks.h"
#include "clientrecords/clientrecordlinks.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSearchAdmitted.h"
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/patientlistparts.h"
#include "platform/ui/flexgrid.h"
#include "shared/windowlinks.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>

namespace {

// Each function looks its form up when it is called, so no window pointer is stored here that
// could outlive its window.
void registerMainLinks()
{
    PatientListLink& list = patientListLink();
    list.isLoaded = [] { return form<frmSearch>().isLoaded(); };
    list.listsInPatients = [] { return form<frmSearch>().ListsInPatients(); };
    // A null option counts as not chosen, so an index without a button answers false.
    list.patientTypeChosen = [](int index) {
        const QRadioButton* option = form<frmSearch>().optPatientType(index);
        return option && option->isChecked();
    };
    // Does nothing while the list is unloaded, since its links and grid exist only with the
    // window.
    list.returnFromChart = [] {
        frmSearch& l = form<frmSearch>();
        if (!l.isLoaded())
            return;
        for (int i = 0; i < 3; ++i)
            l.lblProcedures(i)->setEnabled(false);
        l.MSHFlexList->setFocus();
    };
    // Needs no check for a loaded list: the row is then -1, for which the text is empty.
    list.currentHospitalNumber = [] {
        const frmSearch& l = form<frmSearch>();
        return l.HospitalNumberAt(l.CurrentRow());
    };
    list.currentAdmissionNumber = [] {
        const frmSearch& l = form<frmSearch>();
        return l.AdmissionNumberAt(l.CurrentRow());
    };
    list.search = [] { form<frmSearch>().Command1_Click(); };
    list.takePatient = [](const QString& hospNum, const QString& idNum) { return patientlist::takePatient(hospNum, idNum); };

    MainWindowLink& main = mainWindowLink();
    main.checkScheduleRequests = [] {
        if (form<mdiORMenu>().isLoaded())
            form<mdiORMenu>().Check_Schedule_Requests();
    };
    // A name the menu does not know is passed over silently.
    main.enableMenuItem = [](const QString& name, bool enabled) {
        if (!form<mdiORMenu>().isLoaded())
            return;
        if (QAction* a = form<mdiORMenu>().menuItem(name))
            a->setEnabled(enabled);
    };
    // Shown modally, so the caller goes on only after the picker has closed.
    main.searchAdmitted = [] { form<frmSearchAdmitted>().Show(vbModal); };
}

} // namespace

// The one way in from outside, as registerMainLinks is local to this file; it also registers the
// links of the chart, the charges and the client records.
void Register_WindowLinks()
{
    registerMainLinks();
    Register_ChartLinks();
    Register_ChargeLinks();
    Register_ClientRecordLinks();
}
