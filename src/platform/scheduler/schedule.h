#pragma once
// Schedule: the day-scheduler board. Rooms are columns, time slots of one day
// are rows, and each entry is a block in its room's column from its start
// for its length. Entries come only from the program: the board offers no
// editing of its own.
//
// Callers drive the board by member number through Invoke(), as the screens
// were designed to; the typed members below do the work:
//
//     QVariantList args{QString(), date, room, start, 90, text, category, 0};
//     board->Invoke(Schedule::EntriesAdd, args);
//     int n = board->Invoke(Schedule::EntriesCount).toInt();
//
// A property member (StartTime, DayLength, ...) reads with no values and
// sets with one. Click(number, code, extra) reports a mouse press: code 1 the
// left button, 2 the right; number is the time slot under the pointer
// (0 the first, -1 the header) and extra the room column (-1 the time column).
#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

struct ScheduleEntry {
    QString key;
    QDate date;
    QString room;
    QDateTime start;
    int length = 0; // minutes
    QString text;
    QString category;
};
Q_DECLARE_METATYPE(ScheduleEntry)

class Schedule : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The member numbers.
    enum Member {
        StartTime = 1, // date/time: time of day of the first slot
        DayLength = 2, // whole hours shown (1 to 24)
        ScheduleIncrement = 3, // minutes per slot
        ColumnFit = 4, // Boolean: stretch the rooms to the board's width
        RoomsClear = 10, // nothing
        RoomsAdd = 11, // room name, a second value (ignored)
        RoomsCount = 12, // -> whole number
        EntriesClear = 20, // a value (ignored)
        EntriesAdd = 21, // key, date, room, start, length, text, category, a value (ignored)
        EntriesCount = 22, // -> whole number
        CurrentEntry = 30, // -> ScheduleEntry of the last click (empty text when none was hit)
        EmptySlot = 31, // a slot number, by reference; the board takes no action on it
        Move = 40, // left, top, width, height in twips (a missing value keeps its own)
        Height = 41, // twips
    };

    explicit Schedule(QWidget* parent = nullptr);

    // Runs a member with its values; values passed by reference are written
    // back into args. An unknown member number throws std::invalid_argument.
    QVariant Invoke(int member, QVariantList& args);
    QVariant Invoke(int member);
    QVariant Invoke(int member, const QVariant& value);

    // --- typed members ---------------------------------------------------
    QTime startTime() const { return m_startTime; }
    void setStartTime(const QTime& t);
    int dayLength() const { return m_dayLength; }
    void setDayLength(int hours);
    int scheduleIncrement() const { return m_increment; }
    void setScheduleIncrement(int minutes);
    bool columnFit() const { return m_columnFit; }
    void setColumnFit(bool on);

    void clearRooms();
    void addRoom(const QString& name);
    int roomCount() const { return int(m_rooms.size()); }
    QStringList rooms() const { return m_rooms; }

    void clearEntries();
    void addEntry(const ScheduleEntry& e);
    int entryCount() const { return int(m_entries.size()); }
    QList<ScheduleEntry> entries() const { return m_entries; }
    ScheduleEntry currentEntry() const { return m_current; }

    // Slots shown: day length in minutes / increment.
    int slotCount() const;
    // Where things are drawn, in viewport pixels at the current scroll
    // position: an entry's block (null when its room is not on the board
    // or it starts outside the day), a slot's cell.
    QRect entryRect(int index) const;
    QRect cellRect(int slot, int room) const;

    // Reports a click at a viewport point, as a mouse press does.
    void clickAt(const QPoint& p, int code = 1);

    // Look: the colours and fonts the board was designed with.
    QColor backColor{0xFF, 0xFF, 0xE0}; // light yellow
    QColor timeForeColor{0x00, 0x00, 0xFF}; // blue
    QColor dayRoomBackColor{0x00, 0x00, 0xFF};
    QColor dayRoomForeColor{Qt::white};
    QFont entryFont{QStringLiteral("Courier New"), 8};
    QFont timeFont{QStringLiteral("Arial"), 12, QFont::Bold};
    QFont dayRoomFont{QStringLiteral("Arial"), 10, QFont::Bold};
    int rowHeight = 23; // pixels
    int columnWidth = 160; // pixels when the columns do not fit the width

    static QColor categoryColor(const QString& category);

signals:
    void Click(int number, int code, int extra);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int headerHeight() const { return rowHeight + 4; }
    int timeWidth() const { return 100; }
    int roomWidth() const;
    int minutesFromStart(const QDateTime& t) const;
    void relayout();

    QTime m_startTime{7, 0};
    int m_dayLength = 12;
    int m_increment = 30;
    bool m_columnFit = false;
    QStringList m_rooms;
    QList<ScheduleEntry> m_entries;
    ScheduleEntry m_current;
};
