#pragma once
// The lists the code search offers, one entry per kind. A kind lives in the
// file of whoever needs it and registers itself when the program loads:
//
//     REGISTER_CODE_SEARCH_KIND(diets)
//     {
//         CodeSearchKind k;
//         k.number = 6;
//         k.title = "Diets";
//         k.record = "DietRecord";
//         k.select = "SELECT DietID AS ResultCode, Diet, Remarks FROM BUILD_FILE..tbCoDiet";
//         k.codeColumn = "DietID";
//         k.nameColumns = {"Diet"};
//         k.orderBy = "Diet, DietID";
//         k.columns = {{"ResultCode", "Code"}, {"Diet", "Diet"}};
//         return k;
//     }
//
// Every column the select names (by its alias) becomes a field of the
// kind's record, read by name after a True search:
// gCodeSearch->Record("DietRecord")->Text("Diet"). Text a user typed only
// ever reaches the select as a bound value.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class clsCodeSearch;
class clsCodeSearchRecord;
class RecordSet;

// A condition the component's own state adds to a kind's list (the
// other-revenue section, for one): SQL with ? placeholders and their values.
struct CodeSearchScope {
    QString where;
    QVariantList values;
};

// A column of the pick list: the select's field and its heading.
struct CodeSearchColumn {
    QString field;
    QString heading;
};

struct CodeSearchKind {
    int number = 0;
    QString title; // the picker's window title
    QString record; // the record the kind fills, e.g. "DoctorRecord"
    QString select; // SELECT ... FROM ..., without WHERE or ORDER BY
    QString codeColumn; // the code: matched exactly by the check, by its beginning in the list
    QStringList nameColumns; // also matched by their beginning in the list
    // The list also matches the name columns by their words: each typed word
    // begins a word of the name, in any order.
    bool matchWords = false;
    QString orderBy; // the list's order
    QList<CodeSearchColumn> columns; // shown in the pick list
    // Optional: a condition from the component's state.
    std::function<CodeSearchScope(const clsCodeSearch&)> scope;
    // Optional: after the row's fields were copied into the record.
    std::function<void(clsCodeSearchRecord&, const RecordSet&)> fill;
};

namespace codesearch {
// Registers (or replaces) a kind by its number.
void add(CodeSearchKind kind);
// nullptr for a kind nobody registered.
const CodeSearchKind* find(int number);

struct Registrar {
    explicit Registrar(CodeSearchKind (*fn)()) { add(fn()); }
};
} // namespace codesearch

#define REGISTER_CODE_SEARCH_KIND(tag)                                                   \
    static CodeSearchKind codeSearchKind_##tag();                                        \
    static const codesearch::Registrar codeSearchRegistrar_##tag(&codeSearchKind_##tag); \
    static CodeSearchKind codeSearchKind_##tag()
