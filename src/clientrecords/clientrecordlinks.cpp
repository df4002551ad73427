// The client's operation record, registered for the operations index below,
// which opens it without knowing its class.
#include "clientrecords/clientrecordlinks.h"
#include "clientrecords/frmChart_XQ.h"
#include "shared/windowlinks.h"

void Register_ClientRecordLinks()
{
    clientRecordLink().showOperationRecord = [](const QString& hospNum, const QString& idNum, const QString& recordNum,
                                                const QString& procID, const QString& procName, const QString& refNum) {
        frmChart_XQ& xq = form<frmChart_XQ>();
        xq.HospNum = hospNum;
        xq.IdNum = idNum;
        xq.RecordNum = recordNum;
        xq.ProcedureID = procID;
        xq.ProcedureName = procName;
        xq.RefNum = refNum;
        xq.Show(vbModal);
        xq.Unload();
    };
}
