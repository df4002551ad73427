/*
 * Turns the common operation record window into the surgical memorandum: it adds header and detail
 * boxes, fills eleven note tabs, moves their contents to and from the master record, and prints
 * the result. The controls have to be built before the other methods run, because these use them
 * mostly without a null check. An opening takes the procedure picked in the index, sets starting
 * values, loads the record's columns and adjusts the layout to the client. What loadExtras reads
 * by column name, extraColumns gives back under the same name for saveExtras. The client and the
 * settings decide which boxes take part, so the layout, load, check and save sides must agree on
 * those conditions.
 */
#include "operationrecord/frmSurgicalMemo.h"

#include "operationrecord/frmPatientIndex.h"
#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The client whose window becomes an operating room record. The same test steers the layout in
// openingDone, the columns in loadExtras and extraColumns, and the checking and saving of the
// sponge sheet, so these places have to change together.
const QString kNubek = QStringLiteral("NUBEK");

// The parent owns the box, so nobody deletes it by hand. The object name lets the control be found
// by name at run time.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPlainTextEdit* note(QWidget* parent, const QString& name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    // The Tab key moves on to the next control instead of typing a tab character into the note.
    e->setTabChangesFocus(true);
    return e;
}

} // namespace

frmSurgicalMemo::frmSurgicalMemo() : ORRecordForm(QStringLiteral("Surgical Procedures Entry")) { }

// The parent is taken from the grid, so the grid must already be set on a widget when this runs;
// otherwise the boxes would be made without an owner.
void frmSurgicalMemo::buildHeaderExtras(QGridLayout* grid)
{
    QWidget* parent = grid->parentWidget();
    txtCaseNo = box(parent, "txtCaseNo");
    grid->addWidget(new QLabel(QStringLiteral("Case No."), parent), 3, 6);
    grid->addWidget(txtCaseNo, 3, 7);
    txtRefnum = box(parent, "txtRefnum");
    txtProcName = box(parent, "txtProcName");
    txtProcID = box(parent, "txtProcID");
    // These three boxes only carry the reference number, name and code that openingLayout takes
    // from the index. They are in no layout, and unhidden they would lie over the header's corner.
    for (QLineEdit* e : {txtRefnum.data(), txtProcName.data(), txtProcID.data()})
        e->hide();
}

// Both frames go side by side on the row passed in, and row is then moved on by one. Called with
// row 5, they take columns 0 and 1 of row 5 and the caller goes on at row 6.
void frmSurgicalMemo::buildDetailExtras(QGridLayout* grid, int& row)
{
    QWidget* parent = grid->parentWidget();
    Frame9 = addControl<QGroupBox>(parent, "Frame9");
    Frame9->setTitle(QStringLiteral("Anesthetic Agent"));
    auto* v9 = new QVBoxLayout(Frame9);
    txtAnestheticAgent = box(Frame9, "txtAnestheticAgent");
    v9->addWidget(txtAnestheticAgent);
    Frame8 = addControl<QGroupBox>(parent, "Frame8");
    Frame8->setTitle(QStringLiteral("Specimen Out"));
    auto* v8 = new QHBoxLayout(Frame8);
    dtpTimeOfInduction = new QTimeEdit(Frame8);
    dtpTimeOfInduction->setObjectName(QStringLiteral("dtpTimeOfInduction"));
    dtpTimeOfInduction->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    v8->addWidget(new QLabel(QStringLiteral("Time of Induction"), Frame8));
    v8->addWidget(dtpTimeOfInduction);
    grid->addWidget(Frame9, row, 0);
    grid->addWidget(Frame8, row, 1);
    ++row;
}

// The number i is the caption's place, the note's place in m_txtEntry and the tab's position.
// Other methods address tabs and notes by these numbers, such as 6 for the delivery fields and 7
// for the technique, so inserting or reordering a caption means changing them as well.
void frmSurgicalMemo::buildNotesTabs(QTabWidget* strip)
{
    const char* const caps[] = {"Pre-Op Diagnosis", "Post-Op Diagnosis", "Blood And Fluids", "Sutures And Instruments",
                                "Medication Given", "Pre-OP Vital Signs", "For DR/CS Procedures", "Detailed Surgical Techniques",
                                "Operative Findings", "Operation Performed", "Specimen"};
    for (int i = 0; i < 11; ++i) {
        // The page is made without a parent; addTab at the end of the round hands it to the strip,
        // which then owns it and its controls.
        auto* tab = new QWidget;
        auto* v = new QVBoxLayout(tab);
        m_txtEntry[std::size_t(i)] = note(tab, QStringLiteral("txtEntry_%1").arg(i));
        // These four tabs show separate fields in place of a free note. Their note is still
        // created, only hidden and left out of the layout, so that every index from 0 to 10 has a
        // note behind it.
        const bool hiddenNote = i == 2 || i == 3 || i == 5 || i == 6;
        if (hiddenNote) {
            m_txtEntry[std::size_t(i)]->hide();
        } else {
            if (i == 4) {
                Label1_13 = addControl<QLabel>(tab, "Label1_13");
                Label1_13->setText(QStringLiteral("Medication Given"));
                v->addWidget(Label1_13);
            } else if (i == 7) {
                Label1_12 = addControl<QLabel>(tab, "Label1_12");
                Label1_12->setText(QStringLiteral("Detailed Surgical Techniques"));
                v->addWidget(Label1_12);
            }
            v->addWidget(m_txtEntry[std::size_t(i)], 1);
        }
        // Each tab gets this grid, even one without fields, where it stays empty. It joins the
        // page's layout only after the switch, so fields appear below the headings and notes added
        // before.
        auto* g = new QGridLayout;
        // Puts the caption in column c and the box in c + 1, so neighbours on one row must be two
        // columns apart: 0, 2 and 4 in the delivery tab. The control is passed by reference
        // because the member itself is assigned here.
        auto field = [&](Ctl<QLineEdit>& e, const char* name, const char* caption, int r, int c) {
            e = box(tab, name);
            g->addWidget(new QLabel(QString::fromLatin1(caption), tab), r, c);
            g->addWidget(e, r, c + 1);
        };
        switch (i) {
        case 2:
            v->addWidget(new QLabel(QStringLiteral("Bloods and Fluids"), tab));
            field(txtFluids, "txtFluids", "Fluids", 0, 0);
            field(txtBloodLoss, "txtBloodLoss", "Calculated Blood Loss", 1, 0);
            field(txtBloodProd, "txtBloodProd", "Blood Replacment", 2, 0);
            break;
        case 3: {
            v->addWidget(new QLabel(QStringLiteral("Sutures and Instruments"), tab));
            txtSutures = note(tab, QStringLiteral("txtSutures"));
            txtSutures->setMaximumHeight(60);
            v->addWidget(new QLabel(QStringLiteral("Sutures"), tab));
            v->addWidget(txtSutures);
            Frame15 = addControl<QGroupBox>(tab, "Frame15");
            auto* cg = new QGridLayout(Frame15);
            cg->addWidget(new QLabel(QStringLiteral("INITIAL"), Frame15), 0, 1);
            cg->addWidget(new QLabel(QStringLiteral("FINAL"), Frame15), 0, 2);
            // The entries point to the members, not to the widgets, because the widgets do not
            // exist until the loop creates them and stores them through these pointers.
            struct Count {
                const char* caption;
                Ctl<QLineEdit>* initial;
                const char* initialName;
                Ctl<QLineEdit>* final;
                const char* finalName;
            };
            const Count counts[] = {
                {"Instruments", &txtInstrumentInitial, "txtInstrumentInitial", &txtInstrumentFinal, "txtInstrumentFinal"},
                {"Sponge 4x4", &txtSponge4Initial, "txtSponge4Initial", &txtSponge4Final, "txtSponge4Final"},
                {"8x8", &txtSponge8Initial, "txtSponge8Initial", &txtSponge8Final, "txtSponge8Final"},
                {"Peanuts", &txtPeanutsInitial, "txtPeanutsInitial", &txtPeanutsFinal, "txtPeanutsFinal"},
                {"Visceral Pack", &txtVisceralPackInitial, "txtVisceralPackInitial", &txtVisceralPackFinal, "txtVisceralPackFinal"},
                {"Needles", &txtNeedlesInitial, "txtNeedlesInitial", &txtNeedlesFinal, "txtNeedlesFinal"},
            };
            // Row 0 holds the INITIAL and FINAL headings, so the six counts take rows 1 to 6.
            int r = 1;
            for (const Count& c : counts) {
                *c.initial = box(Frame15, c.initialName);
                *c.final = box(Frame15, c.finalName);
                cg->addWidget(new QLabel(QString::fromLatin1(c.caption), Frame15), r, 0);
                cg->addWidget(*c.initial, r, 1);
                cg->addWidget(*c.final, r, 2);
                ++r;
            }
            v->addWidget(Frame15);
            // The sheet is built for every client, below the plain counts. Which of the two is
            // used is settled later, when openingDone hides Frame15 and shows Frame16 for one
            // client.
            buildSpongeSheet(tab, v);
            break;
        }
        case 5:
            v->addWidget(new QLabel(QStringLiteral("Pre-OP Vital Signs"), tab));
            field(txtVSBP, "txtVSBP", "BP", 0, 0);
            field(txtVSHR, "txtVSHR", "HR", 0, 2);
            field(txtVSRR, "txtVSRR", "RR", 1, 0);
            field(txtVSTemp, "txtVSTemp", "Temperature", 1, 2);
            field(txtVSO2Sat, "txtVSO2Sat", "O2 Sat.", 2, 0);
            field(txtVSWT, "txtVSWT", "Weight", 2, 2);
            break;
        case 6: {
            v->addWidget(new QLabel(QStringLiteral("For Birth Section"), tab));
            dtpMenarche = new QDateEdit(tab);
            dtpMenarche->setObjectName(QStringLiteral("dtpMenarche"));
            dtpLMP = new QDateEdit(tab);
            dtpLMP->setObjectName(QStringLiteral("dtpLMP"));
            for (QDateEdit* d : {dtpMenarche.data(), dtpLMP.data()})
                d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            g->addWidget(new QLabel(QStringLiteral("Menarche"), tab), 0, 0);
            g->addWidget(dtpMenarche, 0, 1);
            g->addWidget(new QLabel(QStringLiteral("LMP"), tab), 0, 2);
            g->addWidget(dtpLMP, 0, 3);
            field(txtGravida, "txtGravida", "Gravida", 1, 0);
            field(txtPara, "txtPara", "Para", 1, 2);
            field(txtAbortion, "txtAbortion", "Abortion", 1, 4);
            field(txtLiving, "txtLiving", "Living", 2, 0);
            field(txtFDIU, "txtFDIU", "FDIU", 2, 2);
            field(txtStillBirth, "txtStillBirth", "Still Birth", 2, 4);
            field(txtGender, "txtGender", "Gender", 3, 0);
            field(txtBirthWt, "txtBirthWt", "Birth Weight", 3, 2);
            field(txtBodyLt, "txtBodyLt", "Body Length", 3, 4);
            field(txtAPGARScore, "txtAPGARScore", "APGAR Score", 4, 0);
            field(txtAnd, "txtAnd", "And", 4, 2);
            field(txtBabyOut, "txtBabyOut", "Baby Out Time", 4, 4);
            dtpPlacentaOutTime = new QTimeEdit(tab);
            dtpPlacentaOutTime->setObjectName(QStringLiteral("dtpPlacentaOutTime"));
            dtpPlacentaOutTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
            g->addWidget(new QLabel(QStringLiteral("Placenta Out"), tab), 5, 0);
            g->addWidget(dtpPlacentaOutTime, 5, 1);
            field(txtVaginalPack, "txtVaginalPack", "Vaginal Pack", 5, 2);
            // Each question has its own frame and button group, so a choice in one does not clear
            // the choice in another. The frame spans three columns, which lets two questions share
            // a row at columns 0 and 3.
            auto group = [&](const char* name, const char* title, QList<QRadioButton*> options, int r, int c) {
                auto* frame = new QGroupBox(QString::fromLatin1(title), tab);
                frame->setObjectName(QString::fromLatin1(name));
                auto* h = new QHBoxLayout(frame);
                auto* bg = new QButtonGroup(frame);
                for (QRadioButton* o : options) {
                    o->setParent(frame);
                    bg->addButton(o);
                    h->addWidget(o);
                }
                g->addWidget(frame, r, c, 1, 3);
            };
            // The button is returned without a parent. It has to be passed to group afterwards,
            // which gives it to a frame; a button left out would belong to nobody and never appear
            // in the tab.
            auto radio = [](const QString& name, const char* caption) {
                auto* r = new QRadioButton(QString::fromLatin1(caption));
                r->setObjectName(name);
                return r;
            };
            const char* const p1[] = {"Cephalic", "Breech", "Footling"};
            for (int k = 0; k < 3; ++k)
                m_optP1[std::size_t(k)] = radio(QStringLiteral("optP1_%1").arg(k), p1[k]);
            m_optP2[0] = radio(QStringLiteral("optP2_0"), "Duncan");
            m_optP2[1] = radio(QStringLiteral("optP2_1"), "Schultz");
            optEpNone = radio(QStringLiteral("optEpNone"), "None");
            optEpRight = radio(QStringLiteral("optEpRight"), "Right");
            optEpLeft = radio(QStringLiteral("optEpLeft"), "Left");
            optEpMedian = radio(QStringLiteral("optEpMedian"), "Median");
            optEpDeg1 = radio(QStringLiteral("optEpDeg1"), "First");
            optEpDeg2 = radio(QStringLiteral("optEpDeg2"), "Second");
            optEpDeg3 = radio(QStringLiteral("optEpDeg3"), "Third");
            optEpDeg4 = radio(QStringLiteral("optEpDeg4"), "Fourth");
            group("frmP1", "Presentation", {m_optP1[0], m_optP1[1], m_optP1[2]}, 6, 0);
            group("frmP2_0", "Presentation", {m_optP2[0], m_optP2[1]}, 6, 3);
            group("fraEpisiotomy", "Episiotomy", {optEpNone, optEpRight, optEpLeft, optEpMedian}, 7, 0);
            group("fraDegreeOfEpisiotomy", "Episiotomy Degree", {optEpDeg1, optEpDeg2, optEpDeg3, optEpDeg4}, 7, 3);
            break;
        }
        case 10: {
            // This frame is more than decoration: specimenTimesShown asks whether it is hidden to
            // decide if the specimen's moments count.
            Frame14 = addControl<QGroupBox>(tab, "Frame14");
            Frame14->setTitle(QStringLiteral("Specimen In and Out"));
            auto* fg = new QGridLayout(Frame14);
            dateSpecimenIn = new QDateEdit(Frame14);
            dateSpecimenIn->setObjectName(QStringLiteral("dateSpecimenIn"));
            dateSpecimenOut = new QDateEdit(Frame14);
            dateSpecimenOut->setObjectName(QStringLiteral("dateSpecimenOut"));
            dtpSpecimenIn = new QTimeEdit(Frame14);
            dtpSpecimenIn->setObjectName(QStringLiteral("dtpSpecimenIn"));
            dtpSpecimenOut = new QTimeEdit(Frame14);
            dtpSpecimenOut->setObjectName(QStringLiteral("dtpSpecimenOut"));
            for (QDateEdit* d : {dateSpecimenIn.data(), dateSpecimenOut.data()})
                d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            for (QTimeEdit* t : {dtpSpecimenIn.data(), dtpSpecimenOut.data()})
                t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
            fg->addWidget(new QLabel(QStringLiteral("Specimen In Date"), Frame14), 0, 0);
            fg->addWidget(dateSpecimenIn, 0, 1);
            fg->addWidget(new QLabel(QStringLiteral("Time Started"), Frame14), 0, 2);
            fg->addWidget(dtpSpecimenIn, 0, 3);
            fg->addWidget(new QLabel(QStringLiteral("Specimen Out Date"), Frame14), 1, 0);
            fg->addWidget(dateSpecimenOut, 1, 1);
            fg->addWidget(new QLabel(QStringLiteral("Time Finished"), Frame14), 1, 2);
            fg->addWidget(dtpSpecimenOut, 1, 3);
            v->addWidget(Frame14);
            break;
        }
        default:
            break;
        }
        v->addLayout(g);
        // A visible note stretches to fill its page. Where the note is hidden, the stretch takes
        // up that space and keeps the fields together at the top.
        if (hiddenNote)
            v->addStretch(1);
        strip->addTab(tab, QString::fromLatin1(caps[i]));
    }
}

void frmSurgicalMemo::buildControls(QWidget* w)
{
    // The base class goes first, because the connections below need the technique note and SSTab2
    // to exist.
    ORRecordForm::buildControls(w);
    // The detailed technique holds at most 2000 characters.
    connect(txtEntry(7), &QPlainTextEdit::textChanged, this, [this] {
        QPlainTextEdit* box = txtEntry(7);
        if (box->toPlainText().size() <= 2000)
            return;
        // Replacing the text would send textChanged again for the shortened text, so the signals
        // are held back until the handler returns.
        const QSignalBlocker quiet(box);
        // The cut is made at the end, wherever the user typed. Pasting 10 characters into the
        // middle of a note of 1995 gives 2005, and the last 5 of the old text are dropped, not the
        // pasted ones.
        box->setPlainText(box->toPlainText().left(2000));
        QTextCursor end = box->textCursor();
        // Setting the text puts the cursor at the start, so it is moved to the end, where typing
        // usually goes on.
        end.movePosition(QTextCursor::End);
        box->setTextCursor(end);
    });
    connect(SSTab2.data(), &QTabWidget::currentChanged, this, &frmSurgicalMemo::SSTab2_Click);
}

// Leaving "Operation Details" shows the delivery tab exactly for a
// caesarean procedure.
void frmSurgicalMemo::SSTab2_Click(int index)
{
    // The signal gives only the new tab, so the one being left is remembered here. It is updated
    // before the early return, so it stays right for every change: going from 0 to 2 runs the
    // check, going on from 2 to 3 does not.
    const int previous = m_previousTab;
    m_previousTab = index;
    if (previous != 0 || !isLoaded())
        return;
    // The check asks the database. An error is shown here rather than let out through Qt's signal
    // handling, and the delivery tab then stays as it was.
    try {
        setTabVisible(SSTab1, 6, Check_CesareanProcedure());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSurgicalMemo::openingLayout()
{
    // The window counts as standing on "Operation Details" at each opening, so the first move to
    // another tab runs the caesarean check.
    m_previousTab = 0;
    frmPatientIndex& index = form<frmPatientIndex>();
    // The index's boxes are read only while it is loaded. Otherwise the three hidden boxes keep
    // their contents, and the copies below are taken from those.
    if (index.isLoaded()) {
        txtRefnum->setText(index.txttoSMRefnum->text());
        txtProcName->setText(index.txttoSMProcName->text());
        txtProcID->setText(index.txttoSMProcID->text());
    }
    LoadedRefNum = txtRefnum->text();
    m_procName = txtProcName->text();
    m_procID = txtProcID->text();
    // "Operative Findings" is hidden for every client. Hiding keeps the positions of the other
    // tabs, so the numbers used here still match those of buildNotesTabs.
    setTabVisible(SSTab1, 8, false);
    if (isClient("ZEP")) {
        setTabVisible(SSTab1, 6, false);
        setTabVisible(SSTab1, 2, false);
        setTabVisible(SSTab1, 3, false);
    }
    Frame6->setEnabled(true);
}

// The hospital that keeps a sponge count sheet hides the specimen's moments
// with the other frames its memorandum leaves out.
bool frmSurgicalMemo::specimenTimesShown() const
{
    // isHidden is true only if the frame itself was hidden. isVisible would not do, because it is
    // also false whenever another tab is in front, and the specimen's moments would then depend on
    // the tab the user last looked at.
    return gSettings->ShowSpecimen() && Frame14 && !Frame14->isHidden();
}

// Sets the starting values and must run before loadExtras. That method leaves a picker alone when
// its column holds no valid moment, so what is set here stays on show for such a record.
void frmSurgicalMemo::initialExtras()
{
    dtpMenarche->setDate(gServerDate.date());
    dtpLMP->setDate(gServerDate.date());
    // loadExtras writes this box only when the column has text, so without clearing it a former
    // record's baby out time could remain.
    txtBabyOut->clear();
    dtpPlacentaOutTime->setTime(gServerDate.time());
    dtpTimeOfInduction->setTime(gServerDate.time());
    Load_RoomList();
}

void frmSurgicalMemo::Load_RoomList()
{
    Load_ORRoomList(cboORRoom);
}

// The client's wording and layout come on top of what openingLayout has set. The hidden controls
// still exist and can be read, which extraColumns relies on for the fields it saves for every
// client.
void frmSurgicalMemo::openingDone()
{
    if (isClient(kNubek)) {
        window()->setWindowTitle(QStringLiteral("Operating Room Record"));
        lblOperation(10)->setText(QStringLiteral("Op.Date Start:"));
        lblOperation(1)->setText(QStringLiteral("Op.Time Start:"));
        lblOperation(11)->setText(QStringLiteral("Op.Date End:"));
        lblOperation(2)->setText(QStringLiteral("Op.Time End:"));
        lblOperation(9)->setText(QStringLiteral("Anes.Date Start:"));
        lblOperation(3)->setText(QStringLiteral("Anes.Time Start:"));
        lblOperation(12)->setText(QStringLiteral("Anes.Date End:"));
        lblOperation(8)->setText(QStringLiteral("Anes.Time End:"));
        Label1_13->setText(QStringLiteral("Anesthesia,Agent, Medications and Supply."));
        SSTab1->setTabText(4, QStringLiteral("Anes/Agent/Meds/Sups"));
        setTabVisible(SSTab1, 2, false);
        setTabVisible(SSTab1, 5, false);
        SSTab1->setTabText(7, QStringLiteral("Operative Technique"));
        Label1_12->setText(QStringLiteral("Operative Technique"));
        // Hiding Frame14 also makes specimenTimesShown answer false, so this loop affects more
        // than the look of the window.
        for (QGroupBox* f : {Frame9.data(), Frame5.data(), Frame8.data(), Frame14.data(), Frame15.data()})
            f->hide();
        Frame16->show();
        Init_SpongeGrid();
    }
    // The case number is not among the columns loadExtras reads. It has its own query, made only
    // when the setting offers the entry.
    if (gSettings->OREnableCaseNumberEntry())
        Load_CaseNumber();
}

void frmSurgicalMemo::loadExtras(const RecordSet& rs)
{
    auto text = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)).toString(); };
    auto when = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)).toDateTime(); };
    // Every client's window offers the sutures box, so every client's
    // record keeps what is typed in it.
    txtSutures->setPlainText(text("SuturesText"));
    // extraColumns leaves out the same columns under the same test. If only one side changed, a
    // save could write boxes that were never loaded over the stored values.
    if (!isClient(kNubek)) {
        if (when("Menarche").isValid())
            dtpMenarche->setDate(when("Menarche").date());
        if (when("LMP").isValid())
            dtpLMP->setDate(when("LMP").date());
        if (when("PlacentaOut").isValid())
            dtpPlacentaOutTime->setTime(when("PlacentaOut").time());
        if (!text("Babyout").isEmpty())
            txtBabyOut->setText(text("Babyout"));
        if (when("TimeOfInduction").isValid())
            dtpTimeOfInduction->setTime(when("TimeOfInduction").time());
        // The column names and pickers given here are the ones extraColumns later passes to
        // heldMoment, so a renamed column must change in both. Placenta out and induction go with
        // dtpOp because their own pickers show only a time.
        holdMoment(rs, "Menarche", dtpMenarche);
        holdMoment(rs, "LMP", dtpLMP);
        holdMoment(rs, "PlacentaOut", dtpOp, dtpPlacentaOutTime);
        holdMoment(rs, "TimeOfInduction", dtpOp, dtpTimeOfInduction);
        // The names are not uniform: the first sponge count is stored in Sponge4 and the last in
        // Sponge4Final, while instruments use InstrumentsInitial and InstrumentsFinal.
        // extraColumns repeats the same pairs for saving.
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {txtInstrumentInitial, "InstrumentsInitial"}, {txtInstrumentFinal, "InstrumentsFinal"}, {txtSponge4Initial, "Sponge4"}, {txtSponge4Final, "Sponge4Final"}, {txtSponge8Initial, "Sponge8"}, {txtSponge8Final, "Sponge8Final"}, {txtPeanutsInitial, "Peanuts"}, {txtPeanutsFinal, "PeanutsFinal"}, {txtVisceralPackInitial, "VisceralPack"}, {txtVisceralPackFinal, "VisceralPackFinal"}, {txtNeedlesInitial, "Needles"}, {txtNeedlesFinal, "NeedlesFinal"}, {txtAnestheticAgent, "AnestheticAgent"}, {txtVSHR, "PreOPHR"}, {txtVSO2Sat, "PreOPO2Sat"}, {txtVSWT, "PreOPWt"}, {txtGravida, "Gravida"}, {txtPara, "Para"}, {txtAbortion, "Abortion"}, {txtLiving, "Living"}, {txtFDIU, "FDIU"}, {txtStillBirth, "StillBirth"}, {txtGender, "Gender"}, {txtBirthWt, "BirthWeight"}, {txtBodyLt, "BodyLength"}, {txtAPGARScore, "ApgarScore"}, {txtAnd, "SMAnd"}, {txtVaginalPack, "VaginalPack"}};
        for (const auto& [b, c] : boxes)
            b->setText(text(c));
        // One letter is stored for each choice: C, B and F stand for buttons 0, 1 and 2. An empty
        // or unknown letter checks nothing and leaves the buttons as they are.
        const QString p1 = text("PresentationCBF");
        if (p1 == QLatin1String("C"))
            optP1(0)->setChecked(true);
        else if (p1 == QLatin1String("B"))
            optP1(1)->setChecked(true);
        else if (p1 == QLatin1String("F"))
            optP1(2)->setChecked(true);
        const QString p2 = text("PresentationDS");
        if (p2 == QLatin1String("D"))
            optP2(0)->setChecked(true);
        else if (p2 == QLatin1String("S"))
            optP2(1)->setChecked(true);
        // N records that "None" was chosen, which is different from an empty column, where no
        // choice was made.
        const QString ep = text("Episiotomy");
        if (ep == QLatin1String("R"))
            optEpRight->setChecked(true);
        else if (ep == QLatin1String("L"))
            optEpLeft->setChecked(true);
        else if (ep == QLatin1String("M"))
            optEpMedian->setChecked(true);
        else if (ep == QLatin1String("N"))
            optEpNone->setChecked(true);
        const QString deg = text("EpisiotomyDegree");
        if (deg == QLatin1String("1"))
            optEpDeg1->setChecked(true);
        else if (deg == QLatin1String("2"))
            optEpDeg2->setChecked(true);
        else if (deg == QLatin1String("3"))
            optEpDeg3->setChecked(true);
        else if (deg == QLatin1String("4"))
            optEpDeg4->setChecked(true);
    }
    // The order follows the txtPreop boxes: 0 is BP, 1 temperature, 2 PreOPPR and 3 RR.
    // extraColumns reads box 2 by this number.
    const char* const pre[] = {"PreOPBP", "PreOPTemp", "PreOPPR", "PreOPRR"};
    for (int i = 0; i < 4; ++i)
        txtPreop(i)->setText(text(pre[i]));
    txtInductions->setPlainText(text("Inductions"));
    // BP, RR and temperature are shown a second time in the vital signs tab. extraColumns saves
    // them from these boxes, so they must be filled even for a client whose tab is hidden, or a
    // save would blank the columns.
    txtVSBP->setText(text("PreOPBP"));
    txtVSRR->setText(text("PreOPRR"));
    txtVSTemp->setText(text("PreOPTemp"));
}

// Hands the check four questions as functions, so each reads the boxes as they stand when it is
// asked, not as they stand now. They refer to this window, which must therefore outlive the check.
void frmSurgicalMemo::askQuestions(orrecord::RecordCheck& c)
{
    c.procedureKnown = [this] { return Check_ProcedureCode(); };
    c.surgeonsKnown = [this] { return Check_SurgeonCode(); };
    c.anesthesiologistKnown = [this] { return Check_AnesthesiologistCode(); };
    c.anesthesiaGiven = [this] { return Check_AnesthesiaType(); };
}

bool frmSurgicalMemo::Check_ProcedureCode()
{
    // A blank box counts as unknown without a lookup.
    if (txtOPerformed->text().trimmed().isEmpty())
        return false;
    // A code is accepted from either list, OR or DR. The second is asked only when the first does
    // not know the code.
    return OR_IsItemCode(QStringLiteral("OR"), txtOPerformed->text()) || OR_IsItemCode(QStringLiteral("DR"), txtOPerformed->text());
}

// The answer runs opposite to the Check_ methods: true means something is missing, the user has
// been told and the box is shown; false means nothing here stands in the way.
bool frmSurgicalMemo::extraChecks()
{
    if (gSettings->OREnableCaseNumberEntry() && txtCaseNo->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter Case Number."), vbInformation, QStringLiteral("Notification"));
        showBox(txtCaseNo);
        return true;
    }
    if (isClient(kNubek) && grdSponges) {
        // A counted sponge needs its initial count, or the sheet cannot be kept.
        for (int r = 1; r < grdSponges->Rows(); ++r) {
            if (Check_SpongeRowComplete(r) && grdSponges->TextMatrix(r, spInitial).trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Please enter the initial count of %1.").arg(grdSponges->TextMatrix(r, spSponge)), vbInformation,
                       QStringLiteral("Notification"));
                showBox(grdSponges);
                return true;
            }
        }
    }
    return false;
}

// Collects column names and values from the controls as they are now. Nothing is written here;
// saveExtras does that, so a new field needs an entry here and its counterpart in the loading.
QList<ORRecordForm::Column> frmSurgicalMemo::extraColumns()
{
    QList<Column> c{{QStringLiteral("TotalFluids"), txtFluids->text()},
                    {QStringLiteral("BloodLoss"), txtBloodLoss->text()},
                    {QStringLiteral("BloodProducts"), txtBloodProd->text()},
                    {QStringLiteral("PreOPPR"), txtPreop(2)->text()},
                    {QStringLiteral("SuturesText"), txtSutures->toPlainText()}};
    if (!isClient(kNubek)) {
        // Gives the code of the first checked button, or empty text if none is checked. With
        // "Breech" checked it returns B, from which loadExtras checks the same button again.
        auto pick = [](std::initializer_list<std::pair<QRadioButton*, const char*>> options) {
            for (const auto& [o, code] : options)
                if (o->isChecked())
                    return QString::fromLatin1(code);
            return QString();
        };
        c << Column{QStringLiteral("InstrumentsInitial"), txtInstrumentInitial->text()}
          << Column{QStringLiteral("InstrumentsFinal"), txtInstrumentFinal->text()}
          << Column{QStringLiteral("Sponge4"), txtSponge4Initial->text()}
          << Column{QStringLiteral("Sponge4Final"), txtSponge4Final->text()}
          << Column{QStringLiteral("Sponge8"), txtSponge8Initial->text()}
          << Column{QStringLiteral("Sponge8Final"), txtSponge8Final->text()}
          << Column{QStringLiteral("Peanuts"), txtPeanutsInitial->text()}
          << Column{QStringLiteral("PeanutsFinal"), txtPeanutsFinal->text()}
          << Column{QStringLiteral("VisceralPack"), txtVisceralPackInitial->text()}
          << Column{QStringLiteral("VisceralPackFinal"), txtVisceralPackFinal->text()}
          << Column{QStringLiteral("Needles"), txtNeedlesInitial->text()}
          << Column{QStringLiteral("NeedlesFinal"), txtNeedlesFinal->text()}
          << Column{QStringLiteral("AnestheticAgent"), txtAnestheticAgent->text()}
          << Column{QStringLiteral("PreOPHR"), txtVSHR->text()}
          << Column{QStringLiteral("PreOPO2Sat"), txtVSO2Sat->text()}
          << Column{QStringLiteral("PreOPWt"), txtVSWT->text()}
          << Column{QStringLiteral("Menarche"), heldMoment("Menarche", dtpMenarche)}
          << Column{QStringLiteral("LMP"), heldMoment("LMP", dtpLMP)}
          << Column{QStringLiteral("Babyout"), txtBabyOut->text()}
          << Column{QStringLiteral("PlacentaOut"), heldMoment("PlacentaOut", dtpOp, dtpPlacentaOutTime)}
          << Column{QStringLiteral("TimeOfInduction"), heldMoment("TimeOfInduction", dtpOp, dtpTimeOfInduction)}
          << Column{QStringLiteral("Gravida"), txtGravida->text()} << Column{QStringLiteral("Para"), txtPara->text()}
          << Column{QStringLiteral("Abortion"), txtAbortion->text()} << Column{QStringLiteral("Living"), txtLiving->text()}
          << Column{QStringLiteral("FDIU"), txtFDIU->text()} << Column{QStringLiteral("StillBirth"), txtStillBirth->text()}
          << Column{QStringLiteral("Gender"), txtGender->text()} << Column{QStringLiteral("BirthWeight"), txtBirthWt->text()}
          << Column{QStringLiteral("BodyLength"), txtBodyLt->text()} << Column{QStringLiteral("ApgarScore"), txtAPGARScore->text()}
          << Column{QStringLiteral("SMAnd"), txtAnd->text()} << Column{QStringLiteral("VaginalPack"), txtVaginalPack->text()}
          << Column{QStringLiteral("PresentationCBF"), pick({{optP1(0), "C"}, {optP1(1), "B"}, {optP1(2), "F"}})}
          << Column{QStringLiteral("PresentationDS"), pick({{optP2(0), "D"}, {optP2(1), "S"}})}
          << Column{QStringLiteral("Episiotomy"),
                    pick({{optEpRight, "R"}, {optEpLeft, "L"}, {optEpMedian, "M"}, {optEpNone, "N"}})}
          << Column{QStringLiteral("EpisiotomyDegree"),
                    pick({{optEpDeg1, "1"}, {optEpDeg2, "2"}, {optEpDeg3, "3"}, {optEpDeg4, "4"}})};
    }
    c << Column{QStringLiteral("Inductions"), txtInductions->toPlainText()}
      << Column{QStringLiteral("PreOPBP"), txtVSBP->text()} << Column{QStringLiteral("PreOPRR"), txtVSRR->text()}
      << Column{QStringLiteral("PreOPTemp"), txtVSTemp->text()};
    // With the setting off, Load_CaseNumber has not filled the box. Saving it anyway would replace
    // a stored case number with empty text.
    if (gSettings->OREnableCaseNumberEntry())
        c << Column{QStringLiteral("CaseNumber"), txtCaseNo->text()};
    return c;
}

// Each column is a separate update on the row of RecordNum, so that number must already be the
// saved record's. An exception in one update would end the loop and leave the later columns and
// the sponge count unwritten.
void frmSurgicalMemo::saveExtras()
{
    for (const Column& c : extraColumns())
        Update_MasterColumn(RecordNum, c.name, c.value);
    if (isClient(kNubek) && grdSponges)
        Save_SpongeCount();
}

// The procedure code now in the box decides the form: one listed as post partum prints that form,
// any other the memorandum. Both reports take the patient's number first and the record number
// second, and the station log is written after the report has been shown.
void frmSurgicalMemo::printRecord()
{
    if (Check_PostPartumProcedure()) {
        Open_Report(Report_Path(QStringLiteral("Postpartum.RPT")), {txtId->text(), RecordNum});
        Show_Report(false, QStringLiteral("POST PARTUM FORM"), false, true, false);
        Save_StationLog(txtId->text(), QStringLiteral("PRINT POST PARTUM FORM"), loggedInUser(), QStringLiteral("OR"));
    } else {
        Open_Report(Report_Path(QStringLiteral("SurgicalMemorandum.RPT")), {txtId->text(), RecordNum});
        Show_Report(false, QStringLiteral("SURGICAL MEMORANDUM"), false, true, false);
        Save_StationLog(txtId->text(), QStringLiteral("PRINT SURGICAL MEMORANDUM"), loggedInUser(), QStringLiteral("OR"));
    }
}

// Only the presence of a row matters, so which procedures count is decided by the table and not in
// code. The typed code is passed as a parameter, so a quote in it does no harm to the statement.
bool frmSurgicalMemo::Check_CesareanProcedure()
{
    return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbIsCesareanPRC WHERE PrcID = ?"), {txtOPerformed->text()}).Eof();
}

// Works like the caesarean check on a table of its own, so a procedure can be in both, in one or
// in neither.
bool frmSurgicalMemo::Check_PostPartumProcedure()
{
    return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbIsForPostPartum WHERE PrcID = ?"), {txtOPerformed->text()}).Eof();
}

void frmSurgicalMemo::Load_CaseNumber()
{
    // COALESCE turns a missing number into empty text. An empty or non-numeric RecordNum becomes 0
    // in the conversion, and the query then looks for operation 0.
    RecordSet rs = db().open(QStringLiteral("SELECT COALESCE(CaseNumber, '') AS CaseNumber FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"),
                             {RecordNum.toLongLong()});
    // Without a row the box is emptied, so the number of a record shown earlier does not stay
    // behind.
    txtCaseNo->setText(rs.Eof() ? QString() : rs.Fields(QStringLiteral("CaseNumber")).toString());
}
