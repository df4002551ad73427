#include "platform/ui/filebrowsing.h"
#include "platform/reports/outputfile.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPrintDialog>

namespace filebrowsing {
namespace {

class IconsByName final : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;

    // Only stat() is asked of the file: never its content, nor the
    // desktop's theme, which may read it as well.
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        if (!info.isFile())
            return icon(File);
        const QMimeType mime = m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        QIcon themed = QIcon::fromTheme(mime.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(mime.genericIconName());
        return themed.isNull() ? icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile() || info.isRoot())
            return QAbstractFileIconProvider::type(info); // reads no file for these
        const QMimeType mime = m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimes;
};

// Catches the dialogs Qt opens by itself from within one of the program's
// (QFileDialog's static functions behind the print dialog's browse button)
// when they are first polished: before they are shown, and before the
// event loop hands their models the first listing of a folder.
class DialogWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && qobject_cast<QDialog*>(watched))
            listByNameOnly(watched);
        return false;
    }
};

void watchDialogs()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    // The desktop's file dialogs list files in this process too, beyond the
    // reach of an icon provider.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(new DialogWatcher(qApp));
}

} // namespace

QAbstractFileIconProvider& iconsByName()
{
    // Never destroyed: models that outlive a static's destruction at exit
    // may still ask it.
    static auto* provider = new IconsByName;
    return *provider;
}

void listByNameOnly(QObject* dialog)
{
    watchDialogs();
    if (!dialog)
        return;
    // A print dialog opens the output file the user names before it accepts.
    if (auto* print = qobject_cast<QPrintDialog*>(dialog))
        reports::guardPrintToFile(print);
    QAbstractFileIconProvider* byName = &iconsByName();
    if (auto* files = qobject_cast<QFileDialog*>(dialog); files && files->iconProvider() != byName)
        files->setIconProvider(byName);
    for (QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>()) {
        if (model->iconProvider() != byName)
            model->setIconProvider(byName);
    }
}

} // namespace filebrowsing
