// Every window of the program on a 1366x768 screen: opened the way the
// program opens it, each page of each of its tabs chosen in turn, and every
// visible control checked to lie where a user can reach it: on the screen
// (inside the main window's work area for the windows that live there),
// not cut off by the box it sits in, or else inside a scroll area.
//
// The windows come from the registry of window classes, so a window added
// later is checked without touching this file.
#include "support/listpick.h"
#include "support/workstationscreen.h"
#include "mainwindow_fixture.h"

#include "chart/frmFinal.h"
#include "operationrecord/ORRecordForm.h"
#include "clientrecords/frmChart_XQ.h"
#include "chart/modPatientHeader.h"
#include "mainwindow/frmSearch.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/hospitaldb.h"
#include "mainwindow/commands.h"
#include "platform/ui/fit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/clientprofile.h"
#include "shared/frmSearcher.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include <QPointer>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The hospitals whose windows differ from the demo hospital's.
const char* const kClients[] = {"TAVO", "HOJ", "PIMTA", "TOQ", "WEGLO", "XQ", "JORVA", "DRESK", "MURG"};
const QString kClientSetting = QStringLiteral("client:");

// Something a user clicks or types into.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QSlider*>(w);
}

// The parts of a compound control (a spin box's text, a grid's header, a
// calendar's buttons, a tab bar's arrows) go with the control.
bool isPartOfControl(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QComboBox*>(p) || qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QScrollBar*>(p) || qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return true;
    return false;
}

// The viewport of a scroll area whose content scrolls (not a grid's or a
// text box's own viewport).
QScrollArea* scrollAreaOfViewport(const QWidget* w)
{
    auto* area = qobject_cast<QScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

QString describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            name = QLatin1Char('"') + b->text() + QLatin1Char('"');
        else
            name = QStringLiteral("(unnamed)");
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// Why `control` cannot be reached in `room` (coordinates of `top`'s
// parent, or of the screen for a window), or "" when it can.
QString unreachable(const QWidget* control, const QWidget* top, const QRect& room)
{
    QRect r = control->geometry();
    const QWidget* w = control;
    while (w != top) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return QStringLiteral("is outside the window");
        if (QScrollArea* area = scrollAreaOfViewport(parent)) {
            // Anywhere in the scrolled page is reachable; the area itself must be.
            r = area->geometry();
            w = area;
            continue;
        }
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(r))
            return QStringLiteral("at (%1,%2 %3x%4) is cut off by %5 of %6x%7")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(describe(parent))
                .arg(parent->width())
                .arg(parent->height());
        r.translate(parent->geometry().topLeft());
        w = parent;
    }
    // r is now in the coordinates of top's parent (the screen for a window).
    const QRect outer = top->isWindow() ? top->frameGeometry() : top->geometry();
    if (!room.adjusted(-1, -1, 1, 1).contains(outer))
        return QStringLiteral("lies in a window of %1x%2 at (%3,%4) that does not fit the room of %5x%6")
            .arg(outer.width())
            .arg(outer.height())
            .arg(outer.x())
            .arg(outer.y())
            .arg(room.width())
            .arg(room.height());
    return QString();
}

// The part of `w` that shows, in the coordinates of its top-level window:
// its rectangle clipped by every box it sits in.
QRect shownRect(const QWidget* w)
{
    QRect r = w->rect();
    const QWidget* c = w;
    while (!c->isWindow()) {
        r.translate(c->pos());
        c = c->parentWidget();
        r &= c->rect();
    }
    return r;
}

// Labels that lie over another control or label (not their own box): a
// floating label strikes through what is under it.
QStringList overlappingLabels(QWidget* top)
{
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisible() && !isPartOfControl(w, top) && (isControl(w) || qobject_cast<QLabel*>(w)))
            shown << w;
    // Windows inside the main window may overlap one another, as the user
    // places them; a label may cover nothing of its own window, nor may the
    // main window's own labels cover a window inside it.
    auto subWindowOf = [](QWidget* w) -> QWidget* {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p))
                return p;
        return nullptr;
    };
    for (QWidget* w : std::as_const(shown)) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().trimmed().isEmpty())
            continue;
        const QRect a = shownRect(label);
        for (QWidget* other : std::as_const(shown)) {
            if (other == label || other->isAncestorOf(label) || label->isAncestorOf(other))
                continue;
            QWidget* mine = subWindowOf(label);
            QWidget* theirs = subWindowOf(other);
            if (mine && theirs && mine != theirs)
                continue;
            const QRect both = a & shownRect(other);
            if (both.width() > 2 && both.height() > 2)
                out << QStringLiteral("label \"%1\" (%2) lies over %3").arg(label->text(), label->objectName(), describe(other));
        }
    }
    return out;
}

// What of a box's, a label's, a grid column's or a button's text does not
// show ("" when all of it does).
QString cutText(const QWidget* w)
{
    auto quote = [](const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    if (auto* box = qobject_cast<const QLineEdit*>(w)) {
        if (box->echoMode() != QLineEdit::Normal || box->displayText().isEmpty())
            return {};
        QStyleOptionFrame opt;
        opt.initFrom(box);
        opt.rect = box->rect();
        opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
        const QMargins m = box->textMargins();
        // QLineEdit keeps two pixels either side of its text.
        const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left()
            - m.right() - 4;
        const int need = box->fontMetrics().horizontalAdvance(box->displayText());
        if (need > room)
            return QStringLiteral("shows %1 of the %2 pixels of %3").arg(room).arg(need).arg(quote(box->displayText()));
        return {};
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || label->wordWrap() || Qt::mightBeRichText(text)
            || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        QString plain = text;
        plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int need = 0;
        for (const QString& line : plain.split(QLatin1Char('\n')))
            need = qMax(need, label->fontMetrics().horizontalAdvance(line));
        if (need > room + 1)
            return QStringLiteral("shows %1 of the %2 pixels of %3").arg(room).arg(need).arg(quote(plain));
        return {};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().trimmed().isEmpty())
            return {};
        if (!qobject_cast<const QPushButton*>(w) && !qobject_cast<const QCheckBox*>(w)
            && !qobject_cast<const QRadioButton*>(w) && !qobject_cast<const QToolButton*>(w))
            return {};
        // A push button's caption and its margins (its style's smallest
        // width for a captioned button is not the caption's need).
        QString caption = button->text();
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.rect = button->rect();
        const int margins = button->width() - button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
        if (auto* wrapping = dynamic_cast<const WrappingButton*>(w)) {
            const int need = wrapping->heightForCaption(wrapping->width());
            if (wrapping->height() + 1 < need)
                return QStringLiteral("is %1 pixels high for its caption %2 of %3").arg(wrapping->height()).arg(quote(caption)).arg(need);
            return {};
        }
        if (!qobject_cast<const QPushButton*>(w) && button->hasHeightForWidth()) {
            // A caption that wraps needs its lines' height at the width it has.
            const int need = button->heightForWidth(button->width());
            if (button->height() + 1 < need)
                return QStringLiteral("is %1 pixels high for its caption %2 of %3").arg(button->height()).arg(quote(caption)).arg(need);
            return {};
        }
        const int need = qobject_cast<const QPushButton*>(w) ? button->fontMetrics().horizontalAdvance(caption) + margins
                                                             : button->sizeHint().width();
        if (button->width() + 1 < need)
            return QStringLiteral("is %1 pixels wide for its caption %2 of %3").arg(button->width()).arg(quote(button->text())).arg(need);
        return {};
    }
    return {};
}

// The columns of a grid narrower than their header or their widest cell
// (up to the width a grid lets a column grow to for its cells).
QStringList cutColumns(const FlexGrid* grid)
{
    QStringList out;
    const QFontMetrics fm = grid->fontMetrics();
    // The item delegate's margins either side of a cell's text, and the grid line.
    const int pad = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const int rows = qMin(grid->Rows(), 400);
    for (int c = 0; c < grid->Cols(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int width = grid->columnWidth(c);
        const QString header = grid->FixedRows() > 0 ? grid->TextMatrix(0, c) : QString();
        if (grid->horizontalHeader()->isVisible() && !header.trimmed().isEmpty()
            && width < grid->horizontalHeader()->sectionSizeHint(c) - 1) {
            out << QStringLiteral("column %1 \"%2\" is %3 pixels for its header of %4")
                       .arg(c)
                       .arg(header)
                       .arg(width)
                       .arg(grid->horizontalHeader()->sectionSizeHint(c));
            continue;
        }
        for (int r = grid->FixedRows(); r < rows; ++r) {
            const QString text = grid->TextMatrix(r, c);
            const int need = qMin(fm.horizontalAdvance(text), grid->widestFit());
            if (need > width - pad) {
                out << QStringLiteral("column %1 \"%2\" cuts \"%3\" (%4 pixels for %5)").arg(c).arg(header, text).arg(width).arg(need + pad);
                break;
            }
        }
    }
    return out;
}

// Makes `w` visible by choosing the tab pages it lies on.
void bringForward(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(p);
        }
    }
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The frame a window shows in (its own, or its frame inside the main
// window) and the room it has there (the screen, or the work area).
QPair<QWidget*, QRect> placement(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return {sub, QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size())};
    return {window, QGuiApplication::primaryScreen()->availableGeometry()};
}

// Every fault of `window` as it shows now, its tab pages chosen in turn:
// `top` is the window or its frame inside the main window, `room` the
// screen or the main window's work area it has.
QStringList offenders(QWidget* window, QWidget* top, const QRect& room)
{
    QStringList failures;
    // Opened at its natural size: not smaller than its layout asks while
    // the room has space for it.
    {
        const QSize hint = naturalSize(window) + (top->sizeHint() - window->sizeHint()).expandedTo(QSize(0, 0));
        const QRect outer = top->isWindow() ? top->frameGeometry() : top->geometry();
        const QSize frame = outer.size() - top->size();
        // A window whose content is larger than the room fills it and
        // scrolls; that is the reach check's business below.
        const QSize space = room.size() - frame;
        const bool narrow = hint.width() <= space.width() && top->width() + 1 < hint.width();
        const bool low = hint.height() <= space.height() && top->height() + 1 < hint.height();
        if (!top->isMaximized() && (narrow || low))
            failures << QStringLiteral("opens at %1x%2, smaller than its size hint %3x%4 in a room of %5x%6")
                            .arg(top->width())
                            .arg(top->height())
                            .arg(hint.width())
                            .arg(hint.height())
                            .arg(room.width())
                            .arg(room.height());
    }
    auto check = [&] {
        settle();
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!c->isVisible() || (isPartOfControl(c, window) && !qobject_cast<QAbstractButton*>(c)))
                continue;
            if (qobject_cast<QTabBar*>(c->parentWidget()) || qobject_cast<QScrollBar*>(c->parentWidget()))
                continue;
            QString why;
            if (auto* grid = qobject_cast<FlexGrid*>(c)) {
                const QStringList cols = cutColumns(grid);
                why = cols.join(QStringLiteral("; "));
            } else if (qobject_cast<QLineEdit*>(c) && qobject_cast<QAbstractSpinBox*>(c->parentWidget())) {
                continue;
            } else {
                why = cutText(c);
            }
            if (!why.isEmpty()) {
                const QString line = describe(c) + QLatin1Char(' ') + why;
                if (!failures.contains(line))
                    failures << line;
            }
        }
        // A page scrolls down where it is taller than the screen, never
        // sideways: a user does not look for controls right of the window.
        for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
            const QWidget* page = area->widget();
            // A page of a fixed size is a document (a report's page at the
            // zoom the user picks): it scrolls as documents do.
            if (!area->isVisible() || !page || !area->widgetResizable())
                continue;
            const int need = page->minimumSizeHint().expandedTo(page->minimumSize()).width();
            const QString line = QStringLiteral("%1 scrolls sideways: its page needs %2 pixels of %3")
                                     .arg(describe(area))
                                     .arg(need)
                                     .arg(area->viewport()->width());
            if (need > area->viewport()->width() + 1 && !failures.contains(line))
                failures << line;
        }
        // No toolbar button waits behind the overflow arrow.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbarext_button")); more && more->isVisible())
                failures << describe(bar) + QStringLiteral(" hides buttons behind its overflow arrow");
        const auto children = window->findChildren<QWidget*>();
        for (QWidget* c : children) {
            if (!c->isVisible() || !isControl(c) || isPartOfControl(c, window))
                continue;
            const QString why = unreachable(c, top, room);
            if (!why.isEmpty()) {
                const QString line = describe(c) + QLatin1Char(' ') + why;
                if (!failures.contains(line))
                    failures << line;
            }
        }
        // Over the whole screen the window shares: the main window's own
        // labels must not cover the windows inside it either.
        for (const QString& line : overlappingLabels(window->window()))
            if (!failures.contains(line))
                failures << line;
    };
    check();
    // Every page of every tab, in turn.
    const auto tabWidgets = window->findChildren<QTabWidget*>();
    for (QTabWidget* tabs : tabWidgets) {
        bringForward(tabs);
        const QSignalBlocker quiet(tabs);
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            check();
        }
        tabs->setCurrentIndex(was);
    }

    return failures;
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowFits_data();
    void everyWindowFits();
    void checkFindsWhatIsOutOfReach();
    void chartHeaderShowsEveryAccountName();
    void everyOpenerFits_data();
    void everyOpenerFits();

private:
    // Opens the window of `f` as the program would, with what it needs.
    void open(Form& f);
    // The program as a user starts it, logged in with every right, with
    // `setting` on; a workstation kept from the row before is reused with
    // its windows closed (all but the main window and the patient list).
    scenario::Workstation& workstation(const QString& setting);
    // Turns a row's department switch or hospital on, or back off.
    void setSetting(const QString& setting, bool on);

    MainWindowFixture fx;
    std::unique_ptr<MessageScript> m_script;
    std::unique_ptr<clsPatientSearch> m_search;
    QString m_idNum;
    QString m_hospNum;
    std::unique_ptr<scenario::Workstation> m_ws;
    QString m_wsSetting;
    QString m_client;
};

void TestScreenFit::initTestCase()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->geometry().size(), QSize(kScreenWidth, kScreenHeight));

    fx.setUp();
    hospitaldb::loadDemoData(testdb::owner());
    testdb::makeTodayOrdinary();
    // Whatever the windows say while they open is not what this test is
    // about; a refused window shows up as one that did not open.
    m_script = std::make_unique<MessageScript>();
    m_script->setFailureHandler([](const QString&) {});
    m_script->allowAny(vbOK);

    mdiORMenu& main = fx.start();
    QVERIFY(main.isLoaded());
    main.window()->showMaximized();
    settle();

    const RecordSet rs = db().open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient"
                                                  " WHERE DcrDate IS NULL ORDER BY IdNum"));
    QVERIFY(!rs.Eof());
    m_idNum = rs.Fields(QStringLiteral("IdNum")).toString();
    m_hospNum = rs.Fields(QStringLiteral("HospNum")).toString();
    m_client = db().scalar(QStringLiteral("SELECT clientname FROM PATIENT_DATA..tbHospitalInfo")).toString();
    m_search = std::make_unique<clsPatientSearch>();
    QString server;
    m_search->InitConnection(db(), server);
    gPatientSearch = m_search.get();
    QVERIFY(listpick::admission(m_hospNum, m_idNum));
}

void TestScreenFit::cleanupTestCase()
{
    m_ws.reset();
    setSetting(m_wsSetting, false);
    gPatientSearch = nullptr;
    fx.tearDown();
    m_script.reset();
}

void TestScreenFit::everyWindowFits_data()
{
    QTest::addColumn<int>("index");
    const QList<Forms::Type> types = Forms::types();
    QVERIFY(!types.isEmpty());
    for (int i = 0; i < types.size(); ++i)
        QTest::newRow(qPrintable(types.at(i).name)) << i;
}

void TestScreenFit::open(Form& f)
{
    if (auto* chart = qobject_cast<frmFinal*>(&f)) {
        chart->Load();
        chart->Timer1->stop();
        chart->SetPatientNumbers(m_hospNum, m_idNum);
        chart->Show();
        chart->Timer1_Timer();
        return;
    }
    // An operation record opens on its patient, as the operations index
    // opens it.
    if (auto* record = dynamic_cast<ORRecordForm*>(&f)) {
        record->HospNum = m_hospNum;
        record->IdNum = m_idNum;
    }
    if (auto* xq = dynamic_cast<frmChart_XQ*>(&f)) {
        xq->HospNum = m_hospNum;
        xq->IdNum = m_idNum;
    }
    if (auto* picker = dynamic_cast<frmSearcher*>(&f)) {
        // A picker opens on a list to pick from.
        picker->SearchCaption = QStringLiteral("Hospitals");
        picker->Query = QStringLiteral("SELECT HospitalName, HospitalID FROM BUILD_FILE..tbcoHospital"
                                       " WHERE HospitalName LIKE ## || '%' ORDER BY HospitalName");
    }
    f.Show(vbModeless);
}

void TestScreenFit::everyWindowFits()
{
    QFETCH(int, index);
    const Forms::Type type = Forms::types().at(index);
    Form& f = type.instance();
    const bool wasLoaded = f.isLoaded();
    if (!wasLoaded)
        open(f);
    settle();
    QVERIFY2(f.isLoaded() && f.window(), qPrintable(type.name + QStringLiteral(" did not open; the last messages: ") + m_script->messages().mid(m_script->messages().size() - 3).join(QStringLiteral(" / "))));
    QWidget* window = f.window();

    // The room: the main window's work area for the windows inside it, the
    // screen for the others.
    const auto [top, room] = placement(window);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top)) {
        // Where a window inside the main window stands is the user's to
        // choose (and depends on what opened before); its size is the design's.
        if (!sub->isMaximized())
            sub->move(0, 0);
    }
    // A window that shows itself later (a splash screen) is checked as it
    // will look.
    if (!top->isVisible()) {
        top->show();
        settle();
    }

    const QStringList failures = offenders(window, top, room);

    if (!wasLoaded)
        f.Unload();
    settle();
    for (const QString& line : std::as_const(failures))
        qInfo("OFFENDER %s: %s", qPrintable(type.name), qPrintable(line));
    QVERIFY2(failures.isEmpty(), qPrintable(type.name + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

// The header's Patient Account box shows each company's whole name while
// the chart stays within the screen.
void TestScreenFit::chartHeaderShowsEveryAccountName()
{
    frmFinal& chart = form<frmFinal>();
    open(chart);
    settle();
    QVERIFY(chart.isLoaded() && chart.Header);
    QLineEdit* box = chart.Header->txtPxAccount;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const RecordSet companies = db().open(QStringLiteral("SELECT Company FROM BUILD_FILE..tbCoCompany ORDER BY Company"));
    QVERIFY(!companies.Eof());
    QStringList failures;
    for (const auto& row : companies.rows()) {
        box->setText(row.at(0).toString());
        box->setCursorPosition(0);
        settle();
        const QString why = cutText(box);
        if (!why.isEmpty())
            failures << why;
    }
    QWidget* top = chart.window();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top->parentWidget()))
        top = sub;
    if (top->width() > room.width())
        failures << QStringLiteral("the chart is %1 pixels wide on a screen of %2").arg(top->width()).arg(room.width());
    if (chart.Header->width() > chart.window()->width())
        failures << QStringLiteral("the header is %1 pixels wide in a chart of %2").arg(chart.Header->width()).arg(chart.window()->width());
    chart.Unload();
    settle();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
}

// The check itself, on small windows with the faults it must see: a button
// below the screen, one cut off by its box, a floating label; and the same
// button inside a scroll area, which is reachable.
void TestScreenFit::checkFindsWhatIsOutOfReach()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget tall;
    tall.resize(400, 1200);
    auto* low = new QPushButton(QStringLiteral("Save"), &tall);
    low->setGeometry(10, 1100, 80, 30);
    tall.show();
    settle();
    QVERIFY(!unreachable(low, &tall, screen).isEmpty());

    QWidget small;
    small.resize(300, 200);
    auto* box = new QWidget(&small);
    box->setGeometry(0, 0, 100, 100);
    auto* cut = new QPushButton(QStringLiteral("Send"), box);
    cut->setGeometry(60, 60, 80, 30);
    auto* floating = new QLabel(QStringLiteral("Next Charge Slip #"), &small);
    floating->setGeometry(50, 60, 150, 20);
    small.show();
    settle();
    QVERIFY(unreachable(cut, &small, screen).contains(QLatin1String("cut off")));
    QVERIFY(!overlappingLabels(&small).isEmpty());

    QWidget scrolled;
    auto* area = new QScrollArea(&scrolled);
    area->setGeometry(0, 0, 300, 300);
    auto* page = new QWidget;
    page->resize(300, 1200);
    auto* inside = new QPushButton(QStringLiteral("Save"), page);
    inside->setGeometry(10, 1100, 80, 30);
    area->setWidget(page);
    scrolled.resize(300, 300);
    scrolled.show();
    settle();
    QCOMPARE(unreachable(inside, &scrolled, screen), QString());
}

// Every window as a user reaches it at the demo hospital: each command of
// the menus and the toolbar, the chart of a patient with all its tabs, and
// each button of the chart's action bar, with the windows they open in
// turn (the modal ones as they come). A row whose opener shows no window
// here (a refusal, a menu) is skipped with what it said.
void TestScreenFit::everyOpenerFits_data()
{
    QTest::addColumn<QString>("kind"); // menu, toolbar, chart, action
    QTest::addColumn<QString>("name"); // the command, or the action bar's button
    QTest::addColumn<QString>("patient"); // chosen in the patient list first
    QTest::addColumn<QString>("setting"); // a department switch turned on for the row, or "client:" and a hospital
    const QString garcia = QStringLiteral("GARCIA, ANA LIZA");
    for (const mainwindow::Command& c : mainwindow::commands()) {
        if (!c.run || (c.flags & (mainwindow::Submenu | mainwindow::Separator | mainwindow::NoAction)))
            continue;
        if (c.run && (c.name == QLatin1String("mnuExitApps") || c.name == QLatin1String("Exit")))
            continue; // ends the program
        const bool onToolbar = c.parent == mainwindow::kToolbar;
        const bool needsPatient = (c.flags & mainwindow::NeedsPatient) || c.name == QLatin1String("Operation");
        QTest::newRow(qPrintable(c.name)) << (onToolbar ? QStringLiteral("toolbar") : QStringLiteral("menu")) << c.name
                                          << (needsPatient ? garcia : QString()) << QString();
    }
    // The commands offered only at other hospitals, opened as a user there
    // would, with a patient chosen.
    const QString here = m_client;
    for (const mainwindow::Command& c : mainwindow::commands()) {
        if (!c.run || !c.shown || (c.flags & (mainwindow::Submenu | mainwindow::Separator | mainwindow::NoAction))
            || c.shown(ClientProfile::of(here)))
            continue;
        for (const char* client : kClients) {
            if (!c.shown(ClientProfile::of(QString::fromLatin1(client))))
                continue;
            QTest::addRow("%s at %s", qPrintable(c.name), client)
                << (c.parent == mainwindow::kToolbar ? QStringLiteral("toolbar") : QStringLiteral("menu")) << c.name << garcia
                << kClientSetting + QString::fromLatin1(client);
            break;
        }
    }
    QTest::newRow("Operation, surgical memorandum")
        << QStringLiteral("toolbar") << QStringLiteral("Operation") << garcia << QStringLiteral("EnableSurgicalMemoForm");
    QTest::newRow("patient list") << QStringLiteral("list") << QString() << garcia << QString();
    QTest::newRow("chart") << QStringLiteral("chart") << QString() << garcia << QString();
    for (int i = 0; i < 13; ++i) {
        // The cash assessment is for a patient whose account is on a cash basis.
        const QString patient = i == 7 ? QStringLiteral("REYES") : garcia;
        QTest::newRow(qPrintable(QStringLiteral("chart action %1").arg(i)))
            << QStringLiteral("action") << QString::number(i) << patient << QString();
    }
}

scenario::Workstation& TestScreenFit::workstation(const QString& setting)
{
    if (m_ws && m_wsSetting == setting) {
        MessageScript quiet;
        quiet.setFailureHandler([](const QString&) {});
        quiet.allowAny(vbYes);
        for (const Forms::Type& type : Forms::types()) {
            if (type.name == QLatin1String("mdiORMenu") || type.name == QLatin1String("frmSearch"))
                continue;
            Form& f = type.instance();
            if (f.isLoaded())
                f.Unload();
        }
        settle();
        return *m_ws;
    }
    // Set while the database is open: closing the main window of the test
    // cases before closes it.
    setSetting(m_wsSetting, false);
    setSetting(setting, true);
    m_wsSetting = setting;
    m_ws.reset();
    // The registry's windows of the test cases before go first.
    if (form<mdiORMenu>().isLoaded())
        form<mdiORMenu>().Unload();
    Forms::destroyAll();
    m_ws = std::make_unique<scenario::Workstation>();
    m_ws->logIn(QStringLiteral("SUPER01"), QStringLiteral("super01")).window()->showMaximized();
    settle();
    return *m_ws;
}

void TestScreenFit::setSetting(const QString& setting, bool on)
{
    if (setting.isEmpty())
        return;
    if (setting.startsWith(kClientSetting))
        scenario::setClient(on ? setting.mid(kClientSetting.size()) : m_client);
    else
        scenario::setSwitch(setting, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestScreenFit::everyOpenerFits()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, patient);
    QFETCH(QString, setting);
    scenario::Workstation& ws = workstation(setting);
    mdiORMenu& main = ws.main();

    QStringList failures;
    QStringList opened;
    auto inspect = [&](QWidget* window) {
        settle();
        opened << window->objectName();
        const auto [top, room] = placement(window);
        for (const QString& line : offenders(window, top, room))
            failures << window->objectName() + QStringLiteral(": ") + line;
    };
    MessageScript ms;
    ms.setFailureHandler([](const QString&) {});
    ms.allowAny(vbOK);
    // Each modal window is checked as it shows, then closed; the operations
    // index goes on to the record of a new operation.
    std::function<int(QDialog*)> modal = [&](QDialog* dlg) {
        inspect(dlg);
        if (dlg->objectName() == QLatin1String("frmPatientIndex")) {
            ms.expectModal(modal);
            ui::press(dlg, QStringLiteral("cmdNew"));
        }
        return int(QDialog::Rejected);
    };
    for (int i = 0; i < 3; ++i)
        ms.expectModal(modal);

    QMdiArea* area = main.MDIArea;
    QList<QMdiSubWindow*> before = area->subWindowList();
    if (!patient.isEmpty()) {
        if (kind != QLatin1String("chart") && kind != QLatin1String("action")) {
            QVERIFY(ws.pickPatient(patient) > 0);
        } else {
            ws.openChart(patient);
            QVERIFY2(QTest::qWaitFor([] { return form<frmFinal>().isLoaded() && !form<frmFinal>().PatientName().isEmpty(); }, 5000),
                     "the chart did not open");
        }
    }
    if (kind != QLatin1String("chart"))
        before = area->subWindowList();
    const QWidgetList topBefore = QApplication::topLevelWidgets();
    if (kind == QLatin1String("menu")) {
        QAction* item = main.menuItem(name);
        if (!item || !item->isVisible() || !item->isEnabled())
            QSKIP("not offered to this user at the demo hospital");
        ws.choose(name);
    } else if (kind == QLatin1String("toolbar")) {
        QToolButton* button = main.toolbarButton(name);
        if (!button || !button->isVisibleTo(main.window()) || !button->isEnabled())
            QSKIP("not offered to this user at the demo hospital");
        ws.click(name);
    } else if (kind == QLatin1String("action")) {
        QPushButton* button = form<frmFinal>().cmdNextPatient(name.toInt());
        QVERIFY(button);
        if (!button->isVisible() || !button->isEnabled())
            QSKIP("not offered for this patient at the demo hospital");
        // A drop-down menu waits for a choice; its entries open other windows.
        QTimer::singleShot(100, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (kind == QLatin1String("list")) {
        // The patient list with the patients found.
        inspect(form<frmSearch>().window());
    }
    settle();
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : area->subWindowList())
        subs << sub;
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(subs))
        if (sub && sub->isVisible() && !sub->isMinimized() && sub->widget() && !before.contains(sub))
            inspect(sub->widget());
    // Inspecting one window runs the event loop, where another of them may be deleted.
    QList<QPointer<QWidget>> tops;
    for (QWidget* w : QApplication::topLevelWidgets())
        tops << w;
    for (const QPointer<QWidget>& w : std::as_const(tops))
        if (w && w->isVisible() && !topBefore.contains(w) && !qobject_cast<QMenu*>(w.data()) && w != main.window() && !w->inherits("QTipLabel"))
            inspect(w);
    ms.clear();

    for (const QString& line : std::as_const(failures))
        qInfo("OFFENDER %s: %s", QTest::currentDataTag(), qPrintable(line));
    if (opened.isEmpty())
        QSKIP(qPrintable(QStringLiteral("opens no window here; it said: ") + ms.messages().join(QStringLiteral(" / "))));
    QVERIFY2(failures.isEmpty(), qPrintable(opened.join(QStringLiteral(", ")) + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

// The offscreen platform is given a 1366x768 screen with window frames.
int main(int argc, char** argv)
{
    const auto screen = useWorkstationScreen();
    if (!screen)
        return 2;
    QApplication app(argc, argv);
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_screenfit.moc"
