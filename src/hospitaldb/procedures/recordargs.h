#pragma once
// The arguments of the record saves by name. A record window fills the
// fields and sends toParams(); the procedure's body reads them back with
// fromParams(), so that both sides take each value from the same named
// field and no value can slip into its neighbour's place in a long list.
// Also the moments a record window holds: what it loaded, sent back
// unchanged unless the user changed what the window shows of it.
#include "platform/db/procedures.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace recordargs {

// One named argument: the member that holds it and the column it fills.
template <class Args>
struct Field {
    const char* column;
    QVariant Args::*member;
    bool dateTime = false;
};

template <class Args>
QVariantList toParams(const Args& args, const std::vector<Field<Args>>& fields)
{
    QVariantList out;
    out.reserve(qsizetype(fields.size()));
    for (const Field<Args>& f : fields)
        out << args.*(f.member);
    return out;
}

template <class Args>
void fromParams(Args& args, const QVariantList& a, const std::vector<Field<Args>>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        args.*(fields[i].member) = procedures::arg(a, int(i));
}

// The two directions of a record whose arguments are its static fields().
template <class Args>
struct Named {
    QVariantList toParams() const { return recordargs::toParams(static_cast<const Args&>(*this), Args::fields()); }
    static Args fromParams(const QVariantList& a)
    {
        Args r;
        recordargs::fromParams(r, a, Args::fields());
        return r;
    }
};

// STATION..sp_Save_ORDiagnosis: creates (operating number 0) or rewrites an
// operation record. The standard record and the surgical memorandum send
// the common fields and the standard tail (47 values), the single-client
// record the common fields and the client tail (49 values). Members are
// named after the columns they fill.
struct ORDiagnosis {
    QVariant HospNum, IDNUM, TransDate, USERID;
    QVariant SurgeonID1, SurgeonID2, SurgeonID3, SnurseID1, SnurseID2, CnurseID1, CnurseID2;
    QVariant AnestheID, Anesthesia;
    QVariant OperationDate, OperationTime1, OperationTime2;
    QVariant ProcedureID, Category, SC;
    QVariant prod, psod, procnd, psoc, meds, drains, PF, ot;
    QVariant PatientType, StationID, REFNUM;
    QVariant OperatingNum; // 0 for a new record; the key, not a column written
    QVariant OperationTime3, AnesthesiaTime, AROD, Remarks, PHICCODE, PatientIn, PatientOut, ORNumber, Opfindings;
    QVariant Anesth1, Anesth2, Nurse3, CNOthers, SNOthers;
    // Standard tail: Unit, OtherSurgeons. Client tail: OtherSurgeons,
    // OperationDateEnd, OperationDescription, AnesOthers.
    QVariant Unit, OtherSurgeons, OperationDateEnd, OperationDescription, AnesOthers;
    bool clientShape = false;

    static constexpr int kOperatingNumPosition = 30;

    static const std::vector<Field<ORDiagnosis>>& commonFields()
    {
        using A = ORDiagnosis;
        static const std::vector<Field<A>> f{
            {"HospNum", &A::HospNum},
            {"IDNUM", &A::IDNUM},
            {"TransDate", &A::TransDate, true},
            {"USERID", &A::USERID},
            {"SurgeonID1", &A::SurgeonID1},
            {"SurgeonID2", &A::SurgeonID2},
            {"SurgeonID3", &A::SurgeonID3},
            {"SnurseID1", &A::SnurseID1},
            {"SnurseID2", &A::SnurseID2},
            {"CnurseID1", &A::CnurseID1},
            {"CnurseID2", &A::CnurseID2},
            {"AnestheID", &A::AnestheID},
            {"Anesthesia", &A::Anesthesia},
            {"OperationDate", &A::OperationDate, true},
            {"OperationTime1", &A::OperationTime1, true},
            {"OperationTime2", &A::OperationTime2, true},
            {"ProcedureID", &A::ProcedureID},
            {"Category", &A::Category},
            {"SC", &A::SC},
            {"prod", &A::prod},
            {"psod", &A::psod},
            {"procnd", &A::procnd},
            {"psoc", &A::psoc},
            {"meds", &A::meds},
            {"drains", &A::drains},
            {"PF", &A::PF},
            {"ot", &A::ot},
            {"PatientType", &A::PatientType},
            {"StationID", &A::StationID},
            {"REFNUM", &A::REFNUM},
            {nullptr, &A::OperatingNum},
            {"OperationTime3", &A::OperationTime3, true},
            {"AnesthesiaTime", &A::AnesthesiaTime, true},
            {"AROD", &A::AROD},
            {"Remarks", &A::Remarks},
            {"PHICCODE", &A::PHICCODE},
            {"PatientIn", &A::PatientIn, true},
            {"PatientOut", &A::PatientOut, true},
            {"ORNumber", &A::ORNumber},
            {"Opfindings", &A::Opfindings},
            {"Anesth1", &A::Anesth1},
            {"Anesth2", &A::Anesth2},
            {"Nurse3", &A::Nurse3},
            {"CNOthers", &A::CNOthers},
            {"SNOthers", &A::SNOthers},
        };
        return f;
    }
    static const std::vector<Field<ORDiagnosis>>& standardTail()
    {
        using A = ORDiagnosis;
        static const std::vector<Field<A>> f{{"Unit", &A::Unit}, {"OtherSurgeons", &A::OtherSurgeons}};
        return f;
    }
    static const std::vector<Field<ORDiagnosis>>& clientTail()
    {
        using A = ORDiagnosis;
        static const std::vector<Field<A>> f{{"OtherSurgeons", &A::OtherSurgeons},
                                             {"OperationDateEnd", &A::OperationDateEnd, true},
                                             {"OperationDescription", &A::OperationDescription},
                                             {"AnesOthers", &A::AnesOthers}};
        return f;
    }
    // Every field of the shape, in the procedure's order.
    std::vector<Field<ORDiagnosis>> fields() const
    {
        std::vector<Field<ORDiagnosis>> all = commonFields();
        const auto& tail = clientShape ? clientTail() : standardTail();
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    }
    QVariantList toParams() const { return recordargs::toParams(*this, fields()); }
    static ORDiagnosis fromParams(const QVariantList& a)
    {
        ORDiagnosis r;
        r.clientShape = a.size() >= qsizetype(commonFields().size() + clientTail().size());
        recordargs::fromParams(r, a, r.fields());
        return r;
    }
};

// STATION..Nurse_SSC: the surgical safety checklist of an admission.
struct SurgicalSafety : Named<SurgicalSafety> {
    QVariant IDNum;
    QVariant SurgeonSignIn, AnesthesiologistSignIn, NurseSignIn;
    QVariant SurgeonTimeOut, AnesthesiologistTimeOut, NurseTimeOut;
    QVariant SurgeonSignOut, AnesthesiologistSignOut, NurseSignOut;
    QVariant Operation, ChkBoxes;
    QVariant SignIn, TimeOut, SignOut;
    QVariant UserID;

    static const std::vector<Field<SurgicalSafety>>& fields()
    {
        using A = SurgicalSafety;
        static const std::vector<Field<A>> f{
            {"IDNum", &A::IDNum},
            {"SurgeonSignIn", &A::SurgeonSignIn},
            {"AnesthesiologistSignIn", &A::AnesthesiologistSignIn},
            {"NurseSignIn", &A::NurseSignIn},
            {"SurgeonTimeOut", &A::SurgeonTimeOut},
            {"AnesthesiologistTimeOut", &A::AnesthesiologistTimeOut},
            {"NurseTimeOut", &A::NurseTimeOut},
            {"SurgeonSignOut", &A::SurgeonSignOut},
            {"AnesthesiologistSignOut", &A::AnesthesiologistSignOut},
            {"NurseSignOut", &A::NurseSignOut},
            {"Operation", &A::Operation},
            {"ChkBoxes", &A::ChkBoxes},
            {"SignIn", &A::SignIn, true},
            {"TimeOut", &A::TimeOut, true},
            {"SignOut", &A::SignOut, true},
            {"UserID", &A::UserID},
        };
        return f;
    }
};

// STATION..Nurse_SavePreOp: the pre-operative checklist of an admission.
struct NursePreOp : Named<NursePreOp> {
    QVariant IDNum, Surgeon, Anesthesiologist, TimeSched, DateSched, Operation, Spiritual, ByWhom, YesNo, Remarks, Medicine, Dose, Time, Signs, UserID;

    static const std::vector<Field<NursePreOp>>& fields()
    {
        using A = NursePreOp;
        static const std::vector<Field<A>> f{
            {"IDNum", &A::IDNum},
            {"Surgeon", &A::Surgeon},
            {"Anesthesiologist", &A::Anesthesiologist},
            {"TimeSched", &A::TimeSched},
            {"DateSched", &A::DateSched},
            {"Operation", &A::Operation},
            {"Spiritual", &A::Spiritual},
            {"ByWhom", &A::ByWhom},
            {"YesNo", &A::YesNo},
            {"Remarks", &A::Remarks},
            {"Medicine", &A::Medicine},
            {"Dose", &A::Dose},
            {"Time", &A::Time},
            {"Signs", &A::Signs},
            {"UserID", &A::UserID},
        };
        return f;
    }
};

// STATION..Nurse_PreAnes: the pre-anesthesia record of an admission.
struct NursePreAnes : Named<NursePreAnes> {
    QVariant IDNum, Surgeon, Anesthesiologist, TimeSched, DateSched, Operation, PreOperative, YesNo, Remarks, OtherBoxes, UserID;

    static const std::vector<Field<NursePreAnes>>& fields()
    {
        using A = NursePreAnes;
        static const std::vector<Field<A>> f{
            {"IDNum", &A::IDNum},
            {"Surgeon", &A::Surgeon},
            {"Anesthesiologist", &A::Anesthesiologist},
            {"TimeSched", &A::TimeSched},
            {"DateSched", &A::DateSched},
            {"Operation", &A::Operation},
            {"PreOperative", &A::PreOperative},
            {"YesNo", &A::YesNo},
            {"Remarks", &A::Remarks},
            {"OtherBoxes", &A::OtherBoxes},
            {"UserID", &A::UserID},
        };
        return f;
    }
};

// Station..SaveHourlyMonitoringSheet: one hour's row of the monitoring sheet of a day.
struct HourlyMonitoringRow : Named<HourlyMonitoringRow> {
    QVariant IDnum, Date, Time, MainlineLeft, MainlineRight, Drip1, Drip2, Drip3, Drip4, OralNGT, Urine, NGT, Drain1, Drain2, Others, Remarks, UserID;

    static const std::vector<Field<HourlyMonitoringRow>>& fields()
    {
        using A = HourlyMonitoringRow;
        static const std::vector<Field<A>> f{
            {"IDnum", &A::IDnum},
            {"Date", &A::Date},
            {"Time", &A::Time},
            {"MainlineLeft", &A::MainlineLeft},
            {"MainlineRight", &A::MainlineRight},
            {"Drip1", &A::Drip1},
            {"Drip2", &A::Drip2},
            {"Drip3", &A::Drip3},
            {"Drip4", &A::Drip4},
            {"OralNGT", &A::OralNGT},
            {"Urine", &A::Urine},
            {"NGT", &A::NGT},
            {"Drain1", &A::Drain1},
            {"Drain2", &A::Drain2},
            {"Others", &A::Others},
            {"Remarks", &A::Remarks},
            {"UserID", &A::UserID},
        };
        return f;
    }
};

// STATION..UpdateCVORInfo: the staff of one cardiovascular case.
struct CVORInfo : Named<CVORInfo> {
    QVariant IdNum, RefNum, ItemID, TransDate, Surgeon, AsstSurgeon, Anesthesiologist, AssocAnest, Intensivist, Perfutionist, ScrubNurse1, ScrubNurse2, Circulator1, Circulator2, UserID;

    static const std::vector<Field<CVORInfo>>& fields()
    {
        using A = CVORInfo;
        static const std::vector<Field<A>> f{
            {"IdNum", &A::IdNum},
            {"RefNum", &A::RefNum},
            {"ItemID", &A::ItemID},
            {"TransDate", &A::TransDate},
            {"Surgeon", &A::Surgeon},
            {"AsstSurgeon", &A::AsstSurgeon},
            {"Anesthesiologist", &A::Anesthesiologist},
            {"AssocAnest", &A::AssocAnest},
            {"Intensivist", &A::Intensivist},
            {"Perfutionist", &A::Perfutionist},
            {"ScrubNurse1", &A::ScrubNurse1},
            {"ScrubNurse2", &A::ScrubNurse2},
            {"Circulator1", &A::Circulator1},
            {"Circulator2", &A::Circulator2},
            {"UserID", &A::UserID},
        };
        return f;
    }
};

// STATION..sp_OR_SaveSpongeCount: one row of the surgical memorandum's sponge count sheet.
struct SpongeCountRow : Named<SpongeCountRow> {
    QVariant HospNum, IdNum, RefNum, Sponge, InitialCount, FirstCountOnTable, FirstCountOnFloor, FirstCountTotal, SecondCountOnTable, SecondCountOnFloor, SecondCountTotal, CounterStaff1, CounterStaff2, ProcedureID, EntryNum, OperatingNum;

    static const std::vector<Field<SpongeCountRow>>& fields()
    {
        using A = SpongeCountRow;
        static const std::vector<Field<A>> f{
            {"HospNum", &A::HospNum},
            {"IdNum", &A::IdNum},
            {"RefNum", &A::RefNum},
            {"Sponge", &A::Sponge},
            {"InitialCount", &A::InitialCount},
            {"FirstCountOnTable", &A::FirstCountOnTable},
            {"FirstCountOnFloor", &A::FirstCountOnFloor},
            {"FirstCountTotal", &A::FirstCountTotal},
            {"SecondCountOnTable", &A::SecondCountOnTable},
            {"SecondCountOnFloor", &A::SecondCountOnFloor},
            {"SecondCountTotal", &A::SecondCountTotal},
            {"CounterStaff1", &A::CounterStaff1},
            {"CounterStaff2", &A::CounterStaff2},
            {"ProcedureID", &A::ProcedureID},
            {"EntryNum", &A::EntryNum},
            {"OperatingNum", &A::OperatingNum},
        };
        return f;
    }
};

// The columns a procedure's fields fill, in its order.
template <class Args>
QStringList columnsOf(const std::vector<Field<Args>>& fields)
{
    QStringList out;
    for (const Field<Args>& f : fields)
        if (f.column)
            out << QString::fromLatin1(f.column);
    return out;
}

// A date and time a record window loaded, and what it showed of them. The
// save sends the stored value back (a Null one included) while the window
// still shows the same date and time, so that opening and saving a record
// changes none of its moments: a time kept on another day than the date
// box it is shown beside, or a time of day under a box that shows only the
// date, stays as it was. Once the user changes either, the window's own
// date and time go.
class HeldMoment {
public:
    // `shownTime` is invalid for a moment shown as a date alone.
    void hold(const QVariant& stored, const QDate& shownDate, const QTime& shownTime = QTime())
    {
        m_held = true;
        m_stored = stored;
        m_date = shownDate;
        m_time = seconds(shownTime);
    }
    void release() { m_held = false; }
    // Whether the pickers still show what they showed after the load.
    bool shows(const QDate& date, const QTime& time = QTime()) const { return m_held && date == m_date && seconds(time) == m_time; }
    const QVariant& stored() const { return m_stored; }
    QVariant value(const QDate& date, const QTime& time = QTime()) const
    {
        if (shows(date, time))
            return m_stored;
        const QTime t = seconds(time);
        return QDateTime(date, t.isValid() ? t : QTime(0, 0));
    }

private:
    static QTime seconds(const QTime& t) { return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime(); }

    bool m_held = false;
    QVariant m_stored;
    QDate m_date;
    QTime m_time;
};

} // namespace recordargs
