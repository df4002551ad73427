#pragma once
// The chart fills in the links through which the lower libraries reach it
// (shared/windowlinks.h, examrequests/modExamChart.h) and the statement of
// account's viewer of its component. Register_WindowLinks() calls it.
void Register_ChartLinks();
