#pragma once
// The laboratory request form of one charge slip of the chart's patient,
// rebuilt from the examinations posted under it: the printing user's form
// rows are replaced, then the form's report values are built from the
// chart's header. The account, attending doctor and accommodation are read
// for the chart's own admission or visit by its number, never from the
// shared patient search, which holds the patient list's pick. Shared by the posted-examinations reprint and the
// request-form printing window; the two reprint lists share their window.
#include <QString>
#include <QVariantList>

#include <functional>

class FlexGrid;
class QObject;
class QPushButton;
class QWidget;

struct PostedLabForm {
    QString priority; // "STAT" or "ROUTINE", from the slip's first examination
    QString section; // the slip's last examination's section
};

// Replaces UserKey's form rows with the examinations posted under
// ChargeSlip for the admission at this station, in one transaction, and
// sets the transplant and dialysis status from the first examination.
// False, with nothing cleared or written, when the slip has none.
bool Rebuild_PostedLabForm(const QString& IdNum, const QString& ChargeSlip, const QString& UserKey, PostedLabForm& form);

// The eighteen report values of the rebuilt form, in the template's order.
QVariantList PostedLabForm_Values(const QString& ChargeSlip, const PostedLabForm& form, const QString& UserKey);

// The controls of a reprint list window (requested or posted examinations).
struct LabListControls {
    FlexGrid* list = nullptr; // objectName mshflexLabList
    QPushButton* option[2] = {}; // "&Reprint", "&Close"; cmdOption_0, cmdOption_1
};

// Lays out the examination list over its two buttons in `window` under
// `title`. A click on a button calls onOption with its index for as long as
// `context` lives.
LabListControls Build_LabListWindow(QWidget* window, const QString& title, QObject* context, std::function<void(int)> onOption);
