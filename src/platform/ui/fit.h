#pragma once
// Sizes that follow what a control holds, for windows laid out with Qt
// layouts.
//
//     fitToChars(txtTemperature, 4);          // a box for four characters
//     tabs->addTab(scrolling(page), "Notes"); // a page taller than the screen scrolls

class QLineEdit;
class QScrollArea;
class QWidget;

// Makes a text box as wide as `chars` characters of its font plus its
// frame, so a three-digit value does not get a box across the window.
void fitToChars(QLineEdit* box, int chars);

// A frameless scroll area holding `page` (reparented into it). The page
// keeps its full width and height when the window is large enough, and
// scrolls when the window is smaller than the page's minimum size.
QScrollArea* scrolling(QWidget* page);
