#pragma once
// The department's switches: key and value rows of STATION..tbNurseSetup,
// held in one object (gSettings) with a read-only property per switch.
//
// Each switch is one row of the table (hospitaldb/departmentswitches.h):
// how its key's value acts (kind), the key, the property it feeds, the
// property's type and its default. LoadParameters starts every property
// from its default and then applies the rows of STATION..tbNurseSetup in
// the order they were stored.
//
// How a row's value acts, by kind (the key is matched exactly, case and
// blanks included; a row whose key is not in the table does nothing):
//   SetTrue          exactly "1" sets true; anything else leaves the switch
//   SetFalse         exactly "0" sets false; anything else leaves it
//   TrueFalse        "1" sets true, "0" sets false, anything else leaves it
//   AnyText          any value that is not empty sets true ("0" included)
//   Text             a value that is not empty replaces the text
//   Number           a value that is not empty is converted (16-bit integer
//                    rounded half to even, or double); the empty value leaves it
//   TextTrue         exactly "1" replaces the text by "True"
//   Description      exactly "1" copies the row's Description (Null as "")
//   DescriptionFlag  exactly "1" sets true (the key also carries a Description)
// So a later row can never undo an earlier "1" of a SetTrue switch, while
// for TrueFalse, Text and Number switches the last usable row wins.
#include "hospitaldb/departmentswitches.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class RecordSet;

class clsSettings {
public:
    enum class Kind { SetTrue,
                      SetFalse,
                      TrueFalse,
                      AnyText,
                      Text,
                      Number,
                      TextTrue,
                      Description,
                      DescriptionFlag };

    // One read-only property per switch: ShowCF4(), SystolicMax(), ...
#define QUILLMERE_SWITCH_GETTER(kind, key, prop, type, def) \
    type prop() const { return m_##prop; }
    QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_GETTER)
#undef QUILLMERE_SWITCH_GETTER

    // Sets every switch to its default, then applies every row of
    // STATION..tbNurseSetup. The key ORAllowZeroOnHand ("1"/"0") sets the
    // hospital global gAllowZeroOnHand instead of a property. Each row stands
    // on its own: a value that cannot be used (a number key holding "abc")
    // leaves its switch as it was and the rows after it still load. A query
    // that fails (no connection, no table) throws DbError with every switch
    // at its default.
    void LoadParameters();
    // As LoadParameters, from the rows of STATION..tbNurseSetup the caller
    // read (kSetupQuery) together with its other start-up reads.
    void LoadParameters(RecordSet rows);
    static const char* const kSetupQuery;

    // A switch by its property name, for code that lists them (Null for an
    // unknown name).
    QVariant value(const QString& property) const;
    // The property names, in their order.
    static QStringList propertyNames();

private:
    struct Rule;
    static const QList<Rule>& rules();
    void setDefaults();
    void apply(const Rule& rule, const QString& value, const RecordSet& row);

    // Until the first LoadParameters every switch is false, empty or 0.
#define QUILLMERE_SWITCH_MEMBER(kind, key, prop, type, def) type m_##prop{};
    QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_MEMBER)
#undef QUILLMERE_SWITCH_MEMBER
};
