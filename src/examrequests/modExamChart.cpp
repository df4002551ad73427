#include "examrequests/modExamChart.h"

#include "shared/windowlinks.h"

namespace examchart {

Link& link()
{
    static Link l = [] {
        Link d;
        d.header = [] { return Header(); };
        d.orderCart = [] { return static_cast<FlexGrid*>(nullptr); };
        d.profileList = [] { return static_cast<FlexGrid*>(nullptr); };
        d.othersList = [] { return static_cast<QListWidget*>(nullptr); };
        return d;
    }();
    return l;
}

Header header() { return link().header(); }
QString admissionNumber() { return chartLink().admissionNumber(); }
QString hospitalNumber() { return chartLink().hospitalNumber(); }
QString room() { return chartLink().room(); }
FlexGrid* orderCart() { return link().orderCart(); }
FlexGrid* profileList() { return link().profileList(); }
QListWidget* othersList() { return link().othersList(); }
} // namespace examchart
