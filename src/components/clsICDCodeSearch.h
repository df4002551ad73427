#pragma once
// Diagnosis-code search and validation over the ICD-10 master
// (BUILD_FILE..tbICDDiagMain); it works on the connection that start-up
// hands it.
//
//     gICDSearch->clsICD.isphilhealth = true;
//     if (gICDSearch->ValidateICDCode(typed, "Diagnosis"))
//         txtCode->setText(gICDSearch->clsICD.ICDCode);
//
// A text that is a code of the master is taken at once; otherwise the code
// search's pick list opens over the master, narrowed to the codes that begin
// with the text and the descriptions that begin with it or hold each of its
// words at the beginning of one of theirs, and the answer is whether the
// user picked one. After True, clsICD describes the code; after False it holds
// what the last successful check found.
#include "components/registry.h"

#include <QString>

#include <memory>

class Connection;
class clsCodeSearch;

// The code that the last successful check found, and the caller's options.
struct clsICDRecord {
    QString ICDCode;
    QString Description;
    // Only codes that the national insurer accepts on a claim.
    bool isphilhealth = false;
    // The list matches by spelling only; this master has no sound-alike
    // matching, so the switch is kept for the callers that set it.
    bool SetNoSimilarSound = false;
};

class clsICDCodeSearch : public Component {
    Q_OBJECT
public:
    clsICDCodeSearch();
    ~clsICDCodeSearch() override;

    // The code-search kind that lists the master; not one of the hospital's
    // code-search numbers.
    static constexpr int kICD10Kind = 9010;

    Connection* ActiveConnection = nullptr;
    clsICDRecord clsICD;

    // The pick list with every code (the chart's F10).
    bool ValidateICDCode();
    // The typed text checked, the pick list when it is not a code. The
    // second argument names what is searched for ("Diagnosis").
    bool ValidateICDCode(const QString& text, const QString& what = QString());

    // The master's description of a code; "" when the code is not listed.
    QString Description(const QString& code);

private:
    std::unique_ptr<clsCodeSearch> m_search;
};
