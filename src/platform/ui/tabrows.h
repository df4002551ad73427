#pragma once
// A tab strip in rows, for a tab widget with more tabs than a window's
// width holds in one row: every caption shows whole and none waits behind
// a scroll arrow, so the window keeps a width that fits the screen.
//
//     auto* notes = new QTabWidget;
//     wrapTabs(notes, 6);               // before the first addTab()
//     notes->addTab(page, "Drains");
//
// The tab widget keeps its pages, indexes, captions and hidden tabs; the
// rows follow them (a hidden tab leaves no gap).
class QTabWidget;

void wrapTabs(QTabWidget* tabs, int perRow);
