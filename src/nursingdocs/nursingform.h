#pragma once
// What the perioperative nursing records share: the one-column keeping of a
// group of repeated controls (the multi-value list), the window frame (a
// modal dialog that scrolls on a small screen), the re-validation before a
// write, printing through a template, the delete with its audit row, the
// doctor pick and the upper-case key filter.
#include "platform/db/recordset.h"
#include "platform/ui/form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QPushButton;
class QToolButton;
class QLabel;
class QGridLayout;
class QDateEdit;
class QTimeEdit;

// A group of repeated controls of a window (txtRemarks(0) ... txtRemarks(21)).
// The controls live with the window; after an unload every entry reads null.
template <class T>
class CtlArray {
public:
    T* operator[](int i) const { return (i >= 0 && i < m_items.size()) ? m_items.at(i).data() : nullptr; }
    T* operator()(int i) const { return (*this)[i]; }
    void set(int i, T* control)
    {
        while (m_items.size() <= i)
            m_items.append(QPointer<T>());
        m_items[i] = control;
    }
    void clear() { m_items.clear(); }
    int size() const { return int(m_items.size()); }
    // The controls from index `from` to `to`, both included, in index order.
    QList<T*> range(int from, int to) const
    {
        QList<T*> out;
        for (int i = from; i <= to; ++i)
            out << (*this)[i];
        return out;
    }

private:
    QList<QPointer<T>> m_items;
};

// The multi-value list: a group's values kept in one text column, each
// preceded by ":;".
namespace nursinglist {

inline const QString kSeparator = QStringLiteral(":;");

QString encode(const QStringList& values);
// The stored values in saving order. A column that is Null or at most one
// character long holds no list: nothing is applied (applied = false).
QStringList decode(const QVariant& column, bool* applied = nullptr);

// A text box gives its text; an option button "Y" or "N"; a check box "1"
// when it is checked or greyed, else "0".
QString encodeTexts(const QList<QLineEdit*>& group);
QString encodeOptions(const QList<QRadioButton*>& group);
QString encodeChecks(const QList<QCheckBox*>& group);
// Element k goes to the k-th control; controls beyond the stored values keep
// their state.
void applyTexts(const QVariant& column, const QList<QLineEdit*>& group);
void applyOptions(const QVariant& column, const QList<QRadioButton*>& group);
void applyChecks(const QVariant& column, const QList<QCheckBox*>& group);

} // namespace nursinglist

// The base of the nursing record windows.
class NursingForm : public Form {
    Q_OBJECT
public:
    // How a window reports a failure inside a button click.
    enum class ErrorStyle {
        Common, // the description, two line breaks and the IT notice, "Notification"
        Warning, // the description alone, titled "Warning", critical icon
    };

protected:
    QWidget* createWindow() override;

    // Puts `content` into the dialog, scrolled when it is taller or wider
    // than a 1366x768 screen leaves room for, and `buttons` under it.
    static void frameWindow(QDialog* dlg, QWidget* content, QWidget* buttons = nullptr);

    // The re-validation loop before a save: while the user is refused, asks
    // `lead`, a line break and `question`; No gives false. The user who
    // signed is m_signer.
    bool revalidate(const QString& lead, const QString& question);
    // One re-validation, no question: false when refused.
    bool revalidateOnce();
    // Who signs the record's save and its audit row: the user this window's
    // own re-validation returned.
    QString m_signer;

    // The stored record of an admission (SELECT * FROM table WHERE IDNUM = ?).
    static RecordSet loadRecord(const QString& table, const QString& idNum);
    // A column of the current row as text; Null (or a missing column) as "".
    static QString text(const RecordSet& rs, const QString& column);

    // Deletes the admission's rows of `table` and writes the audit row, in
    // one transaction: either both are kept or neither.
    void deleteWithAudit(const QString& table, const QString& idNum, const QString& auditText);
    // The audit row of a delete or reset, inside the caller's transaction
    // (its failure fails the transaction).
    void writeAudit(const QString& idNum, const QString& auditText);

    // Opens the template from the Reports folder with the parameters and
    // shows it in the modal viewer that prints and exports.
    static void printForm(const QString& templateFile, const QVariantList& params, const QString& caption);

    // The doctor pick of a doctor box: on a pick the box gets
    // "LastName, FirstName"; otherwise it is left as it is.
    static void pickDoctor(QLineEdit* box);

    // Typed letters go through the key filter's upper-casing.
    void upperCaseKeys(QLineEdit* box);
    // Enter in the box runs `onEnter` instead of its own handling.
    void onEnterKey(QLineEdit* box, std::function<void()> onEnter);

    // The patient's age text (the database's age function) on a date: of
    // the admission or visit, joined to the patient master; `joinSql` may
    // join further tables (alias A) that `dateSql` reads. "" without a row.
    static QString ageText(const QString& idNum, const QString& dateSql, const QString& joinSql = QString());

    // The moment a date picker and a time picker show, in whole seconds.
    static QVariant pickedMoment(const QDateEdit* date, const QTimeEdit* time);

    // Runs the window's load; a failure shows the common error message and
    // unloads the window, so it does not open.
    void loadGuarded(const std::function<void()>& load);

    // The scheduled-operation header of the checklists: txtPx 0 to 5 (name,
    // surgeon, anesthesiologist, room, time and date scheduled; 0 and 3
    // read-only) with the two doctor picks beside 1 and 2, laid out in
    // `grid`'s first three rows.
    static void buildScheduleHeader(QWidget* parent, QGridLayout* grid, CtlArray<QLineEdit>& txtPx, QToolButton* pickSurgeon,
                                    QToolButton* pickAnesthesiologist, const QString& surgeonCaption);

    // Layout pieces: a one-line box, a doctor pick button, a caption.
    static QLineEdit* newBox(QWidget* parent, const QString& name, bool readOnly = false);
    static QToolButton* newPickButton(QWidget* parent, const char* name);
    static QLabel* newLabel(QWidget* parent, const QString& caption);

    // Runs a button's work; a failure ends it with the window's message.
    static void guarded(ErrorStyle style, const std::function<void()>& work);
    static void showFailure(ErrorStyle style, const std::exception& e);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QLineEdit>> m_upperBoxes;
    QList<QPair<QPointer<QLineEdit>, std::function<void()>>> m_enterBoxes;
};

// A window of the Close / Save / Print / Delete cycle (button array
// Command1, indexes 0 to 3; any other index does nothing): Save and Print
// both store the entries first, after the user signs again; Delete asks,
// re-validates once and writes the audit row. Each closes the window when
// done.
class RecordForm : public NursingForm {
    Q_OBJECT
public:
    void Command1_Click(int index);

protected:
    struct Cycle {
        QString table; // the record's table, keyed by IDNum
        QString saveQuestion; // asked when the re-validation is refused
        QString savedMessage;
        QString savedTitle;
        QString deleteQuestion;
        QString deletedMessage;
        QString auditText;
        QString reportFile;
        QString reportCaption;
        ErrorStyle errorStyle = ErrorStyle::Common;
    };
    virtual const Cycle& cycle() const = 0;
    // The record's key.
    virtual QString recordKey() const = 0;
    // Required boxes: false (after its message) stops the save.
    virtual bool checkRequired() { return true; }
    // Writes the record for m_signer.
    virtual void saveRecord() = 0;
    // The template's parameters, in its order.
    virtual QVariantList reportParams() = 0;

    // Adds the four buttons, right-aligned, to a new button bar.
    QWidget* makeCycleButtons(QWidget* parent);
    CtlArray<QPushButton> Command1;

private:
    void saveAndMaybePrint(bool print);
    void deleteRecord();
};

// Clears an option button even where it is one of an exclusive pair.
void setOption(QRadioButton* option, bool selected);
