#include "platform/reports/outputfile.h"
#include "platform/reports/report.h"

#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QPrintDialog>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace reports {
namespace {

// The file a name leads to, as the system finds it: the links in its
// folders and at its end followed, also when what the last one names does
// not exist (yet). A link to a journal the engine has not made is that
// journal as soon as something writes through it.
QString destination(const QString& name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on a chain of links
        const QFileInfo at(path);
        const QString folder = QFileInfo(at.absolutePath()).canonicalFilePath();
        const QString base = folder.isEmpty() ? at.absolutePath() : folder;
        path = base + QLatin1Char('/') + at.fileName();
        char target[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        if (n <= 0 || n >= ssize_t(sizeof target))
            break; // not a link (or nothing there)
        const QString to = QFile::decodeName(QByteArray(target, int(n)));
        path = QDir::isAbsolutePath(to) ? to : base + QLatin1Char('/') + to;
    }
    return path;
}

bool sameInode(const QString& a, const QString& b)
{
    struct stat sa { };
    struct stat sb { };
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether two names (their links followed) are one file: the same file, or
// for one not made yet (a journal), the same name in the same folder, the
// folder told by its device and inode, so that a second mount of it (a
// bind) is the same folder.
bool samePlace(const QString& a, const QString& b)
{
    if (a == b || sameInode(a, b))
        return true;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.fileName() == fb.fileName() && sameInode(fa.absolutePath(), fb.absolutePath());
}

// The embedded database's file and the files the engine keeps beside it,
// beside the name the program opened and beside the file that name leads to
// (the engine keeps them beside the latter).
QStringList databaseFiles()
{
    if (!db().isOpen() || db().engine() == Engine::PostgreSQL)
        return {};
    const QString named = db().databaseName();
    if (named.isEmpty())
        return {};
    QStringList bases{QFileInfo(named).absoluteFilePath()};
    if (const QString real = destination(named); !bases.contains(real))
        bases << real;
    QStringList files;
    for (const QString& base : std::as_const(bases))
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            files << base + QLatin1String(suffix);
    return files;
}

constexpr const char* kGuarded = "quillmereOutputFileGuarded";

} // namespace

QString outputFileRefusal(const QString& file)
{
    if (file.isEmpty())
        return QString();
    const QString target = destination(file);
    for (const QString& own : databaseFiles()) {
        // The same place, or the same file under another name (a hard link,
        // a folder mounted twice).
        if (samePlace(target, destination(own)) || sameInode(file, own))
            return QStringLiteral("Cannot write %1: it is the hospital's database. Please choose another file.")
                .arg(QDir::toNativeSeparators(file));
    }
    // Only a plain file is written, or a name where nothing is yet: opening
    // a pipe waits for a reader that never comes (the window with it), and a
    // device or a folder takes no report. Asked without opening it.
    struct stat st { };
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("Cannot write %1: it is not a plain file (%2). Please choose another file.")
            .arg(QDir::toNativeSeparators(file), S_ISDIR(st.st_mode) ? QStringLiteral("a folder") : S_ISFIFO(st.st_mode) ? QStringLiteral("a pipe")
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)                                                        ? QStringLiteral("a device")
                                                                                                                         : QStringLiteral("a special file"));
    return QString();
}

void checkOutputFile(const QString& file)
{
    if (const QString refused = outputFileRefusal(file); !refused.isEmpty())
        throw ReportError(refused);
}

void guardPrintToFile(QPrintDialog* dialog)
{
    if (!dialog || dialog->property(kGuarded).toBool())
        return;
    dialog->setProperty(kGuarded, true);
    // Qt's Print button runs its file test (_q_checkFields) and accepts only
    // then; the output file's box is enabled while the output is a file.
    const QList<QDialogButtonBox*> boxes = dialog->findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileBox = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    const char* qtTest = "_q_checkFields";
    if (boxes.size() != 1 || !fileBox || dialog->metaObject()->indexOfMethod("_q_checkFields()") < 0) {
        qCWarning(lcHandlers) << "the print dialog is not the one known: it offers no printing to a file";
        dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
        return;
    }
    QDialogButtonBox* buttons = boxes.first();
    QObject::disconnect(buttons, SIGNAL(accepted()), dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, fileBox, qtTest] {
        if (fileBox->isEnabled()) {
            // Qt's test opens the name from the working folder, the printer
            // writes it from the home folder: neither may be the database.
            const QString name = fileBox->text();
            QString refused = outputFileRefusal(name);
            if (refused.isEmpty() && !name.isEmpty() && QDir::isRelativePath(name))
                refused = outputFileRefusal(QDir::homePath() + QLatin1Char('/') + name);
            if (!refused.isEmpty()) {
                MsgBox(refused, vbExclamation, dialog->windowTitle());
                fileBox->setFocus();
                fileBox->selectAll();
                return;
            }
        }
        QMetaObject::invokeMethod(dialog, qtTest);
    });
}

} // namespace reports
