/*
 * Prices an entry window's lines again when its patient has changed rooms. takePresentRoom
 * compares the room the window holds with the present one and, when they differ, runs
 * priceLinesForRoom, moves the patient and words the notice, in that order. The grid is reached
 * only through the callbacks in Lines.
 */
#include "charges/roomprice.h"

#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "shared/modPatientRoom.h"
#include "platform/ui/msgbox.h"
#include "shared/modRates.h"

using entry::Money;

namespace roomprice {

QList<Repriced> priceLinesForRoom(const Lines& lines, const QString& now)
{
    struct Change {
        int row;
        Priced priced;
    };
    // Nothing is written until this list is complete, so a lookup that throws partway leaves the
    // lines as they were.
    QList<Change> changes;
    for (int r = 1; r < lines.rows; ++r)
        if (const std::optional<Priced> priced = lines.priceIn(r, now))
            changes << Change{r, *priced};
    QList<Repriced> repriced;
    for (const Change& c : std::as_const(changes)) {
        const Priced line = lines.current(c.row);
        const Money was = line.unitPrice.rounded(), now = c.priced.unitPrice.rounded();
        if (lines.typed(c.row)) {
            // The user's price is the charge wherever the patient lies; the
            // user reads what the room's own price is, to change it if need
            // be. Where the window refuses a typed price below the looked-up
            // one, the new room's price is that floor: a price under it is
            // priced as a new line is there.
            if (lines.floored && lines.floored(c.row) && c.priced.basePrice > was) {
                // With 900 typed, a base price of 1,000 in the new room replaces it; one of 900 or
                // less lets it stand.
                lines.setPriced(c.row, c.priced);
                repriced << Repriced{lines.description(c.row), was, now, false, true};
            } else if (now != line.basePrice) {
                // Only reported, not written: 900 typed over a looked-up 800 is listed as kept
                // when the new room's price is 850.
                repriced << Repriced{lines.description(c.row), was, now, true};
            }
            continue;
        }
        // The exact unit price is compared, so a change too small to show is still written though
        // not reported below.
        if (!(line.unitPrice == c.priced.unitPrice) || line.amount != c.priced.amount || line.basePrice != c.priced.basePrice)
            lines.setPriced(c.row, c.priced);
        if (was != now)
            repriced << Repriced{lines.description(c.row), was, now};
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
    // A room for which no class is found leaves the patient in the old class, not a blank one.
    if (const QString roomClass = Get_RoomClassification(room); !roomClass.isEmpty())
        patient.RoomClass = roomClass;
}

} // namespace

QString Repriced_Message(const QString& room, const QList<Repriced>& lines, const QString& entered)
{
    QString text = QStringLiteral("The patient is now in room ") + room.trimmed() + QStringLiteral(": ") + entered;
    if (lines.isEmpty()) {
        text += QStringLiteral(" cost the same there.");
    } else {
        text += QStringLiteral(" were priced again for it.") + vbCrLf;
        for (const Repriced& l : lines) {
            text += vbCrLf + l.description.trimmed() + QStringLiteral(": ");
            if (l.underFloor)
                text += QStringLiteral("typed ") + l.was.toString() + QStringLiteral(" is under ") + l.now.toString()
                    + QStringLiteral(" in this room: now ") + l.now.toString();
            else if (l.kept)
                text += QStringLiteral("kept its typed price ") + l.was.toString() + QStringLiteral(" (") + l.now.toString()
                    + QStringLiteral(" in this room)");
            else
                text += l.was.toString() + QStringLiteral(" is now ") + l.now.toString();
        }
    }
    return text + vbCrLf + vbCrLf + QStringLiteral("Please check them and save again.");
}

std::optional<QString> takePresentRoom(ChargePatient& patient, const Lines& lines)
{
    const QString was = patient.txtRoom;
    const QString now = Get_PresentRoom(db(), patient.txtId, patient.txtPno, was);
    // Padding is ignored on both sides: a room that differs only by blanks is no move.
    if (now.trimmed() == was.trimmed())
        return std::nullopt;
    const QList<Repriced> repriced = priceLinesForRoom(lines, now);
    // Comes after the pricing: if a lookup throws, the patient still holds the old room and the
    // next call finds the move again.
    moveTo(patient, now);
    return Repriced_Message(now, repriced, lines.entered);
}

} // namespace roomprice
