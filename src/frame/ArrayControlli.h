#pragma once

#include <QList>
#include <QStringView>

class QObject;
class QWidget;

// Control arrays: the controls of a window that share a name (their object name, "txt" for
// the text fields of the forms), each told apart by its index in the property "Index"
// (kProprietaIndice, frame/RisVid.h). A control without the property is no array element.

// The element of `nome` (without regard to case) with that index on the window, null when
// there is none.
QWidget* ElementoArray(const QWidget* finestra, QStringView nome, int indice);

// Every element of `nome` on the window.
QList<QWidget*> ElementiArray(const QWidget* finestra, QStringView nome);

// A control's index in its array, -1 for a control that is no element.
int IndiceArray(const QObject* controllo);

// True when the control is an element of the array `nome` (without regard to case).
bool ElementoDi(const QObject* controllo, QStringView nome);
