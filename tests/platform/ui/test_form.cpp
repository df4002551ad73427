/*
 * Drives forms through their whole life: created on first reference, loaded, shown alone, modally
 * or inside a QMdiArea, asked to unload, and destroyed. Four small forms note what happens to them
 * in public members, and each test reaches one through form<T>(), sets its flags, shows it, acts
 * on it and compares the notes. Controls and window exist only while a form is loaded, whereas its
 * ordinary members last as long as the form object. That object is shared by the whole program, so
 * cleanup() must destroy it between tests.
 */
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "support/messagescript.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// A plain window with a text box, a close button and a timer.
class frmPatient : public Form {
public:
    // The handle tests false while the form is not loaded, and buildControls assigns it afresh at
    // each load. A raw pointer taken from it must not be kept across an unload.
    Ctl<QLineEdit> txtPno{this};
    Ctl<QPushButton> cmdClose{this};
    Ctl<QTimer> Timer1{this};
    // buildControls never writes this, so it shows whether the form object itself survived: the
    // text stays after Unload and is empty again after Forms::destroyAll.
    QString Remembered;
    int Loads = 0;
    bool CancelInQuery = false;
    bool CancelInUnload = false;
    bool Mdi = false;
    // Events in the order they ran. Nothing clears the list on a reload, so it covers every load
    // of the same form object.
    QStringList Log;
    int Activations = 0;

protected:
    // Answers from a member so that one class can open both ways; mdiChild switches it between two
    // loads.
    bool isMdiChild() const override { return Mdi; }
    void Form_Activate() override { ++Activations; }
    void buildControls(QWidget* w) override
    {
        w->setWindowTitle("Patient");
        txtPno = addControl<QLineEdit>(w, "txtPno");
        // Written again at each load, which is how a test tells a rebuilt box ("design") from one
        // that kept what was typed.
        txtPno->setText("design");
        cmdClose = addControl<QPushButton>(w, "cmdClose");
        // This handler and the next unload the form while the sending control is still emitting
        // its signal, the case that unloadFromOwnHandler drives.
        connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
        connect(txtPno, &QLineEdit::returnPressed, this, [this] { Unload(); });
        // The window owns the timer, so it is deleted along with the window. Between the unload
        // and that deletion it still exists and has to be stopped already.
        Timer1 = new QTimer(w);
        Timer1->setInterval(60000);
        Timer1->start();
    }
    void Form_Load() override
    {
        ++Loads;
        Log << "Load";
    }
    // Logs before it answers, so a refused attempt leaves its entry too. closedByUser() separates
    // a close of the window from a call to Unload().
    void Form_QueryUnload(bool& cancel) override
    {
        Log << (closedByUser() ? "QueryUnload by user" : "QueryUnload");
        cancel = CancelInQuery;
    }
    // Reached only if QueryUnload did not cancel; it is the second and last chance to refuse.
    void Form_Unload(bool& cancel) override
    {
        Log << "Unload";
        cancel = CancelInUnload;
    }
};

// A dialog shown modally: OK hides it, Cancel unloads it.
class frmAskName : public Form {
public:
    Ctl<QLineEdit> txtName{this};
    Ctl<QPushButton> cmdOK{this};
    Ctl<QPushButton> cmdCancel{this};
    // Filled by OK alone. Being a plain member, it can still be read once txtName is gone.
    QString Name;

protected:
    // The script's handlers receive a QDialog, so the form's window has to be one.
    QWidget* createWindow() override { return new QDialog; }
    void buildControls(QWidget* w) override
    {
        w->setWindowTitle("Name");
        txtName = addControl<QLineEdit>(w, "txtName");
        cmdOK = addControl<QPushButton>(w, "cmdOK");
        cmdCancel = addControl<QPushButton>(w, "cmdCancel");
        // Hide() ends the modal Show but leaves the form loaded, so the caller can still read both
        // Name and the box.
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            Name = txtName->text();
            Hide();
        });
        // Leaves Name as it was, so an earlier OK's answer survives a later Cancel.
        connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    }
};

// A filled entry dialog: the button the dialog would make its default (the
// first one), a box, a list, and a Cancel button its design may give it.
class frmBooking : public Form {
public:
    Ctl<QPushButton> cmdSchedule{this};
    Ctl<QLineEdit> txtAge{this};
    Ctl<QComboBox> cboRoom{this};
    Ctl<QPushButton> cmdCancel{this};
    // Read in buildControls, so it must be set before the form loads.
    bool WithCancel = false;
    // Captions of the clicks in order. An empty list proves that a key reached no button.
    QStringList Pressed;

protected:
    QWidget* createWindow() override { return new QDialog; }
    void buildControls(QWidget* w) override
    {
        // Besides arranging the controls, this layout is what keysKeepAFilledWindow uses to add a
        // button after opening.
        auto* v = new QVBoxLayout(w);
        cmdSchedule = addControl<QPushButton>(w, "cmdSchedule");
        cmdSchedule->setText("Schedule Admitted Patients");
        txtAge = addControl<QLineEdit>(w, "txtAge");
        cboRoom = addControl<QComboBox>(w, "cboRoom");
        cboRoom->addItems({"OR 1", "OR 2"});
        cmdCancel = addControl<QPushButton>(w, "cmdCancel");
        cmdCancel->setText("Cancel");
        // The handles have different types, and a braced list in a range-for needs a single one,
        // hence the casts to QWidget*.
        for (QWidget* c : {static_cast<QWidget*>(cmdSchedule), static_cast<QWidget*>(txtAge), static_cast<QWidget*>(cboRoom),
                           static_cast<QWidget*>(cmdCancel)})
            v->addWidget(c);
        connect(cmdSchedule, &QPushButton::clicked, this, [this] { Pressed << "Schedule"; });
        connect(cmdCancel, &QPushButton::clicked, this, [this] {
            Pressed << "Cancel";
            Unload();
        });
        // The caption "Cancel" does not make the button answer Escape; this call does. Without it
        // Escape presses nothing, as the first rows of keysKeepAFilledWindow_data expect.
        if (WithCancel)
            markCancelButton(cmdCancel);
    }
};

// A window around one grid, as a list window is.
class frmList : public Form {
public:
    Ctl<FlexGrid> grdList{this};
    bool Mdi = false;
    // Read in buildControls, so it too must be set before Show().
    bool Stretch = false;
    int Activations = 0;

protected:
    bool isMdiChild() const override { return Mdi; }
    void Form_Activate() override { ++Activations; }
    void buildControls(QWidget* w) override
    {
        auto* v = new QVBoxLayout(w);
        grdList = addControl<FlexGrid>(w, "grdList");
        grdList->setCols(3);
        grdList->horizontalHeader()->setStretchLastSection(Stretch);
        v->addWidget(grdList);
    }
};

// deleteLater() only posts an event, and processEvents() does not deliver that kind when called
// from a test function. Sending the DeferredDelete events explicitly, for all objects, makes the
// deletions happen at a known point.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestForm : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void oneInstancePerClass();
    void unloadDeletesControlsKeepsMembers();
    void unloadCancel_data();
    void unloadCancel();
    void unloadFromOwnHandler_data();
    void unloadFromOwnHandler();
    void modalThroughScript();
    void unloadAllAsksEveryForm();
    void mdiChild();
    void innerWindowActivation();
    void gridFilledAfterOpeningWidensItsWindow_data();
    void gridFilledAfterOpeningWidensItsWindow();
    void keysKeepAFilledWindow_data();
    void keysKeepAFilledWindow();
    void escapeClosesAnOpenListOnly();
};

// QtTest calls this after each test function and each data row, so every row starts with new form
// objects and default flags. The flush comes last to carry out deletions posted by the calls
// before it.
void TestForm::cleanup()
{
    Forms::destroyAll();
    Forms::setMdiArea(nullptr);
    flushDeletes();
}

void TestForm::oneInstancePerClass()
{
    frmPatient& a = Forms::get<frmPatient>();
    QCOMPARE(&form<frmPatient>(), &a);
    QCOMPARE(a.objectName(), QString("frmPatient"));
    // Referencing the form does not load it.
    QVERIFY(!a.isLoaded());
    QVERIFY(a.window() == nullptr);
    QVERIFY(!a.txtPno);
    QVERIFY(&form<frmAskName>() != static_cast<Form*>(&a));

    a.Remembered = "kept";
    // The reference a is dead from here on, so the next line has to ask for the form again.
    Forms::destroyAll();
    QCOMPARE(form<frmPatient>().Remembered, QString()); // a fresh instance
}

void TestForm::unloadDeletesControlsKeepsMembers()
{
    frmPatient& f = form<frmPatient>();
    f.Show();
    QVERIFY(f.isLoaded());
    QVERIFY(f.window()->isVisible());
    QCOMPARE(f.window()->objectName(), QString("frmPatient"));
    // addControl gives the control the name it is passed, so the same box is found by name and by
    // handle.
    QCOMPARE(f.window()->findChild<QLineEdit*>("txtPno"), f.txtPno.data());
    f.txtPno->setText("typed");
    f.Remembered = "kept";
    // Guarded pointers are taken before the unload because they turn null only when the object is
    // really destroyed. The form's own handles clear earlier, and the test tells the two moments
    // apart.
    QPointer<QWidget> window = f.window();
    QPointer<QLineEdit> box = f.txtPno.data();
    QPointer<QTimer> timer = f.Timer1.data();

    QVERIFY(f.Unload());
    QVERIFY(!f.isLoaded());
    QVERIFY(!f.txtPno); // at once, before the window is actually deleted
    QVERIFY(!f.cmdClose);
    // Dereferencing window and timer works here because the deletion is still pending; after
    // flushDeletes() both are gone.
    QVERIFY(!window->isVisible());
    QVERIFY(!timer->isActive());
    flushDeletes();
    QVERIFY(!window);
    QVERIFY(!box);

    QCOMPARE(f.Remembered, QString("kept"));
    f.Load();
    QCOMPARE(f.txtPno->text(), QString("design"));
    // One load came from Show(), the second from the explicit Load() after the unload.
    QCOMPARE(f.Loads, 2);
    // Load on a loaded form does nothing.
    f.Load();
    QCOMPARE(f.Loads, 2);
    // Setting the caption loads the form like touching any control.
    f.Unload();
    // buildControls titles the window "Patient" during this load, so the caption has to be applied
    // afterwards to win.
    f.setCaption("Patient 123");
    QVERIFY(f.isLoaded());
    QCOMPARE(f.window()->windowTitle(), QString("Patient 123"));
}

// The first two columns set the form's flags, the third picks the way of closing, and the last two
// are the expected outcome. In "Unload cancels" both events are logged and the form stays, while
// in "QueryUnload cancels" the log stops after the first.
void TestForm::unloadCancel_data()
{
    QTest::addColumn<bool>("cancelInQuery");
    QTest::addColumn<bool>("cancelInUnload");
    QTest::addColumn<bool>("byTitleBar");
    QTest::addColumn<bool>("stillLoaded");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("program unloads") << false << false << false << false
                                     << QStringList{"Load", "QueryUnload", "Unload"};
    QTest::newRow("QueryUnload cancels") << true << false << false << true
                                         << QStringList{"Load", "QueryUnload"};
    QTest::newRow("Unload cancels") << false << true << false << true
                                    << QStringList{"Load", "QueryUnload", "Unload"};
    QTest::newRow("title bar closes") << false << false << true << false
                                      << QStringList{"Load", "QueryUnload by user", "Unload"};
    QTest::newRow("title bar, QueryUnload cancels")
        << true << false << true << true << QStringList{"Load", "QueryUnload by user"};
}

void TestForm::unloadCancel()
{
    QFETCH(bool, cancelInQuery);
    QFETCH(bool, cancelInUnload);
    QFETCH(bool, byTitleBar);
    QFETCH(bool, stillLoaded);
    QFETCH(QStringList, log);

    frmPatient& f = form<frmPatient>();
    // Setting flags does not load the form, so they are in place before any event can run.
    f.CancelInQuery = cancelInQuery;
    f.CancelInUnload = cancelInUnload;
    f.Show();
    QWidget* window = f.window();
    // QWidget::close() returns false when the close event is refused, so both ways of closing
    // report success alike.
    if (byTitleBar)
        QCOMPARE(window->close(), !stillLoaded);
    else
        QCOMPARE(f.Unload(), !stillLoaded);
    QCOMPARE(f.isLoaded(), stillLoaded);
    QCOMPARE(f.Log, log);
    // A refusal must undo nothing by halves: same window, still visible, controls present and the
    // timer still running.
    if (stillLoaded) {
        QCOMPARE(f.window(), window);
        QVERIFY(window->isVisible());
        QVERIFY(f.txtPno);
        QVERIFY(f.Timer1->isActive());
    }
}

void TestForm::unloadFromOwnHandler_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("button click") << false;
    QTest::newRow("Enter in a text box") << true;
}

void TestForm::unloadFromOwnHandler()
{
    // "Unload Me" from inside a control's own event must not pull the
    // control out from under Qt.
    QFETCH(bool, byEnter);
    frmPatient& f = form<frmPatient>();
    f.Show();
    QPointer<QWidget> window = f.window();
    // Return goes through returnPressed of the box, the click through clicked of the button; in
    // each case the sender belongs to the window being unloaded.
    if (byEnter)
        QTest::keyClick(f.txtPno, Qt::Key_Return);
    else
        QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    // The form already counts as unloaded when the key or click call returns, though the window
    // itself lives until the flush.
    QVERIFY(!f.isLoaded());
    QVERIFY(!f.cmdClose);
    QVERIFY(!f.txtPno);
    flushDeletes();
    QVERIFY(!window);
}

void TestForm::modalThroughScript()
{
    MessageScript script;
    frmAskName& f = form<frmAskName>();
    // The expectation is queued before Show(vbModal) because that call does not return while the
    // dialog is open; the lambda plays the user meanwhile.
    script.expectModal("frmAskName", [](QDialog* d) {
        d->findChild<QLineEdit*>("txtName")->setText("Ana Cruz");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    f.Show(vbModal);
    // OK only hid it: still loaded, and what it kept can be read.
    QVERIFY(f.isLoaded());
    QVERIFY(!f.window()->isVisible());
    QCOMPARE(f.Name, QString("Ana Cruz"));
    QCOMPARE(f.txtName->text(), QString("Ana Cruz"));

    script.expectModal([](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    f.Show(vbModal);
    QVERIFY(!f.isLoaded());
    QVERIFY(!f.txtName);
    // Still the first answer, since Cancel never wrote to Name.
    QCOMPARE(f.Name, QString("Ana Cruz"));
    script.verifyDone();
}

void TestForm::unloadAllAsksEveryForm()
{
    frmPatient& p = form<frmPatient>();
    frmAskName& a = form<frmAskName>();
    // Load() without Show() is enough to take part: unloadAll works on loaded forms, visible or
    // not.
    p.Load();
    a.Load();
    p.CancelInQuery = true;
    // One refusal makes the result false but does not spare the others: frmAskName is unloaded and
    // only frmPatient remains in loaded().
    QVERIFY(!Forms::unloadAll());
    QVERIFY(p.isLoaded());
    QVERIFY(!a.isLoaded());
    QCOMPARE(Forms::loaded(), QList<Form*>{&p});
    p.CancelInQuery = false;
    QVERIFY(Forms::unloadAll());
    QVERIFY(Forms::loaded().isEmpty());
}

void TestForm::mdiChild()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // Has to precede Show(), which places an MDI child in this area.
    Forms::setMdiArea(&area);
    frmPatient& f = form<frmPatient>();
    f.Mdi = true;
    f.Show();
    QCOMPARE(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    QCOMPARE(sub->widget(), f.window());
    QVERIFY(sub->isVisible());

    // Closing the sub-window goes through the form's unload, which may refuse.
    f.CancelInQuery = true;
    // The close is aimed at the frame, not at the form's own window inside it, yet the form must
    // still be asked.
    sub->close();
    QVERIFY(f.isLoaded());
    QVERIFY(sub->isVisible());
    f.CancelInQuery = false;
    sub->close();
    QVERIFY(!f.isLoaded());
    flushDeletes();
    QVERIFY(area.subWindowList().isEmpty());
    // One entry for the refused close and one for the accepted close; both count as the user's
    // doing.
    QCOMPARE(f.Log.count("QueryUnload by user"), 2);

    // A form that is not an MDI child opens as its own window.
    f.Mdi = false;
    f.Show();
    QVERIFY(area.subWindowList().isEmpty());
    QVERIFY(f.window()->isWindow());
}

// An inner window activates when it opens and each time it is chosen
// again, once each time; the main window coming back activates only the
// inner window that is active in it.
void TestForm::innerWindowActivation()
{
    QWidget main;
    auto* v = new QVBoxLayout(&main);
    auto* area = new QMdiArea(&main);
    v->addWidget(area);
    main.resize(900, 700);
    main.show();
    main.activateWindow();
    // The window system grants activation asynchronously, so counting before it arrives would give
    // unsteady results.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    Forms::setMdiArea(area);
    frmPatient& p = form<frmPatient>();
    p.Mdi = true;
    frmList& l = form<frmList>();
    l.Mdi = true;
    // Reads both counters at the time of the call, frmPatient first: {2, 1} means two activations
    // there and one of the list.
    auto counts = [&] { return QList<int>{p.Activations, l.Activations}; };

    p.Show();
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{1, 0}));
    l.Show();
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{1, 1}));
    // The area lists frames, so the right one is recognised by the form window it holds.
    QMdiSubWindow* patientSub = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == p.window())
            patientSub = sub;
    QVERIFY(patientSub);
    area->setActiveSubWindow(patientSub);
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{2, 1}));
    // Shown again while it is the active one: no new activation.
    p.Show();
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{2, 1}));

    // Another window of the program takes the input, then the main window
    // gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCoreApplication::processEvents();
    // Only frmPatient goes up, from 2 to 3, because it was the active inner window when the main
    // window lost the input.
    QCOMPARE(counts(), (QList<int>{3, 1}));
    // The area is a child of main and dies with it when this function returns, so Forms lets go of
    // it first.
    Forms::setMdiArea(nullptr);
}

void TestForm::gridFilledAfterOpeningWidensItsWindow_data()
{
    QTest::addColumn<bool>("mdi");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("inner window") << true << false;
    QTest::newRow("own window") << false << false;
    QTest::newRow("inner window, last column stretched") << true << true;
}

void TestForm::gridFilledAfterOpeningWidensItsWindow()
{
    QFETCH(bool, mdi);
    QFETCH(bool, stretch);
    QMdiArea area;
    // Wide enough to leave an inner window room to grow.
    area.resize(1300, 700);
    area.show();
    Forms::setMdiArea(&area);
    frmList& f = form<frmList>();
    f.Mdi = mdi;
    f.Stretch = stretch;
    f.Show();
    // For an inner window the frame is what must widen, so the frame is measured rather than the
    // form's widget inside it.
    QWidget* top = mdi ? static_cast<QWidget*>(area.subWindowList().first()) : f.window();
    QCoreApplication::processEvents();
    // Taken after the events of opening have run, so that only the rows added below can account
    // for a larger width.
    const int opened = top->width();

    // Rows that arrive once the window is open: long names in every column.
    const QString name = QStringLiteral("DELA CRUZ, JUAN SANTOS OF THE LONG FAMILY NAME");
    // Three tab-separated parts fill the grid's three columns.
    for (int r = 0; r < 3; ++r)
        f.grdList->AddItem(name + QStringLiteral("\t") + name + QStringLiteral("\t") + name);
    // The widening may need more than one pass through the event queue.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY2(top->width() > opened, "the window kept its first width");
    // The last column is left out because, when stretched, its width follows the window and says
    // nothing about its text.
    const int shownCols = f.grdList->columnWidth(0) + f.grdList->columnWidth(1);
    QVERIFY(f.grdList->viewport()->width() >= shownCols);

    // Grown once: more events (a stretched column following the window)
    // must not make it grow on and on.
    const int grown = top->width();
    // A stretched column widens with the window; if that width were taken as a need for more room,
    // each pass would enlarge the window again.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(top->width(), grown);
}

void TestForm::keysKeepAFilledWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("buttonAddedLater");
    QTest::addColumn<QStringList>("pressed");

    // Kept as int because QtTest requires a value's type to match its column's type exactly; a
    // bare Qt::Key would not match, hence also the cast in the keypad row.
    const int esc = Qt::Key_Escape;
    const int enter = Qt::Key_Return;
    QTest::newRow("Escape in a box") << esc << "txtAge" << false << true << false << QStringList{};
    QTest::newRow("Escape in a closed list") << esc << "cboRoom" << false << true << false << QStringList{};
    QTest::newRow("Escape with a Cancel button presses it") << esc << "txtAge" << true << true << false << QStringList{"Cancel"};
    QTest::newRow("Escape, Cancel button disabled") << esc << "txtAge" << true << false << false << QStringList{};
    QTest::newRow("Enter in a box") << enter << "txtAge" << true << true << false << QStringList{};
    QTest::newRow("keypad Enter in a box") << int(Qt::Key_Enter) << "txtAge" << false << true << false << QStringList{};
    QTest::newRow("Enter in a list") << enter << "cboRoom" << false << true << false << QStringList{};
    // A button that came after the window opened and had the focus once.
    QTest::newRow("Enter in a box, a later button had the focus")
        << enter << "txtAge" << false << true << true << QStringList{};
    QTest::newRow("Enter on a button presses it") << enter << "cmdSchedule" << false << true << false << QStringList{"Schedule"};
}

// Escape and Enter meant for a box or a list neither close the window nor
// press a button behind the user's back; only the window's own Cancel
// button answers Escape.
void TestForm::keysKeepAFilledWindow()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, withCancel);
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, buttonAddedLater);
    QFETCH(QStringList, pressed);

    MessageScript script; // nothing may ask anything
    frmBooking& f = form<frmBooking>();
    // Comes before Show() because the Cancel button is marked while the controls are built.
    f.WithCancel = withCancel;
    f.Show();
    QWidget* window = f.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    f.txtAge->setText("42");
    f.cmdCancel->setEnabled(cancelEnabled);
    // A push button in a dialog becomes the default while it has the focus. Once the focus moves
    // on to the box, Enter must not press this one, and its "Later" entry would reveal it.
    if (buttonAddedLater) {
        auto* later = new QPushButton("Later", window);
        window->layout()->addWidget(later);
        QObject::connect(later, &QPushButton::clicked, &f, [&f] { f.Pressed << "Later"; });
        later->show();
        later->setFocus();
    }
    // The focus column holds an object name, as given by addControl.
    auto* target = window->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    // The keypad's Enter arrives from a real keyboard with the keypad modifier, so the test sends
    // it the same way.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(f.Pressed, pressed);
    // Cancel is the one button that unloads; after "Schedule" the form must still be loaded. The
    // raw window pointer is used only when no unload took place.
    const bool closedByCancel = pressed.contains("Cancel");
    QCOMPARE(f.isLoaded(), !closedByCancel);
    if (!closedByCancel) {
        QVERIFY(window->isVisible());
        QCOMPARE(f.txtAge->text(), QString("42"));
    }
}

// A drop-down that is open takes Escape itself and closes; the window
// around it stays.
void TestForm::escapeClosesAnOpenListOnly()
{
    frmBooking& f = form<frmBooking>();
    f.Show();
    QWidget* window = f.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    f.txtAge->setText("42");
    f.cboRoom->setFocus();
    f.cboRoom->showPopup();
    // An open popup receives the keyboard input, so Escape is sent to it and not to the combo box.
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // Polls, because the popup need not be gone by the time the key call returns.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.isLoaded());
    QVERIFY(window->isVisible());
    QCOMPARE(f.txtAge->text(), QString("42"));
}

// Supplies a main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestForm)
#include "test_form.moc"
