/*
 * Maintains the operating rooms and the assignment of procedures to them, on two tabs over the
 * tables tbORRoom and tbProcedureRoom. Loading fills the grids, the next room number and the room
 * lists through refresh(), which also runs after a room is added, changed or deleted. Each write
 * to the tables checks its input, then goes through auditedWrite(), which asks for a signature and
 * stores the change and its log entry in one transaction. The picked procedure and its stored room
 * are shared state between searching, saving and removing an assignment. Errors end in the
 * handlers, which show them.
 */
#include "schedule/frmBuildORRooms.h"

#include "platform/db/connection.h"
#include "platform/ui/columnlimit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "schedule/modScheduleCommon.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

void notify(const QString& text)
{
    MsgBox(text, vbInformation, kNotification);
}

// The room to assign a procedure to is picked from the list or erased,
// never typed.
class RoomCombo : public QComboBox {
public:
    // The order matters here: a combo box has no line edit until it is editable, so setEditable
    // comes before the calls on lineEdit().
    explicit RoomCombo(QWidget* parent = nullptr)
        : QComboBox(parent)
    {
        // Editable only so that it shows a stored name that is no longer
        // in the list (a room renamed or made inactive since).
        setEditable(true);
        // Without this, Enter in an editable combo box adds the text to the list, and a stored
        // name that is only being shown would become a choice.
        setInsertPolicy(NoInsert);
        lineEdit()->setReadOnly(true);
        // Keys can also arrive at the inner line edit, so they are caught there and sent through
        // the same rule as the box's own keys.
        lineEdit()->installEventFilter(this);
    }

protected:
    // A key press meant for the line edit is handled by keyPressEvent below and reported as
    // consumed, so the line edit does not act on it. Other events, such as mouse and focus events,
    // take the normal way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        return QComboBox::eventFilter(watched, event);
    }
    // Backspace and Delete empty the choice; other keys do nothing. The base class is deliberately
    // not called, since it would let letters or arrows change the selection.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
            // Both steps are needed: the index may already be -1 while the text shows a stored
            // name that is not in the list, and then only setEditText removes it.
            setCurrentIndex(-1);
            setEditText(QString());
        }
        // Accepting the key keeps it from going on to the dialog, so Enter and Escape do not press
        // a button or close the window from this box.
        e->accept();
    }
};

// The rows of a query shown in a grid under the query's column names.
void bind(FlexGrid* g, const RecordSet& rs, const QList<int>& widths)
{
    g->beginFill();
    g->Clear();
    g->clearRows();
    g->setCols(int(widths.size()));
    // Row 0 holds the headings. The loop stops at the shorter of the two lists, so a result with
    // fewer fields than widths is not read past its end.
    for (int c = 0; c < widths.size() && c < rs.FieldCount(); ++c)
        g->setTextMatrix(0, c, rs.FieldNames().at(c));
    for (const auto& row : rs.rows()) {
        QStringList cells;
        // Each row is filled up to the full number of columns with empty texts, so its cells stay
        // under their headings.
        for (int c = 0; c < widths.size(); ++c)
            cells << (c < row.size() ? row.at(c).toString() : QString());
        // A row is added as one text with a tab between cells, so the column order here is the
        // order of the query.
        g->AddItem(cells.join(QLatin1Char('\t')));
    }
    g->endFill();
    for (int c = 0; c < widths.size(); ++c)
        g->setColWidth(c, widths.at(c));
}

} // namespace

QWidget* frmBuildORRooms::createWindow()
{
    return new QDialog;
}

// Builds both tabs and the button row below them, then connects the signals. It reads no room or
// procedure data; the grids and lists stay empty until Form_Load.
void frmBuildORRooms::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Build OR Rooms"));
    w->resize(760, 560);
    auto* outer = new QVBoxLayout(w);
    SSTab1 = addControl<QTabWidget>(w, "SSTab1");
    outer->addWidget(SSTab1, 1);

    // OR Rooms.
    auto* roomsTab = new QWidget;
    auto* roomsLayout = new QHBoxLayout(roomsTab);
    auto* left = new QVBoxLayout;
    roomsLayout->addLayout(left);
    Frame10 = addControl<QGroupBox>(roomsTab, "Frame1_0");
    Frame10->setTitle(QStringLiteral("New Room"));
    auto* newForm = new QFormLayout(Frame10);
    txtRoomID = addControl<QLineEdit>(Frame10, "txtRoomID");
    // The number is shown for information only. It comes from Get_NextRoomID, and the insert works
    // out its own.
    txtRoomID->setReadOnly(true);
    newForm->addRow(QStringLiteral("Room ID:"), txtRoomID);
    txtRoomName = addControl<QLineEdit>(Frame10, "txtRoomName");
    limitToColumn(txtRoomName, QStringLiteral("SCHEDULE..tbORRoom"), QStringLiteral("RoomName"));
    newForm->addRow(QStringLiteral("Room Name:"), txtRoomName);
    chkActive = addControl<QCheckBox>(Frame10, "chkActive");
    chkActive->setText(QStringLiteral("Active"));
    newForm->addRow(chkActive);
    cmdAdd = addControl<QPushButton>(Frame10, "cmdAdd");
    cmdAdd->setText(QStringLiteral("Add"));
    newForm->addRow(cmdAdd);
    left->addWidget(Frame10);
    Frame11 = addControl<QGroupBox>(roomsTab, "Frame1_1");
    Frame11->setTitle(QStringLiteral("Edit Room"));
    auto* editForm = new QFormLayout(Frame11);
    txtIDedit = addControl<QLineEdit>(Frame11, "txtIDedit");
    // The ID is the key that saving and deleting use in their WHERE clause, so it is set only by
    // double-clicking a room in the grid.
    txtIDedit->setReadOnly(true);
    editForm->addRow(QStringLiteral("Room ID:"), txtIDedit);
    txtNameEdit = addControl<QLineEdit>(Frame11, "txtNameEdit");
    limitToColumn(txtNameEdit, QStringLiteral("SCHEDULE..tbORRoom"), QStringLiteral("RoomName"));
    editForm->addRow(QStringLiteral("Room Name:"), txtNameEdit);
    chkActiveEdit = addControl<QCheckBox>(Frame11, "chkActiveEdit");
    chkActiveEdit->setText(QStringLiteral("Active"));
    editForm->addRow(chkActiveEdit);
    auto* editButtons = new QHBoxLayout;
    cmdSave = addControl<QPushButton>(Frame11, "cmdSave");
    cmdSave->setText(QStringLiteral("Save"));
    cmdCancel = addControl<QPushButton>(Frame11, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    cmdDelete = addControl<QPushButton>(Frame11, "cmdDelete");
    cmdDelete->setText(QStringLiteral("Delete"));
    cmdDelete->hide();
    editButtons->addWidget(cmdSave);
    editButtons->addWidget(cmdCancel);
    editButtons->addWidget(cmdDelete);
    editForm->addRow(editButtons);
    left->addWidget(Frame11);
    left->addStretch(1);
    auto* frame2 = new QGroupBox(QStringLiteral("OR Rooms"), roomsTab);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* gridLayout = new QVBoxLayout(frame2);
    mshORRooms = addControl<FlexGrid>(frame2, "mshORRooms");
    gridLayout->addWidget(mshORRooms, 1);
    gridLayout->addWidget(new QLabel(QStringLiteral("*Double-click item to edit."), frame2));
    roomsLayout->addWidget(frame2, 1);
    SSTab1->addTab(roomsTab, QStringLiteral("OR Rooms"));

    // OR Procedures.
    auto* proceduresTab = new QWidget;
    auto* procLayout = new QVBoxLayout(proceduresTab);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Select Room:"), proceduresTab));
    cboRoomSearch = addControl<PickOnlyCombo>(proceduresTab, "cboRoomSearch");
    searchRow->addWidget(cboRoomSearch, 1);
    procLayout->addLayout(searchRow);
    mshProcedures = addControl<FlexGrid>(proceduresTab, "mshProcedures");
    procLayout->addWidget(mshProcedures, 1);
    Frame12 = addControl<QGroupBox>(proceduresTab, "Frame1_2");
    Frame12->setTitle(QStringLiteral("Assign Procedures"));
    auto* assign = new QFormLayout(Frame12);
    auto* roomRow = new QHBoxLayout;
    // This box differs from the search box above because it must also show a stored room name that
    // is missing from the list.
    cboRoom = addControl<RoomCombo>(Frame12, "cboRoom");
    cmdSearch = addControl<QPushButton>(Frame12, "cmdSearch");
    cmdSearch->setText(QStringLiteral("..."));
    cmdSearch->setToolTip(QStringLiteral("Choose the procedure"));
    roomRow->addWidget(cboRoom, 1);
    roomRow->addWidget(cmdSearch);
    assign->addRow(QStringLiteral("OR Room:"), roomRow);
    txtCode = addControl<QLineEdit>(Frame12, "txtCode");
    // Code and description are filled together by cmdSearch_Click and cleared together, so being
    // read-only keeps them a matching pair.
    txtCode->setReadOnly(true);
    assign->addRow(QStringLiteral("Code:"), txtCode);
    txtProcedure = addControl<QLineEdit>(Frame12, "txtProcedure");
    txtProcedure->setReadOnly(true);
    assign->addRow(QStringLiteral("Procedure:"), txtProcedure);
    auto* procButtons = new QHBoxLayout;
    procButtons->addStretch(1);
    cmdSaveProc = addControl<QPushButton>(Frame12, "cmdSaveProc");
    cmdSaveProc->setText(QStringLiteral("Save"));
    cmdRemove = addControl<QPushButton>(Frame12, "cmdRemove");
    cmdRemove->setText(QStringLiteral("Remove"));
    // Hidden until a procedure is chosen that has a room; Show_ProcedureRoom switches it.
    cmdRemove->hide();
    procButtons->addWidget(cmdSaveProc);
    procButtons->addWidget(cmdRemove);
    assign->addRow(procButtons);
    procLayout->addWidget(Frame12);
    SSTab1->addTab(proceduresTab, QStringLiteral("OR Procedures"));

    auto* bottom = new QHBoxLayout;
    cmdPrint = addControl<QPushButton>(w, "cmdPrint");
    cmdPrint->setText(QStringLiteral("Print Procedure Assignment"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("Close"));
    bottom->addWidget(cmdPrint);
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    outer->addLayout(bottom);

    connect(mshORRooms.data(), &FlexGrid::DblClick, this, &frmBuildORRooms::mshORRooms_DblClick);
    connect(cmdAdd.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdAdd_Click);
    connect(cmdSave.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdSave_Click);
    connect(cmdCancel.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdCancel_Click);
    connect(cmdDelete.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdDelete_Click);
    // The activated signal comes only from a choice by the user, so filling or resetting the list
    // in Load_RoomLists does not start a query.
    connect(cboRoomSearch.data(), &QComboBox::activated, this, &frmBuildORRooms::cboRoomSearch_Click);
    connect(cmdSearch.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdSearch_Click);
    connect(cmdSaveProc.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdSaveProc_Click);
    connect(cmdRemove.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdRemove_Click);
    connect(cmdPrint.data(), &QPushButton::clicked, this, &frmBuildORRooms::cmdPrint_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, [this] { Unload(); });
}

void frmBuildORRooms::Form_Load()
{
    // There is nothing to edit until mshORRooms_DblClick picks a room and enables the frame.
    Frame11->setEnabled(false);
    chkActive->setChecked(false);
    refresh();
}

// Brings the window in line with the tables. The grids are emptied first, so if a query fails they
// show headings without old rows. The error is shown here and does not reach the caller, so a
// handler that calls this carries on with its next step.
void frmBuildORRooms::refresh()
{
    try {
        Setup_Grids();
        Load_Rooms();
        Get_NextRoomID();
        Load_RoomLists();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Binds results that have headings but no rows. This also empties the procedure grid on every
// refresh, which fits Load_RoomLists leaving no room selected in the search box.
void frmBuildORRooms::Setup_Grids()
{
    bind(mshORRooms, RecordSet({QStringLiteral("Room ID"), QStringLiteral("Room Name"), QStringLiteral("Status")}, {}),
         {1000, 2500, 1000});
    bind(mshProcedures, RecordSet({QStringLiteral("Code"), QStringLiteral("Procedure")}, {}), {1000, 4000});
}

// A room without a status counts as active, the same rule as in Load_RoomLists; a status other
// than 'Y', such as the 'X' written for an unchecked box, reads Inactive. The word 'Active' is
// compared in mshORRooms_DblClick, so both places must change together. New rooms get sort order 0
// and so come in order of their ID among themselves.
void frmBuildORRooms::Load_Rooms()
{
    const RecordSet rs = db().open(QStringLiteral("SELECT RoomID AS \"Room ID\", RoomName AS \"Room Name\", "
                                                  "CASE WHEN ISNULL(STATUS,'Y') = 'Y' THEN 'Active' ELSE 'Inactive' END AS Status "
                                                  "FROM SCHEDULE..tbORRoom ORDER BY SORTORDER, RoomID"));
    bind(mshORRooms, rs, {1000, 2500, 1000});
}

// Shows the highest room number plus one: with 12 as the highest it shows 13, and with no rooms
// ISNULL turns the missing maximum into 0 and it shows 1. It reserves nothing.
void frmBuildORRooms::Get_NextRoomID()
{
    const QVariant next = db().scalar(QStringLiteral("SELECT ISNULL(MAX(RoomID), 0) + 1 FROM SCHEDULE..tbORRoom"));
    txtRoomID->setText(QString::number(next.toInt()));
}

void frmBuildORRooms::Load_RoomLists()
{
    cboRoom->clear();
    cboRoomSearch->clear();
    // Only active rooms are offered, sorted by name. The lists hold names without IDs, which is
    // why the handlers look the number up with Get_RoomID.
    const RecordSet rs = db().open(QStringLiteral("SELECT RoomName AS \"Room Name\" FROM SCHEDULE..tbORRoom "
                                                  "WHERE ISNULL(STATUS,'Y') = 'Y' ORDER BY ROOMNAME"));
    for (const auto& row : rs.rows()) {
        cboRoom->addItem(row.at(0).toString());
        cboRoomSearch->addItem(row.at(0).toString());
    }
    // Adding the first item to an empty combo box selects it, so the selection is taken away
    // again; otherwise the first room would look chosen by the user.
    cboRoom->setCurrentIndex(-1);
    cboRoomSearch->setCurrentIndex(-1);
}

// With an empty ID, as for a new room, a room of that name counts wherever it is found. With an
// ID, that room itself is left out: saving room 5 under its unchanged name passes, but taking the
// name of room 7 does not. Inactive rooms count too, as the status is not looked at.
bool frmBuildORRooms::Is_RoomNameUsed(const QString& roomName, const QString& roomId)
{
    const QString name = roomName.trimmed();
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return !db().scalar(QStringLiteral("SELECT 1 FROM SCHEDULE..TBORROOM WHERE ROOMNAME = ? LIMIT 1"), {name}).isNull();
    return !db().scalar(QStringLiteral("SELECT 1 FROM SCHEDULE..TBORROOM WHERE ROOMNAME = ? AND ROOMID <> ? LIMIT 1"),
                        {name, id.toInt()})
                .isNull();
}

// Gives the lowest ID when several rooms share the name, and an empty text when there is none,
// which cmdSaveProc_Click relies on to stop. The status is not checked, so the name of an inactive
// room still finds its number.
QString frmBuildORRooms::Get_RoomID(const QString& roomName)
{
    const QVariant id = db().scalar(QStringLiteral("SELECT ROOMID FROM SCHEDULE..tbORRoom WHERE ROOMNAME = ? ORDER BY ROOMID LIMIT 1"),
                                    {roomName});
    return id.isNull() ? QString() : id.toString();
}

void frmBuildORRooms::Load_RoomProcedures(const QString& roomId)
{
    const RecordSet rs = db().open(QStringLiteral("SELECT Code AS Code, ProcedureDesc AS \"Procedure\" FROM SCHEDULE..TBPROCEDUREROOM "
                                                  "WHERE ROOMID = ? ORDER BY ProcedureDesc, Code"),
                                   {roomId});
    bind(mshProcedures, rs, {1000, 4000});
}

// Puts the room stored for a procedure in the assignment box. If the procedure has several rooms,
// the first by name is taken. The name is also kept in m_assignedRoom for the log entry of a
// removal, apart from the box, where the user may pick another room.
void frmBuildORRooms::Show_ProcedureRoom(const QString& code)
{
    const RecordSet rs = db().open(QStringLiteral("SELECT RoomID, RoomName FROM SCHEDULE..tbProcedureRoom WHERE Code = ? "
                                                  "ORDER BY RoomName, RoomID LIMIT 1"),
                                   {code});
    m_assignedRoom = rs.Eof() ? QString() : rs.Fields(QStringLiteral("RoomName")).toString();
    // The name stored with the assignment shows even when the room has been
    // renamed or made inactive since, and so is no longer in the list.
    cboRoom->setCurrentIndex(cboRoom->findText(m_assignedRoom));
    // This must follow setCurrentIndex, which replaces the text. For a name not in the list the
    // index is -1 and the text alone carries it; for a procedure without a room both end up empty.
    cboRoom->setEditText(m_assignedRoom);
    // Removing is offered only when an assignment was found.
    cmdRemove->setVisible(!rs.Eof());
}

// Runs a write together with its log entry. The write is a function that does its work and returns
// the log text, so the text can hold values known only afterwards, such as a new room's number.
// Returns false when nobody signed, in which case nothing was written; errors go on to the caller.
bool frmBuildORRooms::auditedWrite(const QString& firstLine, const QString& secondLine,
                                   const std::function<QString()>& write)
{
    // The signature is asked for before the transaction starts, so no transaction stays open while
    // the user is answering.
    const QString signer = Revalidate_User(firstLine + QStringLiteral("\r\n") + secondLine, kConfirmation, vbInformation);
    if (signer.isEmpty())
        return false;
    Transaction t;
    const QString audit = write();
    // The entry is written before the commit, so a failure in the log also keeps the change itself
    // from being committed.
    db().call(QStringLiteral("STATION..sp_Save_Station_Logs"), {QString(), audit, signer, QStringLiteral("OR")});
    t.commit();
    return true;
}

void frmBuildORRooms::cmdAdd_Click()
{
    try {
        const QString name = txtRoomName->text();
        if (name.trimmed().isEmpty()) {
            notify(QStringLiteral("Please enter name of OR room."));
            return;
        }
        // The empty ID marks a new room, so no existing room is left out of the comparison.
        if (Is_RoomNameUsed(name, QString())) {
            notify(QStringLiteral("New room was not saved. Room name already exists."));
            return;
        }
        const bool active = chkActive->isChecked();
        // The number is the one the insert finds free, so two workstations
        // adding rooms at once cannot both take the number shown.
        const bool done = auditedWrite(QStringLiteral("Room was not added! "), QStringLiteral("Are you sure you want to add this room?"),
                                       [&] {
                                           // MAX without GROUP BY yields one row even from an
                                           // empty table, so the very first room is inserted too,
                                           // with number 1. The status is stored as 'Y' or 'X'.
                                           db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORROOM (RoomID, RoomName, SortOrder, "
                                                                       "RevenueID, Status) SELECT ISNULL(MAX(RoomID), 0) + 1, ?, 0, "
                                                                       "'OR', ? FROM SCHEDULE..TBORROOM"),
                                                        {name, active ? QStringLiteral("Y") : QStringLiteral("X")});
                                           // The number actually given is read back inside the
                                           // same transaction, because it may differ from the one
                                           // shown in the window. MAX takes the newest room of
                                           // that name.
                                           const QString id = db().scalar(QStringLiteral("SELECT MAX(RoomID) FROM SCHEDULE..TBORROOM "
                                                                                         "WHERE RoomName = ?"),
                                                                          {name})
                                                                  .toString();
                                           // The log states the status as 1 or 0, not as the
                                           // stored 'Y' or 'X'.
                                           return QStringLiteral("ADD ROOM: ") + name + QStringLiteral(" ROOM ID: ") + id
                                               + QStringLiteral(" STATUS: ")
                                               + (active ? QStringLiteral("1") : QStringLiteral("0"));
                                       });
        if (!done)
            return;
        notify(QStringLiteral("Room successfully added."));
        txtRoomName->clear();
        chkActive->setChecked(false);
        // Shows the new room in the grid and the next free number, and offers the room in the
        // lists if it is active.
        refresh();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::mshORRooms_DblClick()
{
    FlexGrid* g = mshORRooms;
    // A double-click on the heading or on a row without a room ID is ignored and leaves the edit
    // frame as it was.
    if (!g->isDataRow(g->Row()) || g->TextMatrix(g->Row(), 0).trimmed().isEmpty())
        return;
    Frame11->setEnabled(true);
    txtIDedit->setText(g->TextMatrix(g->Row(), 0));
    txtNameEdit->setText(g->TextMatrix(g->Row(), 1));
    // Keeps the name as it was loaded. The log entry of a deletion uses it, so text typed into the
    // name box since then does not get into the log.
    m_editedRoomName = txtNameEdit->text();
    chkActiveEdit->setChecked(g->TextMatrix(g->Row(), 2) == QLatin1String("Active"));
}

// Returns the edit frame to its state after loading: empty and disabled, so saving needs another
// double-click on a room first.
void frmBuildORRooms::clearEditFrame()
{
    txtIDedit->clear();
    txtNameEdit->clear();
    chkActiveEdit->setChecked(false);
    Frame11->setEnabled(false);
}

void frmBuildORRooms::cmdSave_Click()
{
    try {
        const QString name = txtNameEdit->text();
        if (name.trimmed().isEmpty()) {
            notify(QStringLiteral("Please enter name of OR room."));
            return;
        }
        // Passing the room's own ID lets it keep its name, for instance when only the status
        // changes.
        if (Is_RoomNameUsed(name, txtIDedit->text())) {
            notify(QStringLiteral("Room details were not updated. Room name already exists."));
            return;
        }
        const bool active = chkActiveEdit->isChecked();
        const QString id = txtIDedit->text().trimmed();
        // Unlike when adding, the number is already known, so the log text can be put together
        // before the write.
        const QString audit = QStringLiteral("UPDATE ROOM: ") + id + QStringLiteral("Room: ") + name + QStringLiteral(" STATUS: ")
            + (active ? QStringLiteral("1") : QStringLiteral("0"));
        const bool done = auditedWrite(QStringLiteral("Room was not updated! "),
                                       QStringLiteral("Are you sure you want to update this room?"), [&] {
                                           // Only the room's own record changes. Assignments keep
                                           // the name they were stored with, which
                                           // Show_ProcedureRoom then still shows.
                                           db().execute(QStringLiteral("UPDATE SCHEDULE..TBORROOM SET RoomName = ?, STATUS = ? "
                                                                       "WHERE ROOMID = ?"),
                                                        {name, active ? QStringLiteral("Y") : QStringLiteral("X"), id.toInt()});
                                           return audit;
                                       });
        if (!done)
            return;
        notify(QStringLiteral("Room successfully updated."));
        refresh();
        clearEditFrame();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::cmdCancel_Click()
{
    clearEditFrame();
}

void frmBuildORRooms::cmdDelete_Click()
{
    try {
        // This question comes before the signature; answering anything but Yes ends the deletion
        // without asking for one.
        if (MsgBox(QStringLiteral("Are you sure to delete this OR Room?"), vbYesNo | vbQuestion, kConfirmation) != vbYes)
            return;
        const QString id = txtIDedit->text().trimmed();
        const QString audit = QStringLiteral("DELETE ROOM: ") + id + QStringLiteral(" ROOM NAME: ") + m_editedRoomName;
        const bool done = auditedWrite(QStringLiteral("Room was not deleted! "),
                                       QStringLiteral("Are you sure you want to delete this room?"), [&] {
                                           db().execute(QStringLiteral("DELETE FROM SCHEDULE..TBORROOM WHERE ROOMID = ?"),
                                                        {id.toInt()});
                                           return audit;
                                       });
        if (!done)
            return;
        notify(QStringLiteral("Room successfully deleted."));
        refresh();
        clearEditFrame();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Lists the procedures of the room chosen for the search. Saving and removing an assignment call
// it as well, to show their result; with no room chosen it leaves the grid alone.
void frmBuildORRooms::cboRoomSearch_Click()
{
    try {
        const QString name = cboRoomSearch->currentText();
        if (name.isEmpty())
            return;
        Load_RoomProcedures(Get_RoomID(name));
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::cmdSearch_Click()
{
    try {
        QString code, description;
        // When the choice is given up, the procedure shown before stays in place.
        if (!Pick_ORProcedure(QStringLiteral("OR"), QString(), code, description))
            return;
        txtCode->setText(code);
        txtProcedure->setText(description);
        // Must follow the choice, as the assigned room and the Remove button depend on the new
        // code.
        Show_ProcedureRoom(code);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::cmdSaveProc_Click()
{
    try {
        if (txtCode->text().isEmpty()) {
            notify(QStringLiteral("Please select procedure to assign."));
            return;
        }
        // The text is read rather than the index, since a stored name outside the list has index
        // -1 but is still shown.
        const QString roomName = cboRoom->currentText();
        if (roomName.isEmpty()) {
            notify(QStringLiteral("Please select room to assign procedure."));
            return;
        }
        // The box can hold the stored name of a room that has been renamed since. No number is
        // found for it then, and the save stops before a signature is asked for.
        const QString roomId = Get_RoomID(roomName);
        if (roomId.isEmpty()) {
            notify(QStringLiteral("Room not found."));
            return;
        }
        const QString code = txtCode->text();
        const QString procedure = txtProcedure->text();
        const QString audit = QStringLiteral("ADD PROCEDURE: ") + procedure + QStringLiteral(" CODE: ") + code
            + QStringLiteral(" ROOM: ") + roomName + QStringLiteral(" ROOM ID: ") + roomId;
        const bool done = auditedWrite(QStringLiteral("Procedure was not added! "),
                                       QStringLiteral("Are you sure you want to add this procedure?"), [&] {
                                           // An earlier assignment of the same procedure to the
                                           // same room is taken out first, so assigning it twice
                                           // leaves one row, with the current names. Its
                                           // assignments to other rooms stay.
                                           db().execute(QStringLiteral("DELETE FROM SCHEDULE..TBPROCEDUREROOM WHERE CODE = ? AND RoomID = ?"),
                                                        {code, roomId});
                                           db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBPROCEDUREROOM "
                                                                       "(RoomID, RoomName, Code, ProcedureDesc) VALUES (?, ?, ?, ?)"),
                                                        {roomId, roomName, code, procedure});
                                           return audit;
                                       });
        if (!done)
            return;
        notify(QStringLiteral("Procedure successfully assigned."));
        txtCode->clear();
        txtProcedure->clear();
        cboRoom->setCurrentIndex(-1);
        // Reloads the grid for the room chosen in the search box, which need not be the room just
        // assigned.
        cboRoomSearch_Click();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::cmdRemove_Click()
{
    try {
        const QString code = txtCode->text();
        const bool done = auditedWrite(QStringLiteral("Procedure was not deleted! "),
                                       QStringLiteral("Are you sure you want to delete this procedure?"), [&] {
                                           // Reads the assigned room again just before the delete,
                                           // so the log entry names the room stored at that
                                           // moment. After the delete the query would find nothing
                                           // and m_assignedRoom would be empty.
                                           Show_ProcedureRoom(code);
                                           db().execute(QStringLiteral("DELETE FROM SCHEDULE..TBPROCEDUREROOM WHERE CODE = ?"), {code});
                                           return QStringLiteral("DELETE PROCEDURE: ") + code + QStringLiteral("Assigned Room: ")
                                               + m_assignedRoom;
                                       });
        if (!done)
            return;
        notify(QStringLiteral("Procedure successfully removed."));
        txtCode->clear();
        txtProcedure->clear();
        cboRoom->setCurrentIndex(-1);
        cboRoomSearch_Click();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmBuildORRooms::cmdPrint_Click()
{
    try {
        // The report must be opened before Show_Report, which is given only display settings and
        // no report name.
        Open_Report(Report_Path(QStringLiteral("ProcedureRoom.RPT")), {gHospitalName, gHospitalAddress});
        Show_Report(true, QStringLiteral("Procedures per OR Room"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
