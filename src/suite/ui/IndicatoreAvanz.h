#pragma once

#include "suite/values/Variant.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The database library's progress display: a bar, a counter "done of to do" and a message,
// either in a window of its own or inside a window the program assigns. An assigned window
// offers its controls by object name: the bar "proDaFare" (QProgressBar), the labels
// "LabMsgElab" (message), "LabFatti" (done), "LabDi" and "labDaFare" (to do); a missing
// control is skipped. The display repaints at once and never yields to the event loop, so a
// run is not re-entered while it shows progress. Without a QApplication it shows nothing.
//
// Arguments without a stated role (the numbers and flags the program passes) are accepted
// and have no effect.
class IndicatoreAvanz {
public:
    IndicatoreAvanz();
    ~IndicatoreAvanz();
    IndicatoreAvanz(const IndicatoreAvanz&) = delete;
    IndicatoreAvanz& operator=(const IndicatoreAvanz&) = delete;

    // Later displays are drawn in this window (not owned).
    void AssegnaForm(QWidget* form);
    // Shows the display with the title: in the assigned window, else in a window of its own.
    void Avvia(int valore1, const QString& titolo, int valore2, bool flag1, bool flag2,
               int dimensione, const QString& titolo2, int valore3, bool flag3,
               const Variant& opzione = Variant());
    // Shows the display inside the window given, with its maximum.
    void AvviaInForm(QWidget*& form, int32_t massimo, const QString& titolo, int valore1,
                     bool flag1, bool flag2, int dimensione, const QString& titolo2);
    void Funzione23(int valore, bool flag1, bool flag2);
    // The bar's end value.
    void ImpostaMassimo(int32_t massimo, int32_t valore2);
    // Bar and counter show the value; a message given replaces the text.
    void Valore(int32_t& valore, const Variant& messaggio = Variant(), bool flag = true);
    void Messaggio(const QString& testo);
    // Removes the display; nothing happens when it is not shown.
    void Chiudi();

    // What it shows, for the program's own checks.
    bool Visibile() const;
    int32_t Massimo() const { return m_massimo; }
    int32_t ValoreAttuale() const { return m_valore; }
    const QString& TestoMessaggio() const { return m_messaggio; }
    const QString& Titolo() const { return m_titolo; }

private:
    QWidget* Finestra();
    void Disegna();

    QPointer<QWidget> m_assegnata;
    std::unique_ptr<QWidget> m_propria;
    QPointer<QWidget> m_mostrata;
    int32_t m_massimo = 0;
    int32_t m_valore = 0;
    QString m_messaggio;
    QString m_titolo;
};

// The program's progress window (frmInElab), loaded on first use, for an engine or a posting
// loop to hand to its display (`IndicatoreAvanz::AssegnaForm`) without knowing the window's
// class; null until the program installs it.
QWidget* FinestraInElab();
// Installs the function that loads that window; returns the one it replaces.
std::function<QWidget*()> InstallaFinestraInElab(std::function<QWidget*()> carica);
