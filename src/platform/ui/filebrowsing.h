#pragma once
// Lists of files the program shows never open the files they list.
//
// Qt's file dialogs and the completer of the print dialog's output-file box
// read the first bytes of every file they list to choose its icon and type
// name, and close it again. Closing any descriptor of a file ends every
// POSIX lock this process holds on it: listing the embedded database's folder
// dropped the program's locks on the database, its log and its shared index,
// and another program on the same file then took them for unused, deleted the
// log under this one, and the two overwrote each other's saves.
//
// Every dialog the program shows passes through here (ShowModal, and the file
// dialogs of the message-box seam): its lists of files choose icons and type
// names from the file's name alone. Dialogs that Qt opens from within one of
// them (the print dialog's browse button) are caught when they are first
// polished, and the desktop's own file dialogs, whose lists the program
// cannot reach, are not used. A print dialog's Print button refuses the
// database's files as its output before Qt's own test of the file opens it
// (reports::guardPrintToFile).

class QAbstractFileIconProvider;
class QObject;

namespace filebrowsing {

// Icons and type names chosen from a file's name (its extension) alone.
QAbstractFileIconProvider& iconsByName();

// Every list of files of `dialog` (a file dialog's own, a file-system model
// under one of its boxes) chooses its icons by name from now on, and a print
// dialog refuses the database's files as its output; the first call also
// makes every dialog that Qt opens later on do so.
void listByNameOnly(QObject* dialog);

} // namespace filebrowsing
