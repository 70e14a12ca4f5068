/*
 * Shows the boxes to the user. MsgCom runs frmMsgCom, MsgBox builds a QMessageBox from the same
 * caption and answer-code tables the headless boxes use, and InputBox uses QInputDialog.
 * FormMostrata does nothing here, since only the headless boxes report forms.
 */
#include "frame/RiquadriQt.h"

#include "frame/frmMsgCom.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

int RiquadriQt::MsgCom(const ArgomentiMsgCom& argomenti) {
    frmMsgCom finestra;
    return finestra.Esegui(argomenti);
}

int RiquadriQt::MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
                       const QString& titolo) {
    QMessageBox box;
    box.setWindowTitle(titolo);
    box.setTextFormat(Qt::PlainText);
    box.setText(testo);
    switch (icona) {
        case IconaBox::Nessuna:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case IconaBox::Critica:
            box.setIcon(QMessageBox::Critical);
            break;
        case IconaBox::Domanda:
            box.setIcon(QMessageBox::Question);
            break;
        case IconaBox::Esclamazione:
            box.setIcon(QMessageBox::Warning);
            break;
        case IconaBox::Informazione:
            box.setIcon(QMessageBox::Information);
            break;
    }
    const QStringList caption = CaptionBox(pulsanti);
    const std::vector<int> risposte = RisposteBox(pulsanti);
    std::vector<QPushButton*> bottoni;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const int codice = risposte[static_cast<size_t>(i)];
        // Each answer code maps to a Qt role, so the platform arranges the buttons. RispOk falls
        // to AcceptRole, and RispAnnulla maps to RejectRole.
        const auto ruolo = codice == RispAnnulla ? QMessageBox::RejectRole
                           : codice == RispNo    ? QMessageBox::NoRole
                           : codice == RispSi    ? QMessageBox::YesRole
                                                 : QMessageBox::AcceptRole;
        bottoni.push_back(box.addButton(caption[i], ruolo));
    }
    // The first button takes the focus, matching the headless default of button 1.
    box.setDefaultButton(bottoni.front());
    // Closing the box without a button counts as its last button (Cancel when it has one).
    box.setEscapeButton(bottoni.back());
    box.exec();
    for (size_t i = 0; i < bottoni.size(); ++i) {
        if (box.clickedButton() == bottoni[i]) {
            return risposte[i];
        }
    }
    // Reached only when no added button was clicked, and then it gives the last button's code, the
    // same as the escape button.
    return risposte.back();
}

QString RiquadriQt::InputBox(const QString& prompt, const QString& titolo,
                             const QString& predefinito) {
    bool ok = false;
    const QString risposta =
        QInputDialog::getText(nullptr, titolo, prompt, QLineEdit::Normal, predefinito, &ok);
    // A cancelled dialog gives "" even when the default answer was not empty, matching the cancel
    // of the headless input box.
    return ok ? risposta : QString();
}

void RiquadriQt::FormMostrata(const QString&) {}
