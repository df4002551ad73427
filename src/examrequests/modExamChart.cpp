/*
 * Passes the dialogs' questions about the chart on: the header through this folder's own link, the
 * rest through the general chartLink().
 */
#include "examrequests/modExamChart.h"

#include "shared/windowlinks.h"

namespace examchart {

Link& link()
{
    // Built at the first call and kept, so whoever fills it in and whoever asks share one object.
    static Link l;
    return l;
}

Header header() { return link().header(); }
QString admissionNumber() { return chartLink().admissionNumber(); }
QString hospitalNumber() { return chartLink().hospitalNumber(); }
QString room() { return chartLink().room(); }
QString roomClass() { return chartLink().roomClass(); }
QString patientType() { return chartLink().patientType(); }
} // namespace examchart
