#pragma once
// A report printed straight to the printer: on a workstation without one it
// becomes a PDF and the program says where, which a test expects and whose
// files it removes again afterwards.
#include "support/messagescript.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>

inline void expectDirectPrint(MessageScript& ms)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        ms.expectContaining(QStringLiteral("No printer is installed. The report was saved as "), vbOK);
}

inline void removePrintedFiles(const MessageScript& ms)
{
    for (const QString& said : ms.messages())
        if (said.startsWith(QLatin1String("No printer is installed.")))
            QFile::remove(QDir::fromNativeSeparators(said.mid(said.indexOf(QLatin1Char('/')))));
}
