/*
 * Registers two code-search kinds over the ICD-10 table, one with every code and one limited to
 * claim codes, and checks typed text through them. ValidateICDCode picks the kind by
 * clsICD.isphilhealth, runs the search and copies the record found into clsICD on success.
 * Description skips the search and reads the table itself.
 */
#include "components/clsICDCodeSearch.h"

#include "components/clsCodeSearch.h"
#include "components/codesearchkinds.h"
#include "platform/db/connection.h"

namespace {

// 9011, the number after kICD10Kind, so neither number may be given to another kind.
constexpr int kClaimsKind = clsICDCodeSearch::kICD10Kind + 1;

CodeSearchKind icdKind(int number, bool claimsOnly)
{
    CodeSearchKind k;
    k.number = number;
    k.title = claimsOnly ? QStringLiteral("ICD-10 Codes (Claims)") : QStringLiteral("ICD-10 Codes");
    k.record = claimsOnly ? QStringLiteral("ICDClaimRecord") : QStringLiteral("ICDRecord");
    k.select = QStringLiteral("SELECT Code AS ResultCode, Description FROM BUILD_FILE..tbICDDiagMain");
    k.codeColumn = QStringLiteral("Code");
    k.nameColumns = {QStringLiteral("Description")};
    // A diagnosis is looked for by what it is: "hernia" finds
    // "UNILATERAL OR UNSPECIFIED INGUINAL HERNIA".
    k.matchWords = true;
    k.orderBy = QStringLiteral("Code");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("ICD Code")},
                 {QStringLiteral("Description"), QStringLiteral("Description")}};
    if (claimsOnly)
        k.scope = [](const clsCodeSearch&) { return CodeSearchScope{QStringLiteral("ForClaims = 1"), {}}; };
    return k;
}

} // namespace

REGISTER_CODE_SEARCH_KIND(icd10) { return icdKind(clsICDCodeSearch::kICD10Kind, false); }
REGISTER_CODE_SEARCH_KIND(icd10_claims) { return icdKind(kClaimsKind, true); }

clsICDCodeSearch::clsICDCodeSearch() : m_search(std::make_unique<clsCodeSearch>()) { }
// Defined here because the header only forward-declares clsCodeSearch, and unique_ptr needs the
// complete type to delete it.
clsICDCodeSearch::~clsICDCodeSearch() = default;

bool clsICDCodeSearch::ValidateICDCode()
{
    return ValidateICDCode(QString());
}

bool clsICDCodeSearch::ValidateICDCode(const QString& text, const QString& what)
{
    Q_UNUSED(what);
    // Set on each check, so a later change of ActiveConnection takes effect.
    m_search->connection = ActiveConnection;
    const int kind = clsICD.isphilhealth ? kClaimsKind : kICD10Kind;
    // The name must equal the record name icdKind gives the same kind; the fields are read only
    // once SearchListing has succeeded.
    clsCodeSearchRecord* found = m_search->Record(clsICD.isphilhealth ? QStringLiteral("ICDClaimRecord")
                                                                      : QStringLiteral("ICDRecord"));
    if (!m_search->SearchListing(text, kind, true))
        return false;
    clsICD.ICDCode = found->ResultCode().trimmed();
    clsICD.Description = found->Text(QStringLiteral("Description")).trimmed();
    return true;
}

QString clsICDCodeSearch::Description(const QString& code)
{
    Connection& c = ActiveConnection ? *ActiveConnection : db();
    const RecordSet rs =
        c.open(QStringLiteral("SELECT Description FROM BUILD_FILE..tbICDDiagMain WHERE Code = ?"), {code.trimmed()});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("Description")).toString().trimmed();
}
