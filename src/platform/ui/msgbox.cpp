/*
 * Shows message boxes, input boxes, file choosers and modal dialogs through one replaceable
 * object. The free functions fill in defaults and pass each request to uiSeam(), which is either
 * the object set with setUiSeam() or the built-in one, whose methods at the end of the file open
 * real Qt dialogs. The helpers translate between the vb flags and results that callers use and
 * Qt's buttons, line breaks and file filters.
 */
#include "platform/ui/msgbox.h"
#include "platform/ui/filebrowsing.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QStringList>

namespace {

UiSeam& realSeam()
{
    static UiSeam seam;
    return seam;
}

// Null stands for the built-in seam. The pointer is not owned: whoever sets a seam keeps it alive
// until another replaces it.
UiSeam* currentSeam = nullptr;

QWidget* dialogParent()
{
    // A modal dialog comes first, so that a box opened from it belongs to it. With no active
    // window either, the result is null and the box has no parent.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons; // in the order the default-button bits count them
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
};

// Picks the buttons from the masked bits; a value not listed gets a lone OK. Abort/Retry/Ignore
// has no escape button, which toVbResult() answers with vbAbort.
ButtonSet buttonSet(int buttons)
{
    using B = QMessageBox;
    switch (buttons & vbButtonsMask) {
    case vbOKCancel:
        return {{B::Ok, B::Cancel}, B::Cancel};
    case vbAbortRetryIgnore:
        return {{B::Abort, B::Retry, B::Ignore}, B::NoButton};
    case vbYesNoCancel:
        return {{B::Yes, B::No, B::Cancel}, B::Cancel};
    case vbYesNo:
        return {{B::Yes, B::No}, B::No};
    case vbRetryCancel:
        return {{B::Retry, B::Cancel}, B::Cancel};
    default:
        return {{B::Ok}, B::Ok};
    }
}

int toVbResult(int standardButton, const ButtonSet& set)
{
    switch (standardButton) {
    case QMessageBox::Ok:
        return vbOK;
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Abort:
        return vbAbort;
    case QMessageBox::Retry:
        return vbRetry;
    case QMessageBox::Ignore:
        return vbIgnore;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    // The recursion ends after one step, because each escape button is among the cases above: a
    // Yes/No box closed this way gives vbNo.
    default:
        // Closed without a button: answer what Esc would.
        return set.escape == QMessageBox::NoButton ? vbAbort
                                                   : toVbResult(set.escape, set);
    }
}

QString displayText(const QString& text)
{
    QString s = text;
    // The pair goes first. Replacing the single carriage return before it would turn each "\r\n"
    // into two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString effectiveTitle(const QString& title)
{
    return title.isEmpty() ? vbAppTitle : title;
}

} // namespace

UiSeam* setUiSeam(UiSeam* seam)
{
    // Read before the switch. The built-in seam is reported as null, so a caller can hand the
    // result straight back to setUiSeam() to restore what was there.
    UiSeam* previous = uiSeam();
    currentSeam = seam;
    return previous == &realSeam() ? nullptr : previous;
}

UiSeam* uiSeam()
{
    return currentSeam ? currentSeam : &realSeam();
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return uiSeam()->msgBox(prompt, buttons, effectiveTitle(title));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return uiSeam()->inputBox(prompt, effectiveTitle(title), defaultText);
}

QString GetSaveFileName(const QString& title, const QString& filter, const QString& defaultName)
{
    return uiSeam()->saveFileName(title, filter, defaultName);
}

QString GetOpenFileName(const QString& title, const QString& filter)
{
    return uiSeam()->openFileName(title, filter);
}

int ShowModal(QDialog* dlg)
{
    // A null dialog counts as cancelled and never reaches the seam, whose showModal() uses the
    // pointer unchecked.
    if (!dlg)
        return QDialog::Rejected;
    // A dialog of Qt's may list files (the print dialog's output-file box).
    filebrowsing::listByNameOnly(dlg);
    return uiSeam()->showModal(dlg);
}

// Turns "Text|*.txt;*.log|All (*.*)|*.*" into "Text (*.txt *.log);;All (*.*)". A filter without a
// bar is taken to be in Qt's form already and is returned unchanged.
QString toQtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A bar at the end of the filter leaves an empty last part, which must not become an
        // entry.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // Qt reads the patterns from the last "(...)" of each entry; a
        // description that already shows them is used as it stands.
        if (patterns.isEmpty() || description.endsWith(QLatin1Char(')')))
            out << description;
        else
            out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out.join(QLatin1String(";;"));
}

// --- the real seam -----------------------------------------------------------

int UiSeam::msgBox(const QString& prompt, int buttons, const QString& title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(title);
    box.setText(displayText(prompt));
    switch (buttons & vbIconMask) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const ButtonSet set = buttonSet(buttons);
    QList<QAbstractButton*> added;
    for (QMessageBox::StandardButton b : set.buttons)
        added << box.addButton(b);
    int defaultIndex = 0;
    if (buttons & vbDefaultButton3)
        defaultIndex = 2;
    else if (buttons & vbDefaultButton2)
        defaultIndex = 1;
    // A default beyond the last button falls back to the first: asking for the third button of an
    // OK/Cancel box gives index 2 of 2, so OK is the default.
    if (defaultIndex >= added.size())
        defaultIndex = 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultIndex)));
    if (set.escape != QMessageBox::NoButton)
        box.setEscapeButton(set.escape);
    // A short message must not make the box so narrow that the window
    // manager cuts its title ("W…ng" for "Warning").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + 140;
        // An item of no height in a new last row, spanning all columns, sets only a minimum width:
        // a title 60 pixels wide asks for at least 200. The layout takes ownership of it.
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    // The clicked button can be null; standardButton() then gives NoButton, which takes the
    // default branch of toVbResult().
    return toVbResult(box.standardButton(box.clickedButton()), set);
}

QString UiSeam::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title, displayText(prompt),
                                               QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null string. A caller that tests only isEmpty() cannot tell it from an empty
    // entry confirmed with OK.
    return ok ? text : QString();
}

namespace {

// Qt's own file dialog, whose list of files this program controls (see
// filebrowsing.h): its icons are chosen by name before it lists a file.
QString chooseFile(const QString& title, const QString& filter, const QString& defaultName, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), title, QString(), toQtFileFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    filebrowsing::listByNameOnly(&dialog);
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!defaultName.isEmpty())
        dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing is selected, the same answer as a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString UiSeam::saveFileName(const QString& title, const QString& filter, const QString& defaultName)
{
    return chooseFile(title, filter, defaultName, QFileDialog::AcceptSave);
}

QString UiSeam::openFileName(const QString& title, const QString& filter)
{
    return chooseFile(title, filter, QString(), QFileDialog::AcceptOpen);
}

int UiSeam::showModal(QDialog* dlg)
{
    return dlg->exec();
}
