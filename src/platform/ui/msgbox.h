#pragma once
// Message boxes, input boxes, file dialogs and modal windows: every one the
// program shows goes through one seam, so that a test can record and answer
// them instead of a person (tests/support/messagescript.h).
//
// The screens call the free functions below, unqualified, with the
// button/icon constants they were designed with:
//
//     if (MsgBox("Save the charges?", vbYesNo + vbQuestion + vbDefaultButton2,
//                "Post Charges") == vbNo)
//         return;
//
// The constants live at global scope on purpose: they are the vocabulary of
// every screen.

#include <QString>

class QDialog;

// --- MsgBox buttons (the low three bits) --------------------------------
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// --- icons (added to the buttons) ----------------------------------------
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// --- default button -------------------------------------------------------
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Accepted for completeness; the box is application-modal either way.
inline constexpr int vbSystemModal = 4096;

// --- MsgBox results --------------------------------------------------------
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// --- Form::Show modes -------------------------------------------------------
inline constexpr int vbModal = 1;
inline constexpr int vbModeless = 0;

// Line breaks and tabs inside message texts. vbCrLf is "\r\n" as the texts
// were written; a real box shows it as one line break.
inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbNewLine = QStringLiteral("\r\n");
inline const QString vbTab = QStringLiteral("\t");

// Masks to take a buttons argument apart.
inline constexpr int vbButtonsMask = 7;
inline constexpr int vbIconMask = 112; // 16 | 32 | 64
inline constexpr int vbDefaultButtonMask = 768; // 256 | 512

// The title every box gets when the caller gives none.
inline const QString vbAppTitle = QStringLiteral("Quillmere");

// Shows a message box and returns the button pressed (vbOK, vbYes, ...).
// An empty title shows "Quillmere". Esc or the close button answer the
// box's cancel-like button (vbCancel, vbNo for Yes/No, vbOK for OK only).
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// Asks for one line of text; Cancel gives "".
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// File dialogs; "" when the user cancels. The filter may be written either
// as "Description (*.xls)|*.xls|Other|*.a;*.b" (description/pattern pairs
// separated by "|") or in Qt's own "Description (*.xls);;Other (*.a *.b)".
QString GetSaveFileName(const QString& title, const QString& filter,
                        const QString& defaultName = QString());
QString GetOpenFileName(const QString& title, const QString& filter);

// Shows a dialog modally and returns its result (QDialog::Accepted /
// Rejected or whatever it passed to done()). Every modal window is shown
// through here, never with dlg->exec() directly, so tests can drive it.
int ShowModal(QDialog* dlg);

// The seam. The base class is the real thing: it shows real Qt dialogs.
// A test replaces it (MessageScript does so in its constructor).
class UiSeam {
public:
    virtual ~UiSeam() = default;
    // title arrives already defaulted to "Quillmere" when the caller gave none.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title);
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText);
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& defaultName);
    virtual QString openFileName(const QString& title, const QString& filter);
    virtual int showModal(QDialog* dlg);
};

// Installs a seam and returns the one it replaces (nullptr when that was the
// real one), so setUiSeam(previous) restores it; nullptr installs the real
// one. The caller keeps ownership.
UiSeam* setUiSeam(UiSeam* seam);
// The seam in use (never null).
UiSeam* uiSeam();

// Converts a "Description|*.ext|..." filter to Qt's ";;" form; a filter
// without "|" is returned unchanged.
QString toQtFileFilter(const QString& filter);
