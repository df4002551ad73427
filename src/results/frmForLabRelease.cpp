/*
 * Hands the base list form the wording, pink colour and settings of the release list, adding no
 * behaviour itself.
 */
#include "results/frmForLabRelease.h"

frmForLabRelease::frmForLabRelease()
    : LabResultListForm({QStringLiteral("Laboratory Result Release"), QStringLiteral("1"), QStringLiteral("RESULT NOT YET RECEIVED"),
                         QColor(255, 192, 192),
                         QStringLiteral("There are no new patients as of this moment. \n\nThis window will be closed."), true})
{
}
