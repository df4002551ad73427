/*
 * Builds the two-tab profile page, fills it from the stored profile and writes it back once a user
 * has signed. Get_PatientProfile blanks the controls, copies the loaded codes into the m_ arrays
 * and ticks the boxes those codes point to; cmdSaveprofile_Click goes the other way and turns
 * ticked boxes into codes through collect. cmdUpdate_Click has to run before a save, because it
 * enables the Save button and opens the texts. Ticks made by the user and ticks made by a load
 * both fire toggled, so the limits on allergies, family and past history hold for both.
 */
#include "chart/pgPatientProfile.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"

#include "chart/chartpatient.h"
#include "chart/modClinicalSummary.h"
#include "chart/modPatientProfile.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The position in this list is the box index that Allergy_Code and Allergy_Index work with, so
// reordering the captions would put stored codes under other names.
const char* const kAllergies[12] = {"Fish (tuna)", "Eggs", "Shrimps", "Crabs", "Chicken", "Salted Fish",
                                    "Anchovy Sauce", "Penicillin", "Aspirin", "Urobison (IVP)", "Pollens", "House Dust"};
// The stored code is the position plus one: "Diabetes" at index 4 is saved as "5". Inserting or
// moving a caption changes what existing records mean.
const char* const kFamily[8] = {"Cancer", "Tuberculosis", "Kidney Disease", "Heart Disease",
                                "Diabetes", "Henophilia", "Arthritis", "Nervous"};
const char* const kPersonal[3] = {"Smoking", "Alcohol Intake", "Use/Abuse of Prohibited Drugs"};
// Numbered like the family list, so "Asthma" at index 11 is saved as "12". The 18 given to limit
// and Numbered_Index must follow the length of this list.
const char* const kPast[18] = {"Measles", "Whooping Cough", "Mumps", "Chicken Pox", "Tonsilitis", "Scarlet Fever",
                               "Diptheria", "Rheumatic Fever", "Typhoid Fever", "Malaria", "Pleurisy", "Asthma",
                               "Influenza", "Arthritis", "Amoebiasis", "HIV", "Gonorrhea", "Syphilis"};

QPlainTextEdit* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character. The Enter handling of the lymph-node
    // box depends on this.
    box->setTabChangesFocus(true);
    return box;
}

// N is deduced from the captions and from the boxes together, so lists of different length do not
// compile. Boxes are laid out row by row: with three columns, box 7 lands in row 2, column 1.
template <int N>
QGroupBox* makeList(QWidget* parent, const QString& title, const char* prefix, const char* const (&captions)[N],
                    QCheckBox* (&boxes)[N], int columns)
{
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), frame);
        boxes[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
        grid->addWidget(boxes[i], i / columns, i % columns);
    }
    return frame;
}

int ticked(QCheckBox* const* boxes, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += boxes[i]->isChecked() ? 1 : 0;
    return n;
}

// The codes of the ticked boxes, in box order, into the places; the rest empty.
template <int N, int P>
void collect(QCheckBox* (&boxes)[N], QString (&places)[P], const std::function<QString(int)>& code)
{
    // Stops when the places are full, so a tick beyond P would be dropped without a message; the
    // limit handlers keep the lists from getting there. With boxes 2 and 6 of the past history
    // ticked, the places become "3", "7" and two empty strings.
    int next = 0;
    for (QString& p : places)
        p.clear();
    for (int i = 0; i < N && next < P; ++i)
        if (boxes[i]->isChecked())
            places[next++] = code(i);
}

} // namespace

pgPatientProfile::pgPatientProfile(ChartPatient& chart, QWidget* parent) : QWidget(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("pgPatientProfile"));
    buildControls();
}

void pgPatientProfile::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    tabPatientProfile = new QTabWidget(this);
    tabPatientProfile->setObjectName(QStringLiteral("tabPatientProfile"));
    layout->addWidget(tabPatientProfile, 1);
    auto* admitting = new QWidget(tabPatientProfile);
    auto* physical = new QWidget(tabPatientProfile);
    tabPatientProfile->addTab(admitting, QStringLiteral("Admitting Information"));
    tabPatientProfile->addTab(physical, QStringLiteral("Physical Examination"));

    auto* a = new QGridLayout(admitting);
    auto* allergies = makeList(admitting, QStringLiteral("Allergies:"), "chkAllergy", kAllergies, chkAllergy, 3);
    txtAllergyOthers = makeBox(allergies, "txtAllergyOthers");
    // Twelve boxes in three columns take rows 0 to 3, so the free text goes into row 4 across the
    // full width. The eight family boxes in two columns also end at row 3.
    static_cast<QGridLayout*>(allergies->layout())->addWidget(txtAllergyOthers, 4, 0, 1, 3);
    auto* family = makeList(admitting, QStringLiteral("Family History:"), "chkFH", kFamily, chkFH, 2);
    txtFMOthers = makeBox(family, "txtFMOthers");
    static_cast<QGridLayout*>(family->layout())->addWidget(txtFMOthers, 4, 0, 1, 2);
    // The doubled ampersand shows as a single one; a lone "&" would be taken as a shortcut marker.
    auto* personal = makeList(admitting, QStringLiteral("Personal && Social History"), "chkKXV", kPersonal, chkKXV, 1);
    auto* past = makeList(admitting, QStringLiteral("Past History:"), "chkPH", kPast, chkPH, 3);
    txtBriefHistory = makeBox(admitting, "txtBriefHistory");
    a->addWidget(allergies, 0, 0);
    a->addWidget(family, 0, 1);
    a->addWidget(personal, 1, 0);
    a->addWidget(past, 1, 1);
    a->addWidget(new QLabel(QStringLiteral("Brief History:"), admitting), 2, 0);
    a->addWidget(txtBriefHistory, 3, 0, 1, 2);

    auto* p = new QGridLayout(physical);
    struct Region {
        QPlainTextEdit** box;
        const char* name;
        const char* label;
    };
    // Holds the addresses of the member pointers, so the loop below can create each box and store
    // it in its member. The order here is the order on the tab.
    const Region regions[] = {{&txtSkin, "txtSkin", "Skin"},
                              {&txtHeadNeck, "txtHeadNeck", "Head/ Neck"},
                              {&txtThorax, "txtThorax", "Thorax"},
                              {&txtAbdomen, "txtAbdomen", "Abdomen"},
                              {&txtExtremeties, "txtExtremeties", "Extremeties"},
                              {&txtLympNodes, "txtLympNodes", "Lymp Nodes"},
                              {&txtGenitalia, "txtGenitalia", "Genitalia"},
                              {&txtRectal, "txtRectal", "Rectal"},
                              {&txtNeurological, "txtNeurological", "Neuro Exam"},
                              {&txtOtherPE, "txtOtherPE", "Other Physical Examination Data"}};
    int row = 0;
    for (const Region& r : regions) {
        *r.box = makeBox(physical, r.name);
        p->addWidget(new QLabel(QString::fromLatin1(r.label), physical), row, 0);
        p->addWidget(*r.box, row, 1);
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    auto makeButton = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    cmdUpdate = makeButton("cmdUpdate", "&Edit");
    cmdSaveprofile = makeButton("cmdSaveprofile", "&Save");
    cmdProfileRefresh = makeButton("cmdProfileRefresh", "Refresh");
    cmdViewSummary = makeButton("cmdViewSummary", "View Clinical Summary");
    buttons->addStretch();
    layout->addLayout(buttons);
    // Save stays off until Edit is pressed, and goes off again after a successful save.
    cmdSaveprofile->setEnabled(false);
    txtBriefHistory->setReadOnly(true);

    // toggled also fires on setChecked, so ticks set while loading run through the same limit as
    // ticks made by hand. The personal history boxes get no handler, since all three may be ticked
    // together.
    for (int i = 0; i < 12; ++i)
        connect(chkAllergy[i], &QCheckBox::toggled, this, [this, i] { chkAllergy_Click(i); });
    for (int i = 0; i < 8; ++i)
        connect(chkFH[i], &QCheckBox::toggled, this, [this, i] { chkFH_Click(i); });
    for (int i = 0; i < 18; ++i)
        connect(chkPH[i], &QCheckBox::toggled, this, [this, i] { chkPH_Click(i); });
    txtLympNodes->installEventFilter(this);
    connect(cmdUpdate, &QPushButton::clicked, this, &pgPatientProfile::cmdUpdate_Click);
    connect(cmdSaveprofile, &QPushButton::clicked, this, &pgPatientProfile::cmdSaveprofile_Click);
    connect(cmdProfileRefresh, &QPushButton::clicked, this, &pgPatientProfile::cmdProfileRefresh_Click);
    connect(cmdViewSummary, &QPushButton::clicked, this, &pgPatientProfile::cmdViewSummary_Click);
}

// Returning true swallows the key before the box sees it; other events and other widgets go on to
// the base class.
bool pgPatientProfile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtLympNodes && event->type() == QEvent::KeyPress)
        return txtLympNodes_KeyPress(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool pgPatientProfile::txtLympNodes_KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter is replaced by a Tab sent to the same box, which moves the focus because the box was
    // made with setTabChangesFocus. The Tab passes through this filter too, but is neither Return
    // nor Enter and so goes on to the box without looping.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(txtLympNodes, &tab);
    return true;
}

// The order is the order of PatientProfile::PE, used for loading and saving alike: PE[0] is the
// skin, PE[5] the lymph nodes. Changing it would put stored findings under another region.
// txtOtherPE is kept out because it has its own field.
std::array<QPlainTextEdit*, 9> pgPatientProfile::bodyRegions() const
{
    return {txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes, txtGenitalia, txtRectal, txtNeurological};
}

// Runs after the box has changed, so the count includes the new tick. With five allergies ticked,
// a sixth makes the count 6, which is over 5, and the box at Index is unticked again. Unticking
// can't exceed the maximum and returns at once.
void pgPatientProfile::limit(QCheckBox* const* boxes, int count, int Index, int max, const QString& message)
{
    if (ticked(boxes, count) <= max)
        return;
    {
        // Keeps the untick from calling the handler again. The inner block ends the silence before
        // the message is shown.
        const QSignalBlocker quiet(boxes[Index]);
        boxes[Index]->setChecked(false);
    }
    MsgBox(message, vbInformation, kNotification);
}

void pgPatientProfile::chkAllergy_Click(int Index)
{
    // Five matches the places in m_allergy; the two lists limited to four match m_fh and m_ph in
    // the same way.
    limit(chkAllergy, 12, Index, 5, QStringLiteral("You may only choose five(5) allergies."));
}

void pgPatientProfile::chkFH_Click(int Index)
{
    limit(chkFH, 8, Index, 4, QStringLiteral("You may only select four(4) items."));
}

void pgPatientProfile::chkPH_Click(int Index)
{
    limit(chkPH, 18, Index, 4, QStringLiteral("You may only select four(4) items."));
}

// Everything is blanked before the load, because ticks left from the previous patient would count
// towards the limits and push out loaded ones. If the load fails, the error is shown and the page
// keeps whatever was filled in up to then.
void pgPatientProfile::Get_PatientProfile()
{
    tabPatientProfile->setCurrentIndex(0);
    for (QCheckBox* b : chkAllergy)
        b->setChecked(false);
    for (QCheckBox* b : chkFH)
        b->setChecked(false);
    for (QCheckBox* b : chkKXV)
        b->setChecked(false);
    for (QCheckBox* b : chkPH)
        b->setChecked(false);
    // The arrays are walked through pointers to their first element, so their lengths are lost;
    // comparing with m_allergy picks out the one with five places.
    for (QString* list : {m_allergy, m_ph, m_fh})
        for (int i = 0; i < (list == m_allergy ? 5 : 4); ++i)
            list[i].clear();
    for (QString& c : m_kxv)
        c.clear();
    txtBriefHistory->clear();
    for (int i = 0; i < 9; ++i)
        bodyRegions()[i]->clear();
    txtAllergyOthers->clear();
    txtFMOthers->clear();
    txtOtherPE->clear();

    try {
        const QString idNum = m_chart.AdmissionNumber();
        const PatientProfile p = Load_PatientProfile(m_chart.HospitalNumber(), idNum);
        if (p.HasAllergies) {
            for (int i = 0; i < 5; ++i)
                m_allergy[i] = p.Allergy[i];
            txtAllergyOthers->setPlainText(p.AllergyOthers);
        }
        // Works on the cleared array when there are no stored allergies. A code for which
        // Allergy_Index gives a negative index ticks nothing.
        for (const QString& code : m_allergy) {
            const int i = Allergy_Index(code);
            if (i >= 0)
                chkAllergy[i]->setChecked(true);
        }
        if (p.HasProfile) {
            for (int i = 0; i < 4; ++i) {
                m_ph[i] = p.PH[i];
                m_fh[i] = p.FH[i];
            }
            for (int i = 0; i < 3; ++i)
                m_kxv[i] = p.KXV[i];
            txtBriefHistory->setPlainText(p.BriefHistory);
            for (int i = 0; i < 9; ++i)
                bodyRegions()[i]->setPlainText(p.PE[i]);
            txtOtherPE->setPlainText(p.PEOthers);
            txtFMOthers->setPlainText(p.FMOthers);
        }
        // Must follow the profile block: where a history exists, its texts replace the brief
        // history and the other examination data just set from the profile.
        if (p.HasHistory) {
            txtBriefHistory->setPlainText(p.HistoryBriefHistory);
            txtOtherPE->setPlainText(p.HistoryPhysicalExamination);
        }
        // The second argument is the number of boxes in the list, and a negative result is
        // skipped, so an empty place or an unusable code can't index outside the array.
        for (const QString& code : m_ph)
            if (const int i = Numbered_Index(code, 18); i >= 0)
                chkPH[i]->setChecked(true);
        for (const QString& code : m_fh)
            if (const int i = Numbered_Index(code, 8); i >= 0)
                chkFH[i]->setChecked(true);
        for (const QString& code : m_kxv)
            if (const int i = Numbered_Index(code, 3); i >= 0)
                chkKXV[i]->setChecked(true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void pgPatientProfile::cmdUpdate_Click()
{
    for (QPlainTextEdit* box : {txtBriefHistory, txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes,
                                txtGenitalia, txtRectal, txtNeurological, txtAllergyOthers, txtOtherPE, txtFMOthers})
        box->setReadOnly(false);
    const bool visit = isVisitNumber(m_chart.AdmissionNumber());
    // The header's history fields stay closed for a visit number, and also wherever the client
    // profile has the chart open on this page. The texts of the page itself are opened in either
    // case.
    const bool locked = visit || clientProfile().chartOpensOnProfile;
    m_chart.SetHistoryEditable(!locked);
    cmdSaveprofile->setEnabled(true);
}

void pgPatientProfile::cmdSaveprofile_Click()
{
    QString signer;
    PatientProfile p;
    // The page is read before the signature is asked for, so the record holds what was on screen
    // when Save was pressed.
    collect(chkAllergy, p.Allergy, [](int i) { return Allergy_Code(i); });
    collect(chkPH, p.PH, [](int i) { return QString::number(i + 1); });
    collect(chkKXV, p.KXV, [](int i) { return QString::number(i + 1); });
    collect(chkFH, p.FH, [](int i) { return QString::number(i + 1); });
    p.AllergyOthers = txtAllergyOthers->toPlainText();
    p.BriefHistory = txtBriefHistory->toPlainText();
    for (int i = 0; i < 9; ++i)
        p.PE[i] = bodyRegions()[i]->toPlainText();
    p.PEOthers = txtOtherPE->toPlainText();
    p.FMOthers = txtFMOthers->toPlainText();

    // Repeats until a user is accepted or the question is answered with anything but Yes; giving
    // up leaves the page open for editing with nothing stored. The right is required again before
    // each attempt.
    for (;;) {
        form<frmTransaction_UserValidation>().RequireRight(UserRight::UpdateProfile, RightsRefusal::UpdateProfile);
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            break;
        if (MsgBox(QStringLiteral("Unable to continue this transaction! ") + vbCrLf
                       + QStringLiteral("Are you sure you want to update the Patient Profile?"),
                   vbYesNo + vbInformation, QStringLiteral("Confirmation"))
            != vbYes)
            return;
    }

    try {
        Get_ServerDate();
        // Committed before the success message: a poll that fires while the
        // message is up must not run inside the save.
        Save_PatientProfile(m_chart.HospitalNumber(), m_chart.AdmissionNumber(), p, m_chart.AdmittingDiagnosis(),
                            m_chart.ChiefComplaints(), gServerDate, signer);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Saving Patient Profile  ") + QString::fromUtf8(e.what()), vbOKOnly);
        // Leaves Save enabled and the texts writable, so the user can try again without typing
        // anything twice.
        return;
    }
    cmdSaveprofile->setEnabled(false);
    MsgBox(QStringLiteral("Patient Profile Successfully Updated."), vbInformation, kNotification);
    for (QPlainTextEdit* box : {txtBriefHistory, txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes,
                                txtGenitalia, txtRectal, txtNeurological, txtAllergyOthers, txtOtherPE, txtFMOthers})
        box->setReadOnly(true);
    m_chart.SetHistoryEditable(false);
    // Has its own try block because the profile is already stored: a header that can't be read is
    // reported by itself and not as a failed save.
    try {
        m_chart.ReloadHeader();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Unsaved changes are replaced by the stored profile. The Save button and the read-only state stay
// as they were, so a page opened with Edit remains open.
void pgPatientProfile::cmdProfileRefresh_Click()
{
    Get_PatientProfile();
}

void pgPatientProfile::cmdViewSummary_Click()
{
    QString idNum = m_chart.AdmissionNumber();
    // Spaces are taken out of this copy of the number before it goes to the summary; the chart's
    // own number is not changed.
    idNum.remove(QLatin1Char(' '));
    Print_ClinicalSummary(idNum);
}
