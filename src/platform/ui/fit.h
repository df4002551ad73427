#pragma once
// Sizes that follow what a control holds, for windows laid out with Qt
// layouts.
//
//     fitToChars(txtTemperature, 4);          // a box for four characters
//     tabs->addTab(scrolling(page), "Notes"); // a page taller than the screen scrolls

#include <QCheckBox>
#include <QPushButton>
#include <QSize>

class QLineEdit;
class QScrollArea;
class QString;
class QWidget;

// Makes a text box as wide as `chars` characters of its font plus its
// frame, so a three-digit value does not get a box across the window.
void fitToChars(QLineEdit* box, int chars);

// The longest values of the kinds many boxes show, as samples for
// fitToText(): a patient's and a doctor's name, a date with its time, an
// admitting diagnosis.
inline constexpr char kLongestPatientName[] = "REYES, MARIA CRISTINA LOPEZ";
inline constexpr char kLongestDoctorName[] = "MONTEMAYOR, NORMA AGUILAR";
inline constexpr char kLongestDateTime[] = "12/30/2026 12:00:00 AM";
inline constexpr char kLongestDiagnosis[] = "G2P1 PREGNANCY UTERINE 39 WEEKS, CEPHALIC, IN LABOR";

// Makes a text box at least wide enough to show `sample` whole (the longest
// value it is known to hold: a doctor's name, a date and time), growing
// with its layout beyond that.
void fitToText(QLineEdit* box, const QString& sample);

// A push button that breaks a long caption into lines instead of cutting
// it, for a column of buttons narrower than its longest caption. Give it
// the height of the lines it needs (captionLines() lines).
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The height that shows the caption whole at the button's width.
    int heightForCaption(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A check box that breaks a long caption into lines at the width its
// layout gives it, for a column of confirmations narrower than its longest
// caption. The box stands by the first line; a click anywhere on the
// caption toggles it, and text() stays the whole caption.
class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the box, its spacing and margins take of the width and the
    // height besides the caption's lines.
    QSize chrome() const;
};

// What a window needs to show all it holds: its layout's size hint, with
// every scroll area in it counted at the size of its whole page (a plain
// scroll area asks for a small default size, which would open the window
// with its page cut and scrolling while the screen has room for all of it),
// and at least as wide as its title with the title bar's buttons.
QSize naturalSize(const QWidget* window);

// A frameless scroll area holding `page` (reparented into it). The page
// keeps its full width and height when the window is large enough, and
// scrolls when the window is smaller than the page's minimum size.
QScrollArea* scrolling(QWidget* page);
