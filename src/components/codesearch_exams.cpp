// The code search's examination catalogues, one kind per department that
// keeps its own list. Every record gives ResultCode, the department's
// description field (LabExam, XrayExam, ...) and the prices RateA to RateI;
// the laboratory record also gives LabSectionID. Only active examinations
// are offered.
#include "components/clsCodeSearch.h"
#include "components/codesearchkinds.h"

namespace {

CodeSearchKind examKind(int number, const char* title, const char* record, const char* table, const char* key,
                        const char* descriptionField, const char* extraColumns = "")
{
    const QString k = QString::fromLatin1(key);
    const QString field = QString::fromLatin1(descriptionField);
    CodeSearchKind kind;
    kind.number = number;
    kind.title = QString::fromLatin1(title);
    kind.record = QString::fromLatin1(record);
    kind.select = QStringLiteral("SELECT %1 AS ResultCode, Description AS %2%3, "
                                 "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI FROM %4")
                      .arg(k, field, QString::fromLatin1(extraColumns), QString::fromLatin1(table));
    kind.codeColumn = k;
    kind.nameColumns = {QStringLiteral("Description")};
    kind.orderBy = QStringLiteral("Description, ") + k;
    kind.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
                    {field, QStringLiteral("Description")},
                    {QStringLiteral("RateA"), QStringLiteral("Rate A")}};
    // An examination the department has retired is not offered; one that
    // never got a status counts as active.
    kind.scope = [](const clsCodeSearch&) { return CodeSearchScope{QStringLiteral("ISNULL(Status, 'A') = 'A'"), {}}; };
    return kind;
}

} // namespace

REGISTER_CODE_SEARCH_KIND(ct_exams)
{
    return examKind(14, "CT Scan Examinations", "CTExamRecord", "BUILD_FILE..tbCoCTExam", "CTExamID", "CTExam");
}

REGISTER_CODE_SEARCH_KIND(hs_exams)
{
    return examKind(17, "Heart Station Examinations", "HSExamRecord", "BUILD_FILE..tbCoHSExam", "HSExamID", "HSExam");
}

REGISTER_CODE_SEARCH_KIND(lab_exams)
{
    CodeSearchKind k = examKind(18, "Laboratory Examinations", "LabExamRecord", "BUILD_FILE..tbCoLabExam", "LabExamID",
                                "LabExam", ", LabSectionID");
    k.columns.insert(2, {QStringLiteral("LabSectionID"), QStringLiteral("Section")});
    return k;
}

REGISTER_CODE_SEARCH_KIND(nuclear_exams)
{
    return examKind(20, "Nuclear Medicine Examinations", "NuclearExamRecord", "BUILD_FILE..tbCoNucExam", "NucExamID",
                    "NuclearExam");
}

REGISTER_CODE_SEARCH_KIND(pt_exams)
{
    return examKind(23, "Physical Therapy Examinations", "PTExamRecord", "BUILD_FILE..tbCoPTExam", "PTExamID", "PTExam");
}

REGISTER_CODE_SEARCH_KIND(rts_exams)
{
    return examKind(25, "Pulmonary Examinations", "RTSExamRecord", "BUILD_FILE..tbCoRtsExam", "RtsExamID", "RTSExam");
}

REGISTER_CODE_SEARCH_KIND(ultrasound_exams)
{
    return examKind(27, "Ultrasound Examinations", "UltrasoundRecord", "BUILD_FILE..tbCoUltraExam", "UltraExamID",
                    "UltraExam");
}

REGISTER_CODE_SEARCH_KIND(xray_exams)
{
    return examKind(29, "X-Ray Examinations", "XrayExamRecord", "BUILD_FILE..tbCoXrayExam", "XrayExamID", "XrayExam");
}
