#pragma once
// What shared modules need of particular windows. A shared module never
// includes a window's header: the window's own folder fills in these
// accessors when the program loads (chart/chartlinks.cpp, ...), and until a
// window has registered them they answer as a window that was never opened.
#include <QString>

#include <functional>

class FlexGrid;
class QListWidget;
class QRadioButton;
class QTextEdit;

struct ChartLink {
    // Creates the chart's window when it has none.
    std::function<void()> load;
    std::function<bool()> isLoaded;
    // The chart's patient: its admission (or visit) number and the admitting
    // diagnosis as the header shows them.
    std::function<QString()> admissionNumber;
    std::function<QString()> admittingDiagnosis;
    // The chart's caption (setting it loads the chart).
    std::function<QString()> caption;
    std::function<void(const QString&)> setCaption;
    // The clinical summary's text, the laboratory list of the order page and
    // the order grid; nullptr while the chart is not loaded.
    std::function<QTextEdit*()> clinicalText;
    std::function<QListWidget*()> laboratoryList;
    std::function<FlexGrid*()> orderGrid;
};
ChartLink& chartLink();

struct ChargeEntryLink {
    // Creates the charge entry's window when it has none.
    std::function<void()> load;
    // Its entry grid; nullptr while the window is not loaded.
    std::function<FlexGrid*()> entryGrid;
};
ChargeEntryLink& chargeEntryLink();

// The routine and stat options of an examination's remarks dialog.
struct LabStatOptions {
    QRadioButton* routine = nullptr;
    QRadioButton* stat = nullptr;
};
