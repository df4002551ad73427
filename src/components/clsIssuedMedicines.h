#pragma once
// The medicines and supplies issued to a patient: a list to pick one issue
// from, by drug or under one charge slip. After a pick, Chargeslip,
// IssuedQuantity and LocationID describe the issue picked.
#include "components/registry.h"

class QLabel;

class clsIssuedMedicines : public ConnectedComponent {
    Q_OBJECT
public:
    // True: the next by-drug list shows medicines; false: supplies.
    bool DrugsORCSR = true;

    // The patient's issues still held, by drug, under the caption; the code
    // of the issue picked, "" when nothing was picked.
    QString ListIssuedbyDrugs(const QString& IdNum, const QString& caption);
    // The issues under one charge slip; the name label's text heads the list.
    QString ShowList(const QString& IdNum, const QString& ChargeSlip, const QLabel* nameLabel);

    QString Chargeslip;
    double IssuedQuantity = 0;
    QString LocationID;

private:
    QString pick(const QString& IdNum, const QString& ChargeSlip, bool medicines, bool anyKind, const QString& caption);
};
