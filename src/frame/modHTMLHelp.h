#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;
class QWidget;

// F1 help over one .chm help file: F1 opens it at the page of the field the user is in, Ctrl+F1
// at its table of contents, Alt+F1 at its index. The viewer is the platform's
// (suite/ui/HtmlHelp.h): one per help file, belonging to the window that last asked for it and
// ending with it.
//
// Help context ids are the Qt property "HelpContextID" (a whole number; missing or 0: none) of
// windows and controls. The search climbs from the focused control through its containers to
// the window and takes the first id above 0.

// The application's help-file name: field "H" of the launch parameters, trimmed.
extern QString gsFileHelp;

// The key code of F1 and the shift states, as the key handlers of the forms pass them.
inline constexpr int kTastoF1 = 112;
inline constexpr int kShiftMaiusc = 1;
inline constexpr int kShiftCtrl = 2;
inline constexpr int kShiftAlt = 4;

// The name of the property that holds a help context id.
inline constexpr char kProprietaHelp[] = "HelpContextID";

// Sets gsFileHelp from the launch parameter text ("/H:guida.chm ...").
void ImpostaFileHelpDaLancio(const QString& osParam);

// The help file to open, "" when there is none: a setting that does not end in ".chm" (any
// case) gets ".chm" in place of its last four characters and counts only when that file
// exists (a setting of fewer than four characters counts as none); one ending in ".chm" is
// returned as it is.
QString FileHelpChm();

// The key handling of F1: with piKeyCode F1 and a help file, opens the help (shift state 2
// contents, 4 index, any other the context page of plContesto, or of the focused control when
// plContesto is negative), sets piKeyCode to 0 and returns true. Any other key, or no help
// file: false, piKeyCode unchanged. A help file that is missing is handed to a viewer that
// reports it; when the viewer would not, the program's message box says so.
bool GestisciTastoHelp(int& piKeyCode, int piShift, QWidget* pgForm, int32_t plContesto = -1);

// The same for a Qt key event: a key taken is accepted and true is returned.
bool GestisciTastoHelp(QKeyEvent* evento, QWidget* pgForm);

// The shift state (1 Shift, 2 Ctrl, 4 Alt, added together) of Qt's modifiers.
int StatoShift(Qt::KeyboardModifiers modificatori);

// Gives a window the F1 keys: its key presses, and those of every control on it, go first to
// GestisciTastoHelp. For windows whose keys do not pass through the form framework.
void InstallaTastoHelp(QWidget* pgForm);

// The help context id F1 shows for the window: the focused control's, else its containers',
// else the window's own.
int32_t HelpContextIDAttivo(QWidget* pgForm);
// The first help context id above 0 on the containers above a control (or window), else 0.
int32_t HelpContextIDContenitore(QWidget* controllo);

// Open the help file at its table of contents, at its index, at the page of a context id.
void HelpArgomento(QWidget* proprietario, const QString& file);
void HelpParolaChiave(QWidget* proprietario, const QString& file);
void HelpContesto(QWidget* proprietario, const QString& file, int32_t contesto);
