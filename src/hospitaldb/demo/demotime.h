#pragma once
// Times of the demo hospital's day. What the demo shows as done "today" is
// dated today whatever the hour it is made at: at 00:40 a time "ten hours
// ago" is yesterday, and a user who makes the demo early in the morning
// still expects today's operations.
#include <QDateTime>
#include <QTime>

namespace hospitaldb::demotime {

// Today at `at`; when that is still ahead of `now`, a moment between
// midnight and now (later `at` stay later), so nothing done today lies in
// the future.
inline QDateTime todayAt(const QDateTime& now, QTime at)
{
    const QDateTime wanted(now.date(), at);
    if (wanted <= now)
        return wanted;
    const qint64 elapsed = now.time().msecsSinceStartOfDay();
    const qint64 share = elapsed * at.msecsSinceStartOfDay() / (24LL * 3600 * 1000);
    return now.date().startOfDay().addMSecs(share);
}

// Whole years from `born` to `day`.
inline int ageOn(QDate born, QDate day)
{
    int age = day.year() - born.year();
    if (born.addYears(age) > day)
        --age;
    return age;
}

} // namespace hospitaldb::demotime
