#include "charges/roomprice.h"

#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "shared/modPatientRoom.h"
#include "platform/ui/msgbox.h"
#include "shared/modRates.h"

using entry::Money;

namespace roomprice {

namespace {

// The amount times now / was, to the cent, half away from zero.
Money scaled(Money amount, Money was, Money now)
{
    const __int128 n = __int128(amount.cents()) * now.cents();
    const __int128 d = was.cents();
    const __int128 q = n / d, r = n % d;
    const bool up = 2 * (r < 0 ? -r : r) >= (d < 0 ? -d : d);
    const bool negative = (n < 0) != (d < 0);
    return Money::fromCents(qint64(up ? (negative ? q - 1 : q + 1) : q));
}

} // namespace

LineMoney priceForRoom(const LineMoney& line, Money was, Money now, entry::Decimal quantity)
{
    if (was.isZero())
        return {now, now, now.times(quantity) + line.addOn, line.addOn};
    return {scaled(line.unitPrice, was, now), scaled(line.basePrice, was, now), scaled(line.amount - line.addOn, was, now) + line.addOn,
            line.addOn};
}

QList<Repriced> priceLinesForRoom(const Lines& lines, const QString& was, const QString& now)
{
    struct Change {
        int row;
        Money was, now;
    };
    QList<Change> changes;
    for (int r = 1; r < lines.rows; ++r) {
        const std::optional<Money> before = lines.roomPrice(r, was);
        if (!before)
            continue;
        const std::optional<Money> after = lines.roomPrice(r, now);
        if (after && *after != *before)
            changes << Change{r, *before, *after};
    }
    QList<Repriced> repriced;
    for (const Change& c : std::as_const(changes)) {
        const LineMoney line = lines.money(c.row);
        const LineMoney priced = priceForRoom(line, c.was, c.now, lines.quantity(c.row));
        lines.setMoney(c.row, priced);
        repriced << Repriced{lines.description(c.row), line.unitPrice, priced.unitPrice};
    }
    return repriced;
}

namespace {

void moveTo(ChargePatient& patient, const QString& room)
{
    patient.txtRoom = room;
    if (!patient.AdmissionRoom.isEmpty())
        patient.AdmissionRoom = room;
    if (patient.RoomClass.isEmpty())
        return;
    if (const QString roomClass = Get_RoomClassification(room); !roomClass.isEmpty())
        patient.RoomClass = roomClass;
}

} // namespace

QString Repriced_Message(const QString& room, const QList<Repriced>& lines)
{
    QString text = QStringLiteral("The patient is now in room ") + room.trimmed();
    if (lines.isEmpty()) {
        text += QStringLiteral(": the charges entered cost the same there.");
    } else {
        text += QStringLiteral(": the charges entered were priced again for it.") + vbCrLf;
        for (const Repriced& l : lines)
            text += vbCrLf + l.description.trimmed() + QStringLiteral(": ") + l.was.toString() + QStringLiteral(" is now ") + l.now.toString();
    }
    return text + vbCrLf + vbCrLf + QStringLiteral("Please check them and save again.");
}

std::optional<QString> takePresentRoom(ChargePatient& patient, const Lines& lines)
{
    const QString was = patient.txtRoom;
    const QString now = Get_PresentRoom(db(), patient.txtId, patient.txtPno, was);
    if (now.trimmed() == was.trimmed())
        return std::nullopt;
    const QList<Repriced> repriced = priceLinesForRoom(lines, was, now);
    moveTo(patient, now);
    return Repriced_Message(now, repriced);
}

} // namespace roomprice
