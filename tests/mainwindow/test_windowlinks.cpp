// The window links: after start-up's registration every member of every
// link is filled in, and a member nobody filled in fails loudly, naming
// itself, instead of answering as a window that was never opened.
#include "examrequests/modExamChart.h"
#include "mainwindow/mainlinks.h"
#include "shared/windowlinks.h"

#include <QtTest>

class TestWindowLinks : public QObject {
    Q_OBJECT

private slots:
    void everyMemberIsFilled()
    {
        examchart::link();
        const QList<const windowlinks::Member*> members = windowlinks::members();
        QStringList names, unfilled;
        for (const windowlinks::Member* m : members) {
            names << QString::fromLatin1(m->name());
            if (!m->filled())
                unfilled << names.last();
        }
        // The registry knows the links of every layer, the lists' and the
        // examination dialogs' included.
        for (const char* known : {"chart.hasPendingRequests", "chart.orderTotal", "chargeEntry.entryTotal", "patientList.search",
                                  "mainWindow.enableMenuItem", "clientRecord.showOperationRecord", "examChart.addToCart"})
            QVERIFY2(names.contains(QString::fromLatin1(known)), known);
        QCOMPARE(names.removeDuplicates(), 0);
        QVERIFY2(unfilled.isEmpty(), qPrintable(QStringLiteral("never filled in: ") + unfilled.join(QStringLiteral(", "))));
    }

    void registeringAgainChangesNothing()
    {
        const int before = int(windowlinks::members().size());
        Register_WindowLinks();
        QCOMPARE(int(windowlinks::members().size()), before);
        QVERIFY(!chartLink().isLoaded());
    }

    void anUnfilledMemberThrowsNamingItself()
    {
        LinkFn<bool()> member{"test.unfilled"};
        QVERIFY(windowlinks::members().contains(&member));
        QVERIFY(!member.filled());
        try {
            (void)member();
            QFAIL("an unfilled member answered");
        } catch (const windowlinks::Unfilled& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("test.unfilled")), e.what());
        }
        member = [] { return true; };
        QVERIFY(member());
    }

    void aMemberLeavesTheRegistryWithItsLink()
    {
        const windowlinks::Member* gone = nullptr;
        {
            LinkFn<void()> member{"test.gone"};
            gone = &member;
        }
        QVERIFY(!windowlinks::members().contains(gone));
    }
};

QTEST_MAIN(TestWindowLinks)
#include "test_windowlinks.moc"
