#include "platform/ui/columnlimit.h"
#include "platform/db/columnwidths.h"

#include <QComboBox>
#include <QLineEdit>

void limitToColumn(QLineEdit* box, const QString& qualifiedTable, const QString& column)
{
    const int width = columnwidths::width(qualifiedTable, column);
    // QLineEdit's own default is its largest length, 32767.
    if (box && width > 0 && width < box->maxLength())
        box->setMaxLength(width);
}

void limitToColumn(QComboBox* box, const QString& qualifiedTable, const QString& column)
{
    if (box && box->lineEdit())
        limitToColumn(box->lineEdit(), qualifiedTable, column);
}
