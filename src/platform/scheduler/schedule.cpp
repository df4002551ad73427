/*
 * Draws a one-day board of room columns and time rows, and turns mouse presses into slot and room
 * numbers. Invoke unpacks loosely typed values and hands them to the typed setters, which store
 * them and then either rerun relayout, when the size of the content may change, or just repaint.
 * Painting and hit testing share entryRect, so a press is tested against the same rectangle that
 * was painted. Drawing subtracts the scroll bar values from content positions, and clickAt adds
 * them back.
 */
#include "platform/scheduler/schedule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <stdexcept>

namespace {
// The ratio for 96 dots per inch: 1440 twips / 96 = 15.
constexpr int twipsPerPixel = 15;

int valueOr(const QVariantList& args, int i, int fallback)
{
    return i < args.size() && args.at(i).isValid() && !args.at(i).isNull() ? args.at(i).toInt() : fallback;
}
} // namespace

Schedule::Schedule(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, backColor);
    viewport()->setPalette(p);
    relayout();
}

QVariant Schedule::Invoke(int member)
{
    QVariantList none;
    return Invoke(member, none);
}

QVariant Schedule::Invoke(int member, const QVariant& value)
{
    QVariantList one{value};
    return Invoke(member, one);
}

QVariant Schedule::Invoke(int member, QVariantList& args)
{
    // Past the end this gives an invalid QVariant, which converts to an empty string, 0 or false,
    // so a short list is accepted.
    auto at = [&args](int i) { return i < args.size() ? args.at(i) : QVariant(); };
    switch (member) {
    case StartTime:
        if (!args.isEmpty()) {
            const QVariant v = at(0);
            setStartTime(v.typeId() == QMetaType::QTime ? v.toTime() : v.toDateTime().time());
        }
        // The date part is 30 December 1899, day zero of automation dates, so the value reads as a
        // time without a day.
        return QDateTime(QDate(1899, 12, 30), m_startTime);
    case DayLength:
        if (!args.isEmpty())
            setDayLength(at(0).toInt());
        return m_dayLength;
    case ScheduleIncrement:
        if (!args.isEmpty())
            setScheduleIncrement(at(0).toInt());
        return m_increment;
    case ColumnFit:
        if (!args.isEmpty())
            setColumnFit(at(0).toBool());
        return m_columnFit;
    case RoomsClear:
        clearRooms();
        return {};
    case RoomsAdd:
        addRoom(at(0).toString());
        return {};
    case RoomsCount:
        return roomCount();
    case EntriesClear:
        clearEntries();
        return {};
    case EntriesAdd: {
        ScheduleEntry e;
        e.key = at(0).toString();
        e.date = at(1).toDate();
        e.room = at(2).toString();
        e.start = at(3).toDateTime();
        e.length = at(4).toInt();
        e.text = at(5).toString();
        e.category = at(6).toString();
        addEntry(e);
        return {};
    }
    case EntriesCount:
        return entryCount();
    case CurrentEntry:
        return QVariant::fromValue(m_current);
    case EmptySlot:
        return {};
    case Move:
        // Division drops the remainder, so 1510 twips gives 100 pixels. The current geometry is
        // scaled up first and comes through unchanged when a value is left out.
        setGeometry(valueOr(args, 0, x() * twipsPerPixel) / twipsPerPixel, valueOr(args, 1, y() * twipsPerPixel) / twipsPerPixel,
                    qMax(0, valueOr(args, 2, width() * twipsPerPixel) / twipsPerPixel),
                    qMax(0, valueOr(args, 3, height() * twipsPerPixel) / twipsPerPixel));
        return {};
    case Height:
        if (!args.isEmpty())
            resize(width(), qMax(0, at(0).toInt() / twipsPerPixel));
        return height() * twipsPerPixel;
    default:
        throw std::invalid_argument("Schedule: no member number " + std::to_string(member));
    }
}

// Seconds are dropped and an invalid time becomes midnight. The number of slots does not depend on
// the start, so a repaint is enough.
void Schedule::setStartTime(const QTime& t)
{
    m_startTime = t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0);
    viewport()->update();
}

void Schedule::setDayLength(int hours)
{
    m_dayLength = qBound(1, hours, 24);
    relayout();
}

void Schedule::setScheduleIncrement(int minutes)
{
    // At least 1, because slotCount and entryRect divide by it.
    m_increment = qBound(1, minutes, 60);
    relayout();
}

void Schedule::setColumnFit(bool on)
{
    m_columnFit = on;
    relayout();
}

void Schedule::clearRooms()
{
    m_rooms.clear();
    relayout();
}

// Duplicate names are accepted, but entryRect looks up the first match, so entries of a repeated
// room appear in its first column.
void Schedule::addRoom(const QString& name)
{
    m_rooms.append(name);
    relayout();
}

void Schedule::clearEntries()
{
    m_entries.clear();
    m_current = ScheduleEntry();
    viewport()->update();
}

void Schedule::addEntry(const ScheduleEntry& e)
{
    m_entries.append(e);
    viewport()->update();
}

// Rounds up so that the end of the day still has a slot: 12 hours in steps of 50 minutes is 720 /
// 50 = 14.4, giving 15 slots.
int Schedule::slotCount() const
{
    return qMax(1, (m_dayLength * 60 + m_increment - 1) / m_increment);
}

// Fitted columns share the width to the right of the times: 900 - 100 = 800 pixels for 3 rooms
// gives 266 each. They stop shrinking at 40 pixels, and the board then scrolls sideways.
int Schedule::roomWidth() const
{
    if (m_columnFit && !m_rooms.isEmpty())
        return qMax(40, (viewport()->width() - timeWidth()) / int(m_rooms.size()));
    return columnWidth;
}

// Compares times of day and ignores the date of t. The result is negative before the first slot.
int Schedule::minutesFromStart(const QDateTime& t) const
{
    return (t.time().msecsSinceStartOfDay() - m_startTime.msecsSinceStartOfDay()) / 60000;
}

// Has to run after a change to the rooms, day length, increment or viewport size. When the content
// shrinks, setRange also pulls the scroll position back into range.
void Schedule::relayout()
{
    const int contentWidth = timeWidth() + roomWidth() * int(m_rooms.size());
    const int contentHeight = headerHeight() + rowHeight * slotCount();
    horizontalScrollBar()->setRange(0, qMax(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void Schedule::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

QRect Schedule::cellRect(int slot, int room) const
{
    const int x = timeWidth() + room * roomWidth() - horizontalScrollBar()->value();
    const int y = headerHeight() + slot * rowHeight - verticalScrollBar()->value();
    return QRect(x, y, roomWidth(), rowHeight);
}

QRect Schedule::entryRect(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    const ScheduleEntry& e = m_entries.at(index);
    const int room = int(m_rooms.indexOf(e.room));
    const int from = minutesFromStart(e.start);
    const int dayMinutes = slotCount() * m_increment;
    // An entry that begins before the first slot but reaches into the day is kept and cut off at
    // the top. A length of 0 or less counts as one minute.
    if (room < 0 || !e.start.isValid() || from >= dayMinutes || from + qMax(e.length, 1) <= 0)
        return {};
    // With 30-minute slots of 23 pixels, an entry 75 minutes after the start and 90 minutes long
    // runs from 75 * 23 / 30 = 57 to 165 * 23 / 30 = 126, a height of 69.
    const int top = qMax(0, from) * rowHeight / m_increment;
    const int bottom = qMin(dayMinutes, from + qMax(e.length, 1)) * rowHeight / m_increment;
    const QRect column = cellRect(0, room);
    return QRect(column.left() + 2, column.top() + top, column.width() - 4, qMax(4, bottom - top));
}

QColor Schedule::categoryColor(const QString& category)
{
    static const QColor palette[] = {QColor(0xB3, 0xD9, 0xFF), QColor(0xC8, 0xF0, 0xC8), QColor(0xFF, 0xD9, 0xB3),
                                     QColor(0xE6, 0xCC, 0xFF), QColor(0xFF, 0xC8, 0xD2), QColor(0xD9, 0xD9, 0xD9)};
    if (category.trimmed().isEmpty())
        return palette[5];
    // Names that differ in case or outer spaces share a colour. The remainder is 0 to 4, which
    // leaves the grey at 5 to entries without a category.
    return palette[qHash(category.trimmed().toUpper()) % 5];
}

void Schedule::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const int nSlots = slotCount();
    const int w = roomWidth();

    // Slots and their times.
    p.setFont(timeFont);
    for (int s = 0; s < nSlots; ++s) {
        const int y = headerHeight() + s * rowHeight - dy;
        if (y + rowHeight < headerHeight() || y > viewport()->height())
            continue;
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(timeWidth(), y, timeWidth() + w * int(m_rooms.size()) - dx, y);
        const int minutes = s * m_increment;
        // Hours are counted from the start time, not the clock: 15-minute slots from 7:30 are
        // labelled 7:30, 8:30 and so on.
        if (minutes % 60 == 0 || m_increment >= 30 || s == 0) {
            p.setPen(timeForeColor);
            p.drawText(QRect(0, y, timeWidth() - 4, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                       m_startTime.addSecs(minutes * 60).toString(QStringLiteral("h:mm AP")));
        }
    }
    p.setPen(QColor(0x90, 0x90, 0x90));
    for (int r = 0; r <= m_rooms.size(); ++r)
        p.drawLine(timeWidth() + r * w - dx, headerHeight(), timeWidth() + r * w - dx, headerHeight() + nSlots * rowHeight - dy);

    // Entries.
    p.setClipRect(QRect(timeWidth(), headerHeight(), viewport()->width(), viewport()->height()));
    p.setFont(entryFont);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRect r = entryRect(i);
        if (r.isNull())
            continue;
        p.fillRect(r, categoryColor(m_entries.at(i).category));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_entries.at(i).text);
    }
    p.setClipping(false);

    // Room header.
    p.fillRect(QRect(0, 0, viewport()->width(), headerHeight()), dayRoomBackColor);
    p.setFont(dayRoomFont);
    p.setPen(dayRoomForeColor);
    for (int r = 0; r < m_rooms.size(); ++r)
        p.drawText(QRect(timeWidth() + r * w - dx, 0, w, headerHeight()), Qt::AlignCenter, m_rooms.at(r).trimmed());
}

// With the default sizes and no scrolling, the point (300, 80) gives room (300 - 100) / 160 = 1
// and slot (80 - 27) / 23 = 2. A point past the last room or slot gives -1 for it, as the time
// column and header do.
void Schedule::clickAt(const QPoint& pos, int code)
{
    int slot = -1;
    if (pos.y() >= headerHeight())
        slot = (pos.y() - headerHeight() + verticalScrollBar()->value()) / rowHeight;
    int room = -1;
    if (pos.x() >= timeWidth() && roomWidth() > 0)
        room = (pos.x() - timeWidth() + horizontalScrollBar()->value()) / roomWidth();
    if (room >= m_rooms.size())
        room = -1;
    if (slot >= slotCount())
        slot = -1;

    // Reset first so that a press on an empty place does not keep an earlier entry, and settled
    // before Click is emitted so that handlers can read it.
    m_current = ScheduleEntry();
    // The entry drawn last lies on top.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (entryRect(i).contains(pos) && pos.y() >= headerHeight()) {
            m_current = m_entries.at(i);
            break;
        }
    }
    emit Click(slot, code, room);
}

void Schedule::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        clickAt(e->position().toPoint(), 1);
    else if (e->button() == Qt::RightButton)
        clickAt(e->position().toPoint(), 2);
}
