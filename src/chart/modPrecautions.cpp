/*
 * Turns an admission's or visit's precautions note into a blinking button. Check_Precautions reads
 * the note and starts or stops the blink timer, while Blink_Precautions paints one step through
 * the button's palette and advances a counter the caller owns. Reset_PrecautionsButton undoes that
 * painting once the note is gone. The failure flag is shared by all callers of the check,
 * whichever patient they ask about.
 */
#include "chart/modPrecautions.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/servernotice.h"

#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace {

// Set while the last check failed, so a lost connection is reported once
// and not every minute.
bool g_checkFailing = false;

} // namespace

QColor Precautions_BlinkColor(int Step)
{
    // The second half mirrors the first, so steps 5 and 6 match, as do 11 and 0, and the wrap
    // shows no jump.
    static const QColor colours[12] = {
        QColor(255, 255, 192),
        QColor(255, 255, 128),
        QColor(255, 255, 0),
        QColor(192, 192, 0),
        QColor(128, 128, 0),
        QColor(64, 64, 0),
        QColor(64, 64, 0),
        QColor(128, 128, 0),
        QColor(192, 192, 0),
        QColor(255, 255, 0),
        QColor(255, 255, 128),
        QColor(255, 255, 192),
    };
    return Step >= 0 && Step < 12 ? colours[Step] : QColor();
}

QString Read_Precautions(const QString& IdNum)
{
    const QString id = IdNum.trimmed();
    const QString table = isVisitNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                            : QStringLiteral("PATIENT_DATA..tbPatientHistory");
    // A table name cannot be a bound parameter, so it is put into the text from the two literals
    // above; the number is bound.
    RecordSet rs = db().open(QStringLiteral("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(table), {id});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("Precautions")).toString();
}

void Reset_PrecautionsButton(QPushButton* Button)
{
    if (!Button)
        return;
    Button->setAutoFillBackground(false);
    Button->setPalette(QPalette());
}

void Check_Precautions(const QString& IdNum, QPushButton* Button, QTimer* Blink)
{
    QString note;
    try {
        // Trimmed, so a note of nothing but blanks counts as none.
        note = Read_Precautions(IdNum).trimmed();
    } catch (const std::exception& e) {
        // A server out of reach is the main window's notice: the check runs
        // every minute whether anybody is at the chart or not.
        if (servernotice::outage(servernotice::Channel::Session, QString::fromUtf8(e.what())))
            return;
        if (!g_checkFailing)
            MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\nPlease notify the EDP department."), vbCritical,
                   QStringLiteral("Warning"));
        g_checkFailing = true;
        return;
    }
    g_checkFailing = false;
    servernotice::answered(servernotice::Channel::Session);
    if (!note.isEmpty()) {
        // Starting a running QTimer would begin its interval over.
        if (Blink && !Blink->isActive())
            Blink->start();
        return;
    }
    // The timer stops along with the reset; a later tick would paint the button again.
    if (Blink)
        Blink->stop();
    Reset_PrecautionsButton(Button);
}

void Blink_Precautions(QPushButton* Button, int& BlinkStep)
{
    // A counter outside the table would give an invalid colour, so it starts over at 0.
    if (BlinkStep < 0 || BlinkStep > 11)
        BlinkStep = 0;
    if (Button) {
        QPalette p = Button->palette();
        p.setColor(QPalette::Button, Precautions_BlinkColor(BlinkStep));
        Button->setPalette(p);
        Button->setAutoFillBackground(true);
    }
    BlinkStep = BlinkStep == 11 ? 0 : BlinkStep + 1;
}
